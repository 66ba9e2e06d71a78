#!/usr/bin/env bash
# Builds everything and runs every test: the normal build and its tests (the end-to-end ones included), the
# unit tests again in shuffled order, then under the address and undefined-behaviour sanitizers, then the fuzz
# targets for a few seconds each. Each phase says when it starts and how long the run has taken so far.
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
phase "normal tests, the sanitizer and fuzzing trees building beside them"
# Every unit test once more under the sanitizers (the benchmarks and the end-to-end programs are left out), then
# the fuzz targets (clang, libFuzzer). Both build at the lowest priority in their own process group while the
# end-to-end tests mostly wait for windows, and go with this script if it ends first. Each build's status is
# written to a file as soon as it ends, so that the sanitizer tests need not wait for the fuzzing build, and since
# `wait` can lose the status of a child whose pid a later child has been given.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEL_SANITIZE=ON \
    -DCORVEL_BUILD_BENCH=OFF -DCORVEL_BUILD_END_TO_END=OFF
rm -f build-sanitize/build.status build-sanitize/fuzz-build.status
setsid nice -n 19 bash -c '
    status=0
    cmake --build build-sanitize -j "$1" > build-sanitize/build.log 2>&1 || status=$?
    echo "$status" > build-sanitize/build.status
    status=0
    bash tests/fuzz/build.sh > build-sanitize/fuzz-build.log 2>&1 || status=$?
    echo "$status" > build-sanitize/fuzz-build.status' _ "$jobs" &
background=$!
# The story played through from the title to the staff roll is the longest test by far and mostly waits on the
# game's own pace: it runs beside the other phases in a process group of its own, its status written to a file
# as the builds' are, and its output is shown at the end.
story='^end_to_end\.SampleStory$'
rm -f build/story.status build/story.log
setsid bash -c '
    status=0
    ctest --test-dir build --output-on-failure -R "$1" > build/story.log 2>&1 || status=$?
    echo "$status" > build/story.status' _ "$story" &
story_run=$!
trap 'kill -- -"$background" -"$story_run" 2>/dev/null || true' EXIT
ctest --test-dir build --output-on-failure -j "$jobs" -E "$story"
phase "shuffled unit tests"
# Each unit-test program once more as a whole, in shuffled order: a test that leans on what another left behind
# in the process fails here (the seed is printed for a rerun with --gtest_random_seed). The programs run side by
# side, as ctest runs them; each one's output is shown whole when it ends.
shuffled=$(mktemp -d)
run_shuffled() {
    local program=$1 log
    log=$shuffled/$(basename "$program").log
    (cd "$(dirname "$program")" && SDL_AUDIODRIVER=dummy "./$(basename "$program")" --gtest_shuffle --gtest_brief=1) \
        >"$log" 2>&1 || touch "$shuffled/failed"
    cat "$log"
}
# In a subshell of their own, whose jobs are the programs alone and not the builds beside them.
(
    while IFS= read -r -d '' program; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            wait -n || true
        done
        run_shuffled "$program" &
    done < <(find build/tests -type f -executable -name '*_tests' -print0 | sort -z)
    wait
)
failed=0
[ -e "$shuffled/failed" ] && failed=1
rm -rf "$shuffled"
if [ "$failed" = 1 ]; then
    echo "a unit-test program failed in shuffled order"
    exit 1
fi

# True when the background run $2 (the builds by default) wrote status 0 to the file $1; waits for it while
# the run goes on.
background_built() {
    while [ ! -s "$1" ] && kill -0 "${2:-$background}" 2>/dev/null; do
        sleep 1
    done
    [ "$(cat "$1" 2>/dev/null)" = 0 ]
}
phase "sanitizer build"
if ! background_built build-sanitize/build.status; then
    tail -n 80 build-sanitize/build.log
    exit 1
fi
phase "sanitizer tests"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

phase "fuzzing build"
if ! background_built build-sanitize/fuzz-build.status; then
    tail -n 80 build-sanitize/fuzz-build.log
    exit 1
fi
phase "fuzz targets"
# The fuzz targets side by side, a few seconds each on seeds our own tools make.
bash tests/fuzz/run.sh 5 build/tools/pakmaker/pakmaker
phase "the story played through"
story_passed=1
background_built build/story.status "$story_run" || story_passed=0
cat build/story.log
trap - EXIT
if [ "$story_passed" = 0 ]; then
    echo "the story played through failed"
    exit 1
fi
phase "done"
