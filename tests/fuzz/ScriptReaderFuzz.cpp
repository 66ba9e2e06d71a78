// The input is a text data file, read line by line with every field count callers use, and raw.
#include "engine/base/file/ScriptReader.h"
#include "tests/fuzz/FuzzSupport.h"

using QuonGameSDK4th::Base::File::CScriptReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CScriptReader reader;
    if (!reader.LoadFromMemory(data, static_cast<uint32_t>(size))) {
        __builtin_trap();
    }
    for (const int n : {1, 2, 15}) {
        reader.LoadFromMemory(data, static_cast<uint32_t>(size));
        std::string fields[15];
        size_t bytes = 0;
        while (reader.ReadLine(fields, n)) {
            for (int k = 0; k < n; ++k) {
                bytes += fields[k].size();
            }
        }
        // A field only ever holds bytes of the text, plus the added line break after a final lead byte.
        if (bytes > size + 1 || !reader.IsEnd()) {
            __builtin_trap();
        }
    }
    reader.Rewind();
    std::string line;
    size_t lines = 0;
    while (reader.ReadRawLine(&line)) {
        ++lines;
    }
    if (lines > size + 1) {
        __builtin_trap();
    }
    return 0;
}
