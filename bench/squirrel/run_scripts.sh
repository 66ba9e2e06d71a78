#!/usr/bin/env bash
# Runs every benchmark script with the sq runner; each script times itself with clock(). Not part of the tests.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sq="${1:-$here/../../build/tools/sq/sq}"
for script in "$here"/scripts/*.nut; do
    "$sq" "$script"
done
