// The input is up to three script files split at zero bytes: "main.nut", "inc\a.nut" and "b.nut", which may
// include each other, through the script preprocessor, then the expanded text through the Squirrel compiler.
// A text that cannot loop is also run the way a script screen runs it: its top level, then a few wake-ups
// of a machine that called Suspend.
#include "engine/gamebase/ScriptPreprocessor.h"
#include "squirrel/include/sqstdaux.h"
#include "squirrel/include/squirrel.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Formats like the engine's print hook, so that the error handlers' formats are exercised, and drops it.
void Print(HSQUIRRELVM, const SQChar* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
}

SQInteger Suspend(HSQUIRRELVM v) {
    return sq_suspendvm(v);
}

bool IsNamePart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Without loops, functions (recursion, generators, meta methods) or compiled strings every run ends soon.
// Words are matched wherever they stand as a whole name, in strings and comments too.
bool CannotLoop(const std::string& text) {
    for (const std::string word : {"while", "for", "foreach", "function", "constructor", "compilestring"}) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const size_t end = at + word.size();
            if ((at == 0 || !IsNamePart(text[at - 1])) && (end == text.size() || !IsNamePart(text[end]))) {
                return false;
            }
        }
    }
    return true;
}

void CompileAndRun(const std::string& text, bool run) {
    HSQUIRRELVM v = sq_open(1024);
    sqstd_seterrorhandlers(v);
    sq_setprintfunc(v, Print);
    sq_pushroottable(v);
    sq_pushstring(v, "Suspend", -1);
    sq_newclosure(v, Suspend, 0);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);

    const SQInteger top = sq_gettop(v);
    if (SQ_FAILED(
            sq_compilebuffer(v, text.data(), static_cast<SQInteger>(text.size()), "main.nut", SQTrue))) {
        if (sq_gettop(v) != top) {
            __builtin_trap();
        }
    } else {
        if (sq_gettop(v) != top + 1 || sq_gettype(v, -1) != OT_CLOSURE) {
            __builtin_trap();
        }
        if (run) {
            sq_pushroottable(v);
            sq_call(v, 1, SQFalse, SQTrue);
            for (int wakeups = 0; wakeups < 8 && sq_getvmstate(v) == SQ_VMSTATE_SUSPENDED; ++wakeups) {
                sq_wakeupvm(v, SQTrue, SQTrue, SQTrue);
            }
            // A machine still suspended is closed as it is, as a screen that ends mid-script does.
            if (sq_getvmstate(v) == SQ_VMSTATE_RUNNING) {
                __builtin_trap();
            }
        }
    }
    sq_close(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kNames[] = {"main.nut", "inc/a.nut", "b.nut"};
    const std::string input = CorvelFuzz::AsString(data, size);
    size_t start = 0;
    for (const char* name : kNames) {
        const size_t end = std::min(input.find('\0', start), input.size());
        CorvelFuzz::Folder().Write(name, start <= end ? input.substr(start, end - start) : std::string());
        start = end + 1;
    }
    std::vector<std::string> included;
    std::string text;
    if (!QuonGameSDK4th::GameBase::PreprocessScript(CorvelFuzz::Folder().Windows("main.nut"), included,
                                                    text)) {
        return 0;
    }
    // Names may reach files outside the three (a path up to the root); within them each file is expanded
    // once and the scan only ever drops bytes.
    const bool inside = std::all_of(included.begin(), included.end(), [](const std::string& path) {
        return path.rfind(CorvelFuzz::Folder().Windows(), 0) == 0;
    });
    if (inside && (included.size() > 3 || text.size() > size)) {
        __builtin_trap();
    }
    if (inside) {
        CompileAndRun(text, CannotLoop(text));
    }
    return 0;
}
