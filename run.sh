#!/usr/bin/env bash
# Builds the game and starts it on the bundled demo data.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
corvel_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

# The game folder: the program lives beside its data and starts in it, as the engine expects.
game="build/demo-game"
mkdir -p "$game/cfg"
if [ ! -f "$game/cfg/init.ini" ]; then
    cat > "$game/cfg/init.ini" <<'INI'
AppName Corvel
WindowTitle Corvel
DebugMode 0
MsgWinFilename testwindow.bmp
MsgWinPosX 40
MsgWinPosY 500
MsgNamePosX 80
MsgNamePosY 510
MsgStringPosX 80
MsgStringPosY 560
MsgFontSize 28
MsgMaxCharNum 40
MsgMaxLineNum 3
MsgColorR 255
MsgColorG 255
MsgColorB 255
MsgNameColorR 255
MsgNameColorG 255
MsgNameColorB 255
MsgButtonDeclFilename msgwin_buttons.txt
INI
fi
cp build/game/app/corvel "$game/corvel"
# The script screens come as text; their pictures and sounds are made by the tools.
cp -r demo/scene "$game/"
build/tools/testpicture/testpicture "$game"
build/tools/testsound/testsound "$game"
build/tools/testmovie/testmovie "$game"
# The screens' layouts and the galleries' tables, and the talk sample the script tool's start plays with its
# window's buttons (their pictures and sounds come from the tools above).
cp -r demo/cfg/. "$game/cfg/"
build/tools/talkscript/talkscript compile demo/talk/sample.txt "$game/sample.bin"
cp demo/talk/msgwin_buttons.txt "$game/"
cd "$game"
# A normal start: the window-type selection on a first run, then the logo and the title. Arguments go to the
# program: `bash run.sh SCRIPT_TOOL_EXECUTE sample.bin` plays the talk sample as the script tool starts it.
exec ./corvel "$@"
