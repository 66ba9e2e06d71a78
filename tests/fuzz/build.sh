#!/usr/bin/env bash
# Configures and builds the libFuzzer targets with clang under the address and undefined-behaviour sanitizers,
# in build-fuzz beside the normal tree. FUZZ_TARGETS, a list of target names, builds only those (and the seed
# makers).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DCORVEL_SANITIZE=ON -DCORVEL_FUZZ=ON -DCORVEL_BUILD_BENCH=OFF > /dev/null
if [ -n "${FUZZ_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$build" --target $FUZZ_TARGETS MakeSoundSeeds MakeMovieSeeds -j "$(nproc)"
else
    cmake --build "$build" --target corvel_fuzzers -j "$(nproc)"
fi
