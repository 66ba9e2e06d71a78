// The input is a save file, and also a bare stream: both are read through every form, in an order that the
// stream's own bytes choose; a stream that is saved loads back unchanged.
#include "engine/base/file/Archive.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using QuonGameSDK4th::Base::File::CArchive;
using QuonGameSDK4th::Base::File::IArchive;
using QuonGameSDK4th::Base::File::ISerialize;

struct Record : ISerialize {
    int number = 0;
    std::string text;
    bool flag = false;
    void Serialize(IArchive& archive) override { archive.Serialize(number).Serialize(text).Serialize(flag); }
};

template <class T>
void ReadOne(IArchive& archive) {
    T value{};
    archive.Serialize(value);
}

void ReadEveryForm(IArchive& archive, int depth) {
    for (;;) {
        const uint32_t before = archive.GetPosition();
        unsigned char selector = 0;
        archive.Serialize(selector);
        if (archive.GetPosition() == before) {
            return; // the end: every read from here on gives zeros
        }
        switch (selector % 20) {
        case 0:
            ReadOne<__int128>(archive);
            break;
        case 1:
            ReadOne<double>(archive);
            break;
        case 2:
            ReadOne<long>(archive);
            break;
        case 3:
            ReadOne<unsigned long>(archive);
            break;
        case 4:
            ReadOne<long long>(archive);
            break;
        case 5:
            ReadOne<bool>(archive);
            break;
        case 6:
            ReadOne<unsigned int>(archive);
            break;
        case 7:
            ReadOne<char>(archive);
            break;
        case 8:
            ReadOne<short>(archive);
            break;
        case 9:
            ReadOne<int>(archive);
            break;
        case 10:
            ReadOne<unsigned long long>(archive);
            break;
        case 11:
            ReadOne<float>(archive);
            break;
        case 12:
            ReadOne<wchar_t>(archive);
            break;
        case 13:
            ReadOne<char32_t>(archive);
            break;
        case 14:
            ReadOne<unsigned short>(archive);
            break;
        case 15:
            ReadOne<unsigned char>(archive);
            break;
        case 16:
            ReadOne<std::string>(archive);
            break;
        case 17: {
            Record record;
            archive.Serialize(record);
            break;
        }
        case 18: {
            CArchive nested(false);
            archive.Serialize(nested);
            if (depth < 4) {
                ReadEveryForm(nested, depth + 1);
            }
            break;
        }
        default: {
            char bytes[9];
            archive.SerializeBytes(bytes, sizeof(bytes));
            break;
        }
        }
        if (archive.GetPosition() > archive.GetBuffer().size()) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CorvelTest::TempFolder& folder = CorvelFuzz::Folder();
    folder.Write("save.sav", CorvelFuzz::AsString(data, size));
    CArchive saved(false);
    if (saved.Load(folder.Windows("save.sav"))) {
        ReadEveryForm(saved, 0);
    }

    CArchive stream(true);
    stream.GetBuffer().assign(data, data + size);
    if (!stream.Save(folder.Windows("stream.sav"))) {
        __builtin_trap();
    }
    stream.SetStoring(false);
    ReadEveryForm(stream, 0);
    CArchive reloaded(false);
    if (size > 0 &&
        (!reloaded.Load(folder.Windows("stream.sav")) || reloaded.GetBuffer() != stream.GetBuffer())) {
        __builtin_trap();
    }
    return 0;
}
