#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the unit tests again under the sanitizers, then
# each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
corvel_install_deps

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# Each unit-test program once more as a whole, in shuffled order: a test that leans on what another left behind
# in the process fails here (the seed is printed for a rerun with --gtest_random_seed).
find build/tests -type f -executable -name '*_tests' -print0 | sort -z | while IFS= read -r -d '' program; do
    (cd "$(dirname "$program")" && SDL_AUDIODRIVER=dummy "./$(basename "$program")" --gtest_shuffle --gtest_brief=1)
done

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEL_SANITIZE=ON -DCORVEL_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE end_to_end

# The file layer's fuzz targets (clang, libFuzzer), a few seconds each on seeds the pak maker makes.
bash tests/fuzz/run.sh 5 build/tools/pakmaker/pakmaker
