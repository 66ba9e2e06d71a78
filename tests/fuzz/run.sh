#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under the address and undefined-behaviour sanitizers, makes their
# seed corpora from the text seeds with the pak maker, and runs each target for a while.
#   bash tests/fuzz/run.sh <seconds per target> <pakmaker program>
set -euo pipefail
seconds=${1:-5}
pakmaker=$(realpath "${2:-build/tools/pakmaker/pakmaker}")
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
seeds=$root/tests/fuzz/seeds

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DCORVEL_SANITIZE=ON -DCORVEL_FUZZ=ON -DCORVEL_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --target corvel_fuzzers -j "$(nproc)"

corpus=$build/corpus
rm -rf "$corpus/seeds"
mkdir -p "$corpus/seeds"/{DirectoryPakFuzz,SingleFilePakFuzz,UnpackFuzz,ArchiveFuzz,ScriptReaderFuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$seeds/tree" "$work/tree"
"$pakmaker" pack "$work/tree" "$corpus/seeds/DirectoryPakFuzz/tree.pak"
"$pakmaker" pack "$work/tree/sub" "$corpus/seeds/DirectoryPakFuzz/sub.pak"
"$pakmaker" pack-file "$work/tree/a.txt" "$corpus/seeds/SingleFilePakFuzz/a.pak"
i=0
while IFS= read -r -d '' text; do
    i=$((i + 1))
    "$pakmaker" payload "$text" "$corpus/seeds/UnpackFuzz/$i.payload"
    "$pakmaker" payload "$text" "$corpus/seeds/ArchiveFuzz/$i.sav"
    cp "$text" "$corpus/seeds/ArchiveFuzz/$i.stream"
    cp "$text" "$corpus/seeds/ScriptReaderFuzz/$i.txt"
done < <(find "$work/tree" -type f -print0 | sort -z)

# The targets write their input to files; a memory-backed folder keeps that cheap.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
for target in DirectoryPakFuzz SingleFilePakFuzz UnpackFuzz ArchiveFuzz ScriptReaderFuzz; do
    mkdir -p "$corpus/$target"
    echo "== $target: ${seconds}s"
    log=$build/$target.log
    status=0
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/$target-" "$corpus/$target" "$corpus/seeds/$target" > "$log" 2>&1 || status=$?
    grep -E '^(stat::(number_of_executed_units|new_units_added|peak_rss_mb))|DONE' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        echo "$target found a fault; the input is in $build/$target-*"
        exit 1
    fi
done
