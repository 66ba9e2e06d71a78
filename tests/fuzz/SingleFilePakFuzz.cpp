// The input is the single-file pak of a.txt; the lookup finds it beside where a.txt would be.
#include "engine/base/file/ZipSingleFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CorvelTest::TempFolder& folder = CorvelFuzz::Folder();
    folder.Write("a116120116.pak", CorvelFuzz::AsString(data, size));
    const std::string path = folder.Windows("A.txt");
    QuonGameSDK4th::Base::File::CFile file;
    const bool claimed = QuonGameSDK4th::Base::File::IsSingleFilePak(path);
    if (file.Load(path) == 1) {
        if (!claimed) {
            __builtin_trap(); // nothing else could have given the file
        }
        CorvelFuzz::ReadToTheEnd(file);
    }
    return 0;
}
