#!/usr/bin/env bash
# Starts the real program in a fresh game folder on its own X server: the log gets its run header, the window
# shows the game's picture, a second copy ends at once without a window, and closing the window ends the program
# with the log's footer.
set -euo pipefail
corvel="$1"
window_tool="$2"
picture_tool="$3"

work=$(mktemp -d)
log="$work/data/Corvel/log.txt"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$log" ] && cat "$log" >&2
    [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt" >&2
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds="$1"; shift
    for _ in $(seq $((seconds * 10))); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# A private X server, so the test neither needs nor disturbs a desktop.
for number in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    break
done
[ -n "$xvfb_pid" ] || fail "no free X display"
# The tool answers 2 while the server cannot be reached yet.
server_up() { "$window_tool" count "" >/dev/null 2>&1; [ $? -ne 2 ]; }
wait_for 10 server_up || fail "the X server did not start"
unset SDL_VIDEODRIVER

mkdir -p "$work/game/cfg" "$work/data"
printf 'AppName CorvelEndToEnd\nWindowTitle CorvelEndToEnd\nDebugMode 0\n' > "$work/game/cfg/init.ini"
cp "$corvel" "$work/game/corvel"
"$picture_tool" "$work/game"
export XDG_DATA_HOME="$work/data"

(cd "$work/game" && exec ./corvel 2>"$work/stderr.txt") &
game_pid=$!

# Under a fully loaded machine start-up may be slow, but a program that has ended will never write.
header_written() {
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended before writing its log"
    grep -q '^### --------------' "$log" 2>/dev/null
}
wait_for 60 header_written || fail "no run header in log.txt"
window_count() { [ "$("$window_tool" count CorvelEndToEnd)" = "$1" ]; }
wait_for 60 window_count 1 || fail "the window did not appear"
# The middle of the 800 x 600 window is covered by the picture, never the black of a cleared frame.
drawn() { pixel=$("$window_tool" pixel CorvelEndToEnd 400 300) && [ "$pixel" != "000000" ]; }
wait_for 60 drawn || fail "the window shows no picture"

# A second copy of the same program ends by itself, without a window.
start=$(date +%s)
(cd "$work/game" && timeout 20 ./corvel) || fail "the second copy did not end cleanly"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "the second copy took too long"
window_count 1 || fail "the second copy opened a window"

"$window_tool" close CorvelEndToEnd || fail "could not close the window"
status=0
wait_for 60 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the program did not end after its window was closed"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q ' ---------end of process ' "$log" || fail "no footer in log.txt"
echo "PASS"
