#!/usr/bin/env bash
# Started by the script tool with two compiled talk scripts on the command line, each of which waits 3 s
# and ends by itself: both play in the script frame's talk scene, one after the other, and the program
# ends by itself with status 0 and the log's footer.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_game 'AppName CorvelTool' 'WindowTitle CorvelTool' 'DebugMode 0' 'FPS 60'
for name in one two; do
    printf 'start\nWait 3000\n' > "$work/$name.txt"
    "$talkscript" compile "$work/$name.txt" "$work/game/$name.bin" || fail "$name did not compile"
done

began=$(date +%s.%N)
start_game SCRIPT_TOOL_EXECUTE one.bin two.bin
wait_game_end 60
ended=$(date +%s.%N)
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
grep -q ' ---------end of process ' "$log" || fail "no footer in log.txt"
# Two waits of 3 s each, one after the other.
awk -v a="$began" -v b="$ended" 'BEGIN { exit !(b - a >= 6.0) }' ||
    fail "the program ended too early for both scripts to have played"
if grep -q 'one.bin\|two.bin' "$log"; then
    fail "a script was reported: $(grep 'one.bin\|two.bin' "$log")"
fi
echo "PASS"
