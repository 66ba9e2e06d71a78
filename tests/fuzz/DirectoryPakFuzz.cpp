// The input is a directory pak; the lookup reads entries of its folder through the file layer.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CorvelTest::TempFolder& folder = CorvelFuzz::Folder();
    folder.Write("game/data.pak", CorvelFuzz::AsString(data, size));
    for (const char* name : {"a.txt", "sub\\b.txt", "SUB/c.txt", "missing.txt"}) {
        QuonGameSDK4th::Base::File::CFile file;
        if (file.Load(folder.Windows(std::string("game\\data\\") + name)) == 1) {
            CorvelFuzz::ReadToTheEnd(file);
        }
    }
    return 0;
}
