// The save slots' files.
#include "game/menus/DataSlot.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/Archive.h"
#include "engine/base/file/NormalFile.h"
#include "engine/base/file/TemporaryFile.h"
#include "platform/fs/FileOperations.h"

#include <cstdlib>
#include <vector>

namespace DataSlot {

using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;
using QuonGameSDK4th::Base::File::CArchive;
using QuonGameSDK4th::Base::File::CFileWin32;
using QuonGameSDK4th::Base::File::WriteThroughTemporary;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

constexpr size_t kCommentLimit = 26;
constexpr size_t kCommentKeep = 24;
// "…" in Shift-JIS.
constexpr const char* kEllipsis = "\x81\x63";
constexpr unsigned kReplace = Platform::Fs::kMoveReplaceExisting | Platform::Fs::kMoveWriteThrough;
constexpr const char* kNew = ".new";
// Where the writes of earlier builds kept the old second record while they moved the new files in.
constexpr const char* kEarlierAside = ".old";

bool Exists(const std::string& path) {
    bool folder = false;
    return Platform::Fs::PathExists(path, &folder) && !folder;
}

void Remove(const std::string& path) {
    if (Exists(path)) {
        Platform::Fs::DeleteFile(path);
    }
}

bool IsEmptyFile(const std::string& path) {
    CFileWin32 file;
    return file.OpenForReading(path) && file.GetSize() == 0;
}

// A slot is written in two halves. First its new files arrive, each whole through a temporary: the primary
// record "save%03d.sav.new", the thumbnail "save%03d.bmp.new" (empty when none could be made) and last the
// second record "save%03ds.sav.new", whose arrival commits the new save. Then they are moved over the slot's
// own files: primary, thumbnail, and the second record last. The records carry nothing to pair them by, so
// whoever reads or writes the slot next decides from the files there:
// - no new second record: the write never committed; a new primary or thumbnail left is removed and the old
//   save stands;
// - a new second record: the moves are taken up where they stopped. A move is due while its new file is
//   there, and the primary's comes first, so an old primary never meets the new second record.
// An empty thumbnail stands for none and is removed; the temporaries of cut-off writes go as well.
SlotFiles NewFiles(const SlotFiles& files) {
    return {files.primary + kNew, files.second + kNew, files.thumbnail + kNew};
}

bool Put(const std::string& from, const std::string& to) {
    return !Exists(from) || Platform::Fs::MoveFile(from, to, kReplace);
}

bool MoveInPlace(const SlotFiles& files, const SlotFiles& fresh) {
    return Put(fresh.primary, files.primary) && Put(fresh.thumbnail, files.thumbnail) &&
           Put(fresh.second, files.second);
}

// Drops a write before its first move. The new second record goes first and is off the disk before the rest,
// so that it never outlives the new primary.
void Abandon(const SlotFiles& fresh) {
    if (Exists(fresh.second)) {
        Platform::Fs::DeleteFile(fresh.second);
        Platform::Fs::FlushFolderOf(fresh.second);
    }
    Remove(fresh.thumbnail);
    Remove(fresh.primary);
}

// Earlier builds moved the old second record aside, then moved in the new second record, primary and
// thumbnail. Cut off before the second record came in, the old one goes back (and the new files, whole, are
// then taken up as a committed write); after it, the new primary and thumbnail follow it.
void SettleEarlierWrite(const SlotFiles& files, const SlotFiles& fresh) {
    const std::string aside = files.second + kEarlierAside;
    if (!Exists(aside)) {
        return;
    }
    if (!Exists(files.second)) {
        Platform::Fs::MoveFile(aside, files.second, kReplace);
    } else if (Put(fresh.primary, files.primary) && Put(fresh.thumbnail, files.thumbnail)) {
        Platform::Fs::DeleteFile(aside);
    }
}

// True when the slot's own files hold it afterwards; false when a committed write could not be moved in
// place, and its new files still hold part of the slot.
bool Settle(const SlotFiles& files, const SlotFiles& fresh) {
    QuonGameSDK4th::Base::File::RemoveLeftovers(std::vector<std::string>{
        files.primary, files.second, files.thumbnail, fresh.primary, fresh.second, fresh.thumbnail});
    SettleEarlierWrite(files, fresh);
    bool settled = true;
    if (!Exists(fresh.second)) {
        Remove(fresh.thumbnail);
        Remove(fresh.primary);
    } else if (!MoveInPlace(files, fresh)) {
        ErrorPrint("Save slot: \"%s\" cannot be put in place; the slot is read from the new files",
                   fresh.second.c_str());
        settled = false;
    }
    if (IsEmptyFile(files.thumbnail)) {
        Platform::Fs::DeleteFile(files.thumbnail);
    }
    return settled;
}

int Digit(int32_t value, int32_t unit) {
    return static_cast<int>(std::abs(value / unit % 10));
}

// Tens digit only from 10 on, then the units.
void TwoPlaces(int32_t value, int* cells) {
    cells[0] = value > 9 || value < -9 ? Digit(value, 10) : -1;
    cells[1] = Digit(value, 1);
}

} // namespace

