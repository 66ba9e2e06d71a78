#!/usr/bin/env bash
# Without a reachable display (none set, or one with no server behind it) the program ends on its own with
# status 1 and says why on standard error and in its log; a second start right after behaves the same, so
# nothing is left running with the single-instance lock.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

make_game 'AppName CorvelNoDisplay' 'WindowTitle CorvelNoDisplay' 'DebugMode 0'
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
absent=""
for number in $(seq 500 600); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || { absent=":$number"; break; }
done
[ -n "$absent" ] || fail "no free display number"

runs=0
for display in unset unset "$absent" "$absent"; do
    runs=$((runs + 1))
    if [ "$display" = unset ]; then
        settings=(-u DISPLAY)
    else
        settings=("DISPLAY=$display")
    fi
    start=$(date +%s%N)
    status=0
    (cd "$work/game" && env "${settings[@]}" timeout 60 ./corvel 2>"$work/stderr.txt") || status=$?
    elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$status" -eq 1 ] || fail "run $runs (DISPLAY $display) ended with status $status"
    # The display is tried for under a second; the rest is start-up, which a loaded machine can stretch to
    # seconds. A program that waits for a display never ends here.
    [ "$elapsed_ms" -lt 10000 ] || fail "run $runs (DISPLAY $display) took $elapsed_ms ms"
    grep -q '^No display can be opened' "$work/stderr.txt" || fail "run $runs (DISPLAY $display) said nothing"
    [ "$(grep -c 'CAppBase::ThreadProc()' "$log")" -eq "$runs" ] || fail "run $runs logged no window failure"
    [ "$(grep -c ' ---------end of process ' "$log")" -eq "$runs" ] || fail "run $runs wrote no footer"
done
echo "PASS"
