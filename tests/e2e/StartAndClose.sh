#!/usr/bin/env bash
# Starts the real program in a fresh game folder on its own X server: the log gets its run header, the window
# shows the game's picture, a second copy ends at once without a window, and closing the window ends the program
# with the log's footer.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

start_x_server
make_game 'AppName CorvelEndToEnd' 'WindowTitle CorvelEndToEnd' 'DebugMode 0'
start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count CorvelEndToEnd 1 || fail "the window did not appear"
# The middle of the 800 x 600 window is covered by the picture, never the black of a cleared frame.
drawn() { pixel=$("$window_tool" pixel CorvelEndToEnd 400 300) && [ "$pixel" != "000000" ]; }
wait_for 60 drawn || fail "the window shows no picture"

# A second copy of the same program ends by itself, without a window.
start=$(date +%s)
(cd "$work/game" && timeout 20 ./corvel) || fail "the second copy did not end cleanly"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "the second copy took too long"
window_count CorvelEndToEnd 1 || fail "the second copy opened a window"

"$window_tool" close CorvelEndToEnd || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
grep -q ' ---------end of process ' "$log" || fail "no footer in log.txt"
echo "PASS"
