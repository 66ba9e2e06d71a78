// Writes a save slot of the running game and its selection record for the sample game's load screen:
// story_save <save folder> <slot> [<index>=<value> | s<index>=<value>]..., scenario integers by index and
// system integers with an "s" before theirs; both records dated now.
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/gamelibrary/talk/GameData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: story_save <save folder> <slot> [<index>=<value> | s<index>=<value>]...\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int slot = std::atoi(argv[2]);
    QuonGameSDK4th::GameLibrary::CGameData data;
    for (int i = 3; i < argc; ++i) {
        std::string item = argv[i];
        const bool system = !item.empty() && item[0] == 's';
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "story_save: %s is not <index>=<value>\n", argv[i]);
            return 2;
        }
        const int index = std::atoi(item.substr(system ? 1 : 0, equals).c_str());
        const int value = std::atoi(item.substr(equals + 1).c_str());
        if (system) {
            data.SetLocalSystemData(index, value);
        } else {
            data.SetLocalSenarioData(index, value);
        }
    }
    using QuonGameSDK4th::Base::Auxiliary::FormatString;
    const std::string running = FormatString("%s/save%03d.sav", folder.c_str(), slot);
    const std::string selection = FormatString("%s/save%03ds.sav", folder.c_str(), slot);
    if (!data.Save(running, true) || !data.Save(selection, true)) {
        std::fprintf(stderr, "story_save: cannot write slot %d in %s\n", slot, folder.c_str());
        return 1;
    }
    return 0;
}
