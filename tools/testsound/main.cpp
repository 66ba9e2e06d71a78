// The test sound maker's entry point: testsound <folder> writes folder/testtune.ogg and the three system
// sounds under folder/sys, the slash effects' sounds under folder/se, and the talk sample's music, voices and
// sound effect, and the title's music folder/bgm/bgm01.ogg.
#include "tools/testsound/TestSound.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: testsound <folder>\n";
        return 2;
    }
    if (!Tools::TestSound::WriteTune(std::string(argv[1]) + "/testtune.ogg") ||
        !Tools::TestSound::WriteSystemSounds(argv[1]) || !Tools::TestSound::WriteDemoSounds(argv[1]) ||
        !Tools::TestSound::WriteTalkDemoSounds(argv[1]) ||
        !Tools::TestSound::WriteTune(std::string(argv[1]) + "/bgm/bgm01.ogg")) {
        std::cerr << "testsound: cannot write into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
