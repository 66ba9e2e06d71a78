// A machine for the API tests: base library, standard error handlers and a print function that collects text.
#pragma once

#include "squirrel/include/sqstdaux.h"
#include "squirrel/include/squirrel.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace SquirrelTest {

class CTestVM {
public:
    CTestVM() {
        m_vm = sq_open(1024);
        sq_setforeignptr(m_vm, this);
        sq_setprintfunc(m_vm, &CTestVM::_Print);
        sqstd_seterrorhandlers(m_vm);
    }
    ~CTestVM() {
        if (m_vm)
            sq_close(m_vm);
    }
    CTestVM(const CTestVM&) = delete;
    CTestVM& operator=(const CTestVM&) = delete;

    HSQUIRRELVM Get() const { return m_vm; }
    void Close() {
        sq_close(m_vm);
        m_vm = nullptr;
    }
    // Compiles and runs the text at top level; false on a compile or run-time error. The stack is left as
    // found.
    bool Run(const char* source, const char* name = "test") {
        SQInteger top = sq_gettop(m_vm);
        bool ok = SQ_SUCCEEDED(
            sq_compilebuffer(m_vm, source, static_cast<SQInteger>(strlen(source)), name, SQTrue));
        if (ok) {
            sq_pushroottable(m_vm);
            ok = SQ_SUCCEEDED(sq_call(m_vm, 1, SQFalse, SQTrue));
        }
        sq_settop(m_vm, top);
        return ok;
    }
    // Binds a native function with no free variables into the root table.
    void Bind(const char* name, SQFUNCTION fn) {
        sq_pushroottable(m_vm);
        sq_pushstring(m_vm, name, -1);
        sq_newclosure(m_vm, fn, 0);
        sq_newslot(m_vm, -3, SQFalse);
        sq_pop(m_vm, 1);
    }
    std::string m_output;

private:
    static void _Print(HSQUIRRELVM v, const SQChar* format, ...) {
        CTestVM* self = static_cast<CTestVM*>(sq_getforeignptr(v));
        char buf[4096];
        va_list ap;
        va_start(ap, format);
        vsnprintf(buf, sizeof(buf), format, ap);
        va_end(ap);
        if (self)
            self->m_output += buf;
    }

    HSQUIRRELVM m_vm;
};

} // namespace SquirrelTest
