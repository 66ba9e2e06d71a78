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
INI
fi
cp build/game/app/corvel "$game/corvel"
# The script screens come as text; their pictures and sounds are made by the tools.
cp -r demo/scene "$game/"
build/tools/testpicture/testpicture "$game"
build/tools/testsound/testsound "$game"
build/tools/testmovie/testmovie "$game"
cd "$game"
exec ./corvel "$@"
