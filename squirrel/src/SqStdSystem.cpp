// The system library: processor time and wall-clock time.
#include "squirrel/include/sqstdsystem.h"

#include <ctime>

namespace {

SQInteger SystemClock(HSQUIRRELVM v) {
    sq_pushfloat(v, static_cast<SQFloat>(static_cast<double>(clock()) / CLOCKS_PER_SEC));
    return 1;
}

SQInteger SystemTime(HSQUIRRELVM v) {
    sq_pushinteger(v, static_cast<SQInteger>(time(nullptr)));
    return 1;
}

} // namespace

SQRESULT sqstd_register_systemlib(HSQUIRRELVM v) {
    static const SQRegFunction kFunctions[] = {
        {"clock", SystemClock, 1, nullptr},
        {"time", SystemTime, 1, nullptr},
    };
    for (const SQRegFunction& f : kFunctions) {
        sq_pushstring(v, f.name, -1);
        sq_newclosure(v, f.f, 0);
        sq_setparamscheck(v, f.nparamscheck, f.typemask);
        sq_setnativeclosurename(v, -1, f.name);
        sq_newslot(v, -3, SQFalse);
    }
    return SQ_OK;
}