std::string SaveFolder() {
    return QuonGameSDK4th::Base::Auxiliary::CollapseBackslashes(
        QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save");
}

SlotFiles GetSlotFiles(int number) {
    using QuonGameSDK4th::Base::Auxiliary::FormatString;
    const std::string folder = SaveFolder();
    return {FormatString("%s\\save%03d.sav", folder.c_str(), number),
            FormatString("%s\\save%03ds.sav", folder.c_str(), number),
            FormatString("%s\\save%03d.bmp", folder.c_str(), number)};
}

// A record is whole when storing it again gives the very bytes read: a short stream reads zeros past its end
// and a foreign one leaves bytes over or reads different lengths, so neither comes back the same.
bool ReadRecord(const std::string& path, CGameData* record, std::string* fault) {
    record->Clear();
    if (!Exists(path)) {
        *fault = "is missing";
        return false;
    }
    CArchive in(false);
    if (!in.Load(path)) {
        *fault = "cannot be read or unpacked";
        return false;
    }
    record->Serialize(in);
    CArchive out(true);
    out.GetBuffer().reserve(in.GetBuffer().size());
    record->Serialize(out);
    if (out.GetBuffer() != in.GetBuffer()) {
        record->Clear();
        *fault = "is not one whole save record";
        return false;
    }
    if (!record->IsSaved()) {
        record->Clear();
        *fault = "holds a record that was never saved";
        return false;
    }
    return true;
}

SlotKind ReadSlot(const SlotFiles& slot, CGameData* primary, CGameData* second, std::string* thumbnail) {
    const SlotFiles fresh = NewFiles(slot);
    SlotFiles files = slot;
    if (!Settle(slot, fresh)) {
        files = {Exists(fresh.primary) ? fresh.primary : slot.primary, fresh.second,
                 Exists(fresh.thumbnail) ? fresh.thumbnail : slot.thumbnail};
    }
    if (thumbnail != nullptr) {
        *thumbnail = files.thumbnail;
    }
    std::string fault;
    if (!ReadRecord(files.primary, primary, &fault)) {
        second->Clear();
        if (!Exists(files.primary)) {
            return SlotKind::kEmpty;
        }
        ErrorPrint("Save slot damaged: \"%s\" %s", files.primary.c_str(), fault.c_str());
        return SlotKind::kDamaged;
    }
    if (!ReadRecord(files.second, second, &fault)) {
        primary->Clear();
        ErrorPrint("Save slot damaged: \"%s\" %s", files.second.c_str(), fault.c_str());
        return SlotKind::kDamaged;
    }
    return SlotKind::kUsed;
}

bool WriteSlot(const SlotFiles& files, CGameData& primary, CGameData& second,
               const std::function<bool(const std::string&)>& capture) {
    const SlotFiles fresh = NewFiles(files);
    // The new names must be free: what an earlier write left is settled first, and a write that cannot be
    // finished is not overwritten.
    if (!Settle(files, fresh)) {
        ErrorPrint("Save failed: \"%s\" an earlier save cannot be finished", files.second.c_str());
        return false;
    }
    const auto fail = [&](const std::string& path, const char* fault) {
        ErrorPrint("Save failed: \"%s\" %s", path.c_str(), fault);
        Abandon(fresh);
        return false;
    };
    if (!primary.Save(fresh.primary, true)) {
        return fail(fresh.primary, "cannot be written");
    }
    if (!WriteThroughTemporary(fresh.thumbnail, capture)) {
        ErrorPrint("Save thumbnail: \"%s\" cannot be written; the slot keeps none", files.thumbnail.c_str());
        if (!WriteThroughTemporary(fresh.thumbnail, [](const std::string&) { return true; })) {
            return fail(fresh.thumbnail, "cannot be written");
        }
    }
    if (!second.Save(fresh.second, true)) {
        return fail(fresh.second, "cannot be written");
    }
    if (!MoveInPlace(files, fresh)) {
        if (Exists(fresh.primary)) {
            return fail(files.primary, "cannot be replaced");
        }
        ErrorPrint("Save: \"%s\" cannot be put in place yet; the slot is read from the new files",
                   fresh.second.c_str());
    }
    if (IsEmptyFile(files.thumbnail)) {
        Platform::Fs::DeleteFile(files.thumbnail);
    }
    return true;
}

std::string CutComment(const std::string& comment) {
    if (comment.size() <= kCommentLimit) {
        return comment;
    }
    size_t end = 0;
    while (end < comment.size()) {
        const size_t length =
            QuonGameSDK4th::Base::Auxiliary::IsSJISLeadByte(static_cast<unsigned char>(comment[end])) ? 2 : 1;
        if (end + length > kCommentKeep) {
            break;
        }
        end += length;
    }
    return comment.substr(0, end) + kEllipsis;
}

DateCells GetDateCells(const CGameData& record) {
    DateCells cells{};
    const int32_t year = record.GetLocalSystemData(0);
    for (int i = 0; i < 4; ++i) {
        cells[static_cast<size_t>(i)] = Digit(year, i == 0 ? 1000 : i == 1 ? 100 : i == 2 ? 10 : 1);
    }
    TwoPlaces(record.GetLocalSystemData(1), &cells[4]);
    TwoPlaces(record.GetLocalSystemData(2), &cells[6]);
    TwoPlaces(record.GetLocalSystemData(3), &cells[8]);
    const int32_t minute = record.GetLocalSystemData(4);
    cells[10] = Digit(minute, 10);
    cells[11] = Digit(minute, 1);
    return cells;
}

} // namespace DataSlot
