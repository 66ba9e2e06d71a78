#!/usr/bin/env bash
# Builds the game and starts it on the sample game made from the text sources under demo/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
corvel_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

# The game folder: its settings, tables, story, pictures, sounds and paks written by the demo-data maker from
# demo/demodata.txt (it replaces its own earlier output and keeps the rest); the program lives beside its data
# and starts in it, as the engine expects.
game="build/demo-game"
# A folder left by an earlier run.sh, made by hand before the maker existed, holds no manifest: it goes.
if [ -d "$game" ] && [ ! -f "$game/demodata.manifest" ]; then
    rm -rf "$game"
fi
build/tools/demodata/demodata demo "$game"
cp build/game/app/corvel "$game/corvel"
cd "$game"
# A normal start: the window-type selection on a first run, then the logo and the title, whose new game plays
# the sample story. Arguments go to the program: `bash run.sh SCRIPT_TOOL_EXECUTE sample.bin` plays the talk
# sample as the script tool starts it.
exec ./corvel "$@"
