// Checks a save slot as the program left it, without settling anything: slot_check <save folder> <slot>.
// Both records must read whole and carry the stamps of one save (at most 2 s apart); prints the primary's
// stamp, by which a caller tells one save from the next.
#include "game/menus/DataSlot.h"
#include "platform/fs/PathMapping.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::time_t Stamp(const QuonGameSDK4th::GameLibrary::CGameData& record) {
    std::tm when{};
    when.tm_year = record.GetLocalSystemData(0) - 1900;
    when.tm_mon = record.GetLocalSystemData(1) - 1;
    when.tm_mday = record.GetLocalSystemData(2);
    when.tm_hour = record.GetLocalSystemData(3);
    when.tm_min = record.GetLocalSystemData(4);
    when.tm_sec = record.GetLocalSystemData(5);
    when.tm_isdst = -1;
    return std::mktime(&when);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: slot_check <save folder> <slot>\n");
        return 2;
    }
    const std::string folder = Platform::Fs::FromHostPath(argv[1]);
    const int slot = std::atoi(argv[2]);
    char name[32];
    QuonGameSDK4th::GameLibrary::CGameData primary, second;
    std::string fault;
    std::snprintf(name, sizeof name, "\\save%03d.sav", slot);
    if (!DataSlot::ReadRecord(folder + name, &primary, &fault)) {
        std::printf("primary %s\n", fault.c_str());
        return 1;
    }
    std::snprintf(name, sizeof name, "\\save%03ds.sav", slot);
    if (!DataSlot::ReadRecord(folder + name, &second, &fault)) {
        std::printf("second record %s\n", fault.c_str());
        return 1;
    }
    const std::time_t stamp = Stamp(primary);
    const double apart = std::difftime(Stamp(second), stamp);
    std::printf("%lld\n", static_cast<long long>(stamp));
    if (apart < -2 || apart > 2) {
        std::printf("the records are of two saves, %.0f s apart\n", apart);
        return 1;
    }
    return 0;
}
