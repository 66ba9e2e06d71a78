// The save slots' files.
#include "game/menus/DataSlot.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/Archive.h"
#include "platform/fs/FileOperations.h"

#include <cstdlib>

namespace DataSlot {

using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;
using QuonGameSDK4th::Base::File::CArchive;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

constexpr size_t kCommentLimit = 26;
constexpr size_t kCommentKeep = 24;
// "…" in Shift-JIS.
constexpr const char* kEllipsis = "\x81\x63";
constexpr unsigned kReplace = Platform::Fs::kMoveReplaceExisting | Platform::Fs::kMoveWriteThrough;

bool Exists(const std::string& path) {
    bool folder = false;
    return Platform::Fs::PathExists(path, &folder) && !folder;
}

void Remove(const std::string& path) {
    if (Exists(path)) {
        Platform::Fs::DeleteFile(path);
    }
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

SlotKind ReadSlot(const SlotFiles& files, CGameData* primary, CGameData* second) {
    second->Clear();
    std::string fault;
    if (!ReadRecord(files.primary, primary, &fault)) {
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
    const std::string newPrimary = files.primary + ".new";
    const std::string newSecond = files.second + ".new";
    const std::string oldSecond = files.second + ".old";
    const std::string newThumbnail = files.thumbnail + ".new";
    const auto fail = [&](const std::string& path, const char* fault) {
        ErrorPrint("Save failed: \"%s\" %s", path.c_str(), fault);
        Remove(newPrimary);
        Remove(newSecond);
        Remove(newThumbnail);
        return false;
    };
    if (!primary.Save(newPrimary, true)) {
        return fail(newPrimary, "cannot be written");
    }
    if (!second.Save(newSecond, true)) {
        return fail(newSecond, "cannot be written");
    }
    const bool thumbnail = capture(newThumbnail);
    // The old second record is kept aside until the new primary is in place, so that a failed move can
    // put it back.
    const bool hadSecond = Exists(files.second);
    if (hadSecond && !Platform::Fs::MoveFile(files.second, oldSecond, kReplace)) {
        return fail(files.second, "cannot be replaced");
    }
    if (!Platform::Fs::MoveFile(newSecond, files.second, kReplace)) {
        if (hadSecond) {
            Platform::Fs::MoveFile(oldSecond, files.second, kReplace);
        }
        return fail(files.second, "cannot be replaced");
    }
    if (!Platform::Fs::MoveFile(newPrimary, files.primary, kReplace)) {
        if (hadSecond) {
            Platform::Fs::MoveFile(oldSecond, files.second, kReplace);
        } else {
            Remove(files.second);
        }
        return fail(files.primary, "cannot be replaced");
    }
    Remove(oldSecond);
    if (!thumbnail || !Platform::Fs::MoveFile(newThumbnail, files.thumbnail, kReplace)) {
        ErrorPrint("Save thumbnail: \"%s\" cannot be written; the slot keeps none", files.thumbnail.c_str());
        Remove(newThumbnail);
        Remove(files.thumbnail);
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
