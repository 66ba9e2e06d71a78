#!/usr/bin/env bash
# run.sh as a person starts it, twice over one build tree on its own X server: each time the game's window
# opens on the sample game, and the second start finds the sample game made and leaves it as it is.
root="$1"
build="$2"
window_tool="$3"
source "$(dirname "$0")/common.sh"

start_x_server
export XDG_DATA_HOME="$work/data"
manifest="$build/demo-game/demodata.manifest"

run_script() { CORVEL_BUILD_DIR="$build" exec bash "$root/run.sh" >"$work/run$1.txt" 2>>"$work/stderr.txt"; }
# Starts run.sh with its output in run<n>.txt, waits for the window, and ends the program.
run_once() {
    run_in_background game_pid run_script "$1"
    wait_for 120 window_count Corvel 1 || { cat "$work/run$1.txt" >&2; fail "start $1 showed no window"; }
    kill -KILL "$game_pid"
    wait_game_end 30
    wait_for 30 window_count Corvel 0 || fail "the window of start $1 stayed"
}

run_once 1
grep -q '^demodata: ' "$work/run1.txt" || fail "the first start did not run the demo-data maker"
made=$(stat -c %y "$manifest") || fail "the first start made no sample game"
run_once 2
grep -qx "demodata: $build/demo-game is up to date" "$work/run2.txt" ||
    fail "the second start made the sample game again: $(grep '^demodata: ' "$work/run2.txt")"
[ "$(stat -c %y "$manifest")" = "$made" ] || fail "the second start rewrote the manifest"
echo "PASS"
