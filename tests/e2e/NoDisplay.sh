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

# True once the log holds $1 run headers, or once the program has ended.
header_or_end() {
    local headers
    headers=$(grep -c '^### --------------' "$log" 2>/dev/null) || true
    [ "${headers:-0}" -ge "$1" ] || ! game_running
}

game_with_settings() { cd "$work/game" && exec env "${settings[@]}" ./corvel 2>"$work/stderr.txt"; }
runs=0
for display in unset unset "$absent" "$absent"; do
    runs=$((runs + 1))
    if [ "$display" = unset ]; then
        settings=(-u DISPLAY)
    else
        settings=("DISPLAY=$display")
    fi
    run_in_background game_pid game_with_settings
    # Start-up up to the log's header can take seconds on a loaded machine; from the header on, the program
    # only tries the display (under a second) and ends. A program that waits for a display never ends here.
    wait_for 60 header_or_end "$runs" || fail "run $runs (DISPLAY $display) wrote no header"
    header_seen=$(date +%s%N)
    wait_game_end 60
    elapsed_ms=$(( ($(date +%s%N) - header_seen) / 1000000 ))
    [ "$game_status" -eq 1 ] || fail "run $runs (DISPLAY $display) ended with status $game_status"
    [ "$elapsed_ms" -lt 5000 ] || fail "run $runs (DISPLAY $display) took $elapsed_ms ms after its header"
    grep -q '^No display can be opened' "$work/stderr.txt" || fail "run $runs (DISPLAY $display) said nothing"
    [ "$(grep -c 'CAppBase::ThreadProc()' "$log")" -eq "$runs" ] || fail "run $runs logged no window failure"
    [ "$(grep -c ' ---------end of process ' "$log")" -eq "$runs" ] || fail "run $runs wrote no footer"
done
echo "PASS"
