#!/usr/bin/env bash
# Builds the game and starts it on the bundled demo data.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
corvel_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

if [ ! -x build/game/app/corvel ]; then
    echo "corvel: the main program is not built yet; there is nothing to start." >&2
    exit 1
fi
exec build/game/app/corvel "$@"
