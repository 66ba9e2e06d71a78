#!/usr/bin/env bash
# Builds everything and runs every test: the normal build and its tests (the end-to-end ones included), the
# unit tests again in shuffled order, then under the address and undefined-behaviour sanitizers, then each
# fuzz target for a few seconds. Each phase says when it starts and how long the run has taken so far.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
corvel_install_deps

jobs=$(nproc)
# The wall time, the processor time the finished phases took (which the machine's other work changes far less),
# and the load.
phase() {
    local stat
    read -ra stat </proc/$$/stat
    echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s; processor $(((stat[15] + stat[16]) / 100)) s;" \
        "load $(cut -d' ' -f1-3 /proc/loadavg))"
}

phase "normal build"
# The tree run.sh starts the game from: configured alike, so that neither undoes the other's build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
phase "normal tests, the sanitizer tree building beside them"
# Every unit test once more under the sanitizers; the benchmarks and the end-to-end programs are left out. Its
# build runs at the lowest priority in its own process group while the end-to-end tests mostly wait for
# windows, and goes with this script if the script ends first.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEL_SANITIZE=ON \
    -DCORVEL_BUILD_BENCH=OFF -DCORVEL_BUILD_END_TO_END=OFF
setsid nice -n 19 cmake --build build-sanitize -j "$jobs" > build-sanitize/build.log 2>&1 &
sanitizer_build=$!
trap 'kill -- -"$sanitizer_build" 2>/dev/null || true' EXIT
ctest --test-dir build --output-on-failure -j "$jobs"
phase "shuffled unit tests"
# Each unit-test program once more as a whole, in shuffled order: a test that leans on what another left behind
# in the process fails here (the seed is printed for a rerun with --gtest_random_seed).
find build/tests -type f -executable -name '*_tests' -print0 | sort -z | while IFS= read -r -d '' program; do
    (cd "$(dirname "$program")" && SDL_AUDIODRIVER=dummy "./$(basename "$program")" --gtest_shuffle --gtest_brief=1)
done

phase "sanitizer build"
if ! wait "$sanitizer_build"; then
    tail -n 80 build-sanitize/build.log
    exit 1
fi
trap - EXIT
phase "sanitizer tests"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

phase "fuzz targets"
# The file layer's fuzz targets (clang, libFuzzer), a few seconds each on seeds the pak maker makes.
bash tests/fuzz/run.sh 5 build/tools/pakmaker/pakmaker
phase "done"
