#!/usr/bin/env bash
# Builds the game and the demo-data maker (nothing else), makes the sample game from the text sources under
# demo/ when they or the maker changed, and starts the game on it. CORVEL_BUILD_DIR names another build tree
# than build/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
corvel_install_deps

build="${CORVEL_BUILD_DIR:-build}"
# Configured once: a build configures itself again when a CMakeLists.txt changes, and leaves alone the
# settings test.sh chose for a tree it made.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target corvel demodata -j "$(nproc)"

# The game folder: its settings, tables, story, pictures, sounds and paks written by the demo-data maker from
# demo/demodata.txt (it replaces its own earlier output, keeps the rest, and leaves a folder made from the same
# sources by the same maker as it is); the program lives beside its data and starts in it, as the engine
# expects.
game="$build/demo-game"
# A folder left by an earlier run.sh, made by hand before the maker existed, holds no manifest: it goes.
if [ -d "$game" ] && [ ! -f "$game/demodata.manifest" ]; then
    rm -rf "$game"
fi
"$build/tools/demodata/demodata" demo "$game"
# A link costs nothing where a copy of the program would take a moment on every start.
ln -f "$build/game/app/corvel" "$game/corvel" 2>/dev/null || cp -f "$build/game/app/corvel" "$game/corvel"
cd "$game"
# A normal start: the window-type selection on a first run, then the logo and the title, whose new game plays
# the sample story. Arguments go to the program: `bash run.sh SCRIPT_TOOL_EXECUTE sample.bin` plays the talk
# sample as the script tool starts it.
exec ./corvel "$@"
