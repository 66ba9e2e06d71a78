// The save slots' files: their names, reading a slot with the test for a damaged one, writing a slot so that
// a failure or a crash keeps the old one whole, and what a slot shows (its date's digits and its comment).
#pragma once

#include "engine/gamelibrary/talk/GameData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace DataSlot {

constexpr int kSlotCount = 60;

struct SlotFiles {
    std::string primary;   // "save%03d.sav"
    std::string second;    // "save%03ds.sav"
    std::string thumbnail; // "save%03d.bmp"
};

// The save folder: the user data folder and "\save", doubled backslashes collapsed.
std::string SaveFolder();
// Slot number 1 to 60.
SlotFiles GetSlotFiles(int number);

enum class SlotKind { kEmpty, kUsed, kDamaged };

// One record read whole: false with the reason when the file is missing ("is missing"), cannot be read or
// unpacked, or does not read back as exactly one saved record (a truncated, corrupt or foreign file). The
// record is cleared on every failure.
bool ReadRecord(const std::string& path, QuonGameSDK4th::GameLibrary::CGameData* record, std::string* fault);

// First settles what a write cut off by a crash left (see DataSlot.cpp): the newest whole save stays, the
// rest goes. Then a missing primary file is an empty slot. A primary file that does not read, or one whose
// second record is missing or does not read, makes a damaged slot: both records cleared and one log line
// naming the file and the fault; the damaged files stay as they are. thumbnail (may be null) receives the
// path of the slot's thumbnail.
SlotKind ReadSlot(const SlotFiles& files, QuonGameSDK4th::GameLibrary::CGameData* primary,
                  QuonGameSDK4th::GameLibrary::CGameData* second, std::string* thumbnail = nullptr);

// Writes both records, the first and the second with the time stamped, and the thumbnail that capture writes
// to the path it is given, so that a crash or power cut at any instant leaves the slot as the whole old save
// or the whole new one. On a failure to write or move a record the slot stays as it was, the fault is logged
// and the answer is false. A thumbnail that cannot be made is logged and the slot is left without one.
bool WriteSlot(const SlotFiles& files, QuonGameSDK4th::GameLibrary::CGameData& primary,
               QuonGameSDK4th::GameLibrary::CGameData& second,
               const std::function<bool(const std::string&)>& capture);

// A comment over 26 bytes keeps its whole characters up to byte 24 and gains "…".
std::string CutComment(const std::string& comment);

// The digit cells of a record's date in drawing order: year (4), month (2), day (2), hour (2), minute (2).
// A month, day or hour below 10 has no tens digit (-1); every value shows its last digits, taken as positive.
using DateCells = std::array<int, 12>;
DateCells GetDateCells(const QuonGameSDK4th::GameLibrary::CGameData& record);

} // namespace DataSlot
