// sq: runs a script file with the base, string and system libraries; prints to standard output.
#include "squirrel/include/sqstdaux.h"
#include "squirrel/include/sqstdstring.h"
#include "squirrel/include/sqstdsystem.h"
#include "squirrel/include/squirrel.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void PrintToStdout(HSQUIRRELVM, const SQChar* format, ...) {
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
}

bool ReadFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void SetArgs(HSQUIRRELVM v, int argc, char** argv) {
    sq_pushroottable(v);
    sq_pushstring(v, "ARGS", -1);
    sq_newarray(v, 0);
    for (int i = 2; i < argc; ++i) {
        sq_pushstring(v, argv[i], -1);
        sq_arrayappend(v, -2);
    }
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
}

int PrintLastError(HSQUIRRELVM v) {
    sq_getlasterror(v);
    sq_tostring(v, -1);
    const SQChar* err = "";
    sq_getstring(v, -1, &err);
    printf("Error [%s]\n", err);
    sq_pop(v, 2);
    return 1;
}

int Run(HSQUIRRELVM v, const char* path, int argc, char** argv) {
    std::string source;
    if (!ReadFile(path, source)) {
        printf("Error [cannot open the file]\n");
        return 1;
    }
    SetArgs(v, argc, argv);
    if (SQ_FAILED(sq_compilebuffer(v, source.data(), static_cast<SQInteger>(source.size()), path, SQTrue)))
        return PrintLastError(v);
    sq_pushroottable(v);
    if (SQ_FAILED(sq_call(v, 1, SQFalse, SQTrue)))
        return PrintLastError(v);
    sq_pop(v, 1);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: sq <scriptfile> [args...]\n");
        return 1;
    }
    HSQUIRRELVM v = sq_open(1024);
    sq_setprintfunc(v, PrintToStdout);
    sqstd_seterrorhandlers(v);
    sq_pushroottable(v);
    sqstd_register_stringlib(v);
    sqstd_register_systemlib(v);
    sq_pop(v, 1);
    int rc = Run(v, argv[1], argc, argv);
    sq_close(v);
    fflush(stdout);
    return rc;
}
