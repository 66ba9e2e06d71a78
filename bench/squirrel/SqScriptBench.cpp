// The script benchmarks under Google Benchmark: each script is compiled once and run per iteration.
#include "squirrel/include/sqstdaux.h"
#include "squirrel/include/sqstdstring.h"
#include "squirrel/include/sqstdsystem.h"
#include "squirrel/include/squirrel.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Times Squirrel scripts, with a C++ string loop to set beside the append script. RunScript loads
// a file, compiles it in a new virtual machine and keeps the closure on the stack, then calls it
// in the timed loop. The machine and its root table live through all iterations, so globals a
// script leaves behind are there on its next run. DiscardPrint is installed as the print function,
// so printing costs no output.
void DiscardPrint(HSQUIRRELVM, const SQChar*, ...) {}

void RunScript(benchmark::State& state, const char* file) {
    std::string path = std::string(SQ_BENCH_SCRIPTS) + "/" + file;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HSQUIRRELVM v = sq_open(1024);
    sq_setprintfunc(v, DiscardPrint);
    sqstd_seterrorhandlers(v);
    // The library functions are registered into the table on top of the stack, so the root table
    // is pushed first and popped afterwards.
    sq_pushroottable(v);
    sqstd_register_stringlib(v);
    sqstd_register_systemlib(v);
    sq_pop(v, 1);
    // A file that cannot be opened gives an empty source and ends here too, before the compiler is
    // called.
    if (source.empty() ||
        SQ_FAILED(sq_compilebuffer(v, source.data(), static_cast<SQInteger>(source.size()), file, SQTrue))) {
        state.SkipWithError("the script does not compile");
        sq_close(v);
        return;
    }
    for (auto _ : state) {
        // sq_call removes the arguments but leaves the closure, so a copy is called and popped to
        // keep the stack level. The root table is the single argument, the script's this.
        sq_push(v, -1);
        sq_pushroottable(v);
        if (SQ_FAILED(sq_call(v, 1, SQFalse, SQTrue))) {
            state.SkipWithError("the script failed");
            break;
        }
        sq_pop(v, 1);
    }
    sq_close(v);
}

// The yardstick of append.nut: the same growing string copied once per step into a new allocation.
void AppendYardstick(benchmark::State& state) {
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < 20000; ++i) {
            std::string next;
            // Reserving the final size means push_back never reallocates. One iteration copies 0 +
            // 1 + ... + 19999 = 199,990,000 characters.
            next.reserve(s.size() + 1);
            next.append(s);
            next.push_back('x');
            s.swap(next);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(RunScript, fib27, "fib.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, nested_loop_3000, "loop.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, string_building, "strings.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, string_append_20k, "append.nut")->Unit(benchmark::kMillisecond);
BENCHMARK(AppendYardstick)->Name("string_append_20k_cpp_yardstick")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, table_inserts_200k, "tables.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, table_int_keys_200k, "table_int_keys.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, table_string_keys_200k, "table_string_keys.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, method_calls_300k, "methods.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, sort_200k, "sort.nut")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, generators_closures_300k, "generators.nut")->Unit(benchmark::kMillisecond);
