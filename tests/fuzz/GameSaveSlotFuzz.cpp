// The game's save slot files as its save and load screen reads them (not the script frame's screen, which has
// DataSceneFuzz): the input gives the slot's primary and second record. The first byte chooses for each how
// it reaches the disk: as the file itself, as a stream packed here, as a whole saved record with the input
// laid over its stream, or not at all; then a 16-bit length and the primary's bytes, then the second's. A
// slot that reads as used shows a date of digits and a comment of at most 26 bytes cut on a character, and
// written to another slot it reads back used with the same records; a slot that does not read leaves both
// records clear.
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/Archive.h"
#include "engine/base/file/Zip.h"
#include "game/menus/DataSlot.h"
#include "platform/fs/PathMapping.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace {

using CorvelFuzz::Check;
using QuonGameSDK4th::Base::File::CArchive;
using QuonGameSDK4th::Base::File::CZip;
using QuonGameSDK4th::GameLibrary::CGameData;

std::vector<unsigned char> Store(CGameData& record) {
    CArchive archive(true);
    record.Serialize(archive);
    return archive.GetBuffer();
}

// A saved record with a comment and a date, as a stream.
const std::vector<unsigned char>& GoodStream() {
    static const std::vector<unsigned char> stream = [] {
        auto record = std::make_unique<CGameData>();
        record->SetSaved(true);
        record->SetComment("comment");
        for (int i = 0; i < 6; ++i) {
            record->SetLocalSystemData(i, 2000 + i);
        }
        return Store(*record);
    }();
    return stream;
}

std::vector<unsigned char> Unpacked(const std::string& windowsPath) {
    CArchive archive(false);
    Check(archive.Load(windowsPath));
    return archive.GetBuffer();
}

void WriteFile(const std::string& windowsPath, std::string_view bytes) {
    std::ofstream(Platform::Fs::ToHostPath(windowsPath), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Packed as a save is, then written straight to the file: going through a temporary and its renaming, as the
// save itself does, is the slot writer's part, which the run tests once it has read a used slot.
void WriteStream(const std::string& windowsPath, const std::vector<unsigned char>& stream) {
    CZip zip;
    if (!stream.empty()) {
        zip.SetSource(stream.data(), static_cast<uint32_t>(stream.size()));
        Check(zip.Pack());
    }
    WriteFile(windowsPath,
              std::string_view(reinterpret_cast<const char*>(zip.GetPacked()), zip.GetPackedSize()));
}

// How one record reaches the disk, by two bits of the first byte.
void Place(int how, const std::string& windowsPath, const std::string& bytes) {
    switch (how) {
    case 0:
        WriteFile(windowsPath, bytes);
        break;
    case 1:
        WriteStream(windowsPath, std::vector<unsigned char>(bytes.begin(), bytes.end()));
        break;
    case 2: {
        // Kept from run to run, so that the large stream is copied into the same memory every time.
        static std::vector<unsigned char> stream;
        stream = GoodStream();
        CorvelFuzz::ByteReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const size_t at = static_cast<uint32_t>(reader.Int()) % stream.size();
        const std::string patch = reader.Text(bytes.size());
        for (size_t i = 0; i < patch.size() && at + i < stream.size(); ++i) {
            stream[at + i] = static_cast<unsigned char>(patch[i]);
        }
        WriteStream(windowsPath, stream);
        break;
    }
    default:
        break;
    }
}

void CheckComment(const std::string& comment) {
    const std::string cut = DataSlot::CutComment(comment);
    Check(cut.size() <= 26);
    if (comment.size() <= 26) {
        Check(cut == comment);
        return;
    }
    // Whole characters, then the two bytes of the ellipsis.
    size_t at = 0;
    while (at < cut.size() - 2) {
        at += QuonGameSDK4th::Base::Auxiliary::IsSJISLeadByte(static_cast<unsigned char>(cut[at])) ? 2 : 1;
    }
    Check(at == cut.size() - 2);
    Check(cut.compare(0, at, comment, 0, at) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path saves = [] {
        ::setenv("XDG_DATA_HOME", CorvelFuzz::Folder().Host().c_str(), 1);
        return std::filesystem::path(Platform::Fs::ToHostPath(DataSlot::SaveFolder()));
    }();
    CorvelFuzz::ByteReader reader(data, size);
    const uint8_t how = reader.Byte();
    const size_t primaryLength = reader.Byte() | static_cast<size_t>(reader.Byte()) << 8;
    const std::string primaryBytes = reader.Text(primaryLength);
    const std::string secondBytes = reader.Text(size);

    CorvelFuzz::EmptyFolder(saves);
    const DataSlot::SlotFiles files = DataSlot::GetSlotFiles(1);
    Place(how & 3, files.primary, primaryBytes);
    Place((how >> 2) & 3, files.second, secondBytes);

    // Made once: a record is large, and reading clears it first.
    static CGameData records[2];
    CGameData* primary = &records[0];
    CGameData* second = &records[1];
    CheckComment(primaryBytes);
    const DataSlot::SlotKind kind = DataSlot::ReadSlot(files, primary, second);
    if (kind != DataSlot::SlotKind::kUsed) {
        Check(!primary->IsSaved() && primary->GetComment().empty() && !second->IsSaved());
        return 0;
    }
    for (int cell : DataSlot::GetDateCells(*primary)) {
        Check(cell >= -1 && cell <= 9);
    }
    CheckComment(primary->GetComment());

    const DataSlot::SlotFiles other = DataSlot::GetSlotFiles(2);
    Check(DataSlot::WriteSlot(other, *primary, *second, [](const std::string&) { return false; }));
    // The write stamped the time into both records it was given, and wrote them whole; the slot reads back as
    // used, which a record that does not store as its file holds never does.
    Check(Unpacked(other.primary) == Store(*primary) && Unpacked(other.second) == Store(*second));
    Check(DataSlot::ReadSlot(other, primary, second) == DataSlot::SlotKind::kUsed);
    // What the run read is let go within the run: kept until the next, it counts as a leak to the fuzzer,
    // which then runs the input again to look for one.
    primary->Clear();
    second->Clear();
    return 0;
}
