// The input is up to three script files split at zero bytes: "main.nut", "inc\a.nut" and "b.nut", which may
// include each other, through the script preprocessor.
#include "engine/gamebase/ScriptPreprocessor.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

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
    return 0;
}
