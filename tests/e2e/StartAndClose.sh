#!/usr/bin/env bash
# Started by the script tool on the demo's talk sample in a fresh game folder on its own X server: the log gets
# its run header, the window shows the sample's first message, a second copy ends at once without a window, and
# closing the window asks the close question; answered yes, the program ends with status 0, every thread
# joined (the log's footer is written after them) and the settings saved.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_tool_game 'AppName CorvelEndToEnd' 'WindowTitle CorvelEndToEnd' 'DebugMode 0'
start_tool_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count CorvelEndToEnd 1 || fail "the window did not appear"
# A first start takes the 800 x 600 window type, and the talk's layout of 1280 wide is drawn at 800 wide: the
# message window's picture (40, 500, 1200 x 200) lies at (25, 312, 750 x 125). Its far right shows only when the
# frame is drawn at the window's own size, not a larger one squeezed into it. The first message types out on it.
window_color=283c78
pixel=""
shown() {
    pixel=$("$window_tool" pixel CorvelEndToEnd 400 400) && [ "$pixel" = "$window_color" ] &&
        pixel=$("$window_tool" pixel CorvelEndToEnd 760 400) && [ "$pixel" = "$window_color" ]
}
wait_for 60 shown || fail "the message window never showed where the settings put it ($pixel)"
some_text() { [ "$("$window_tool" bright CorvelEndToEnd 40 330 720 80)" -gt 0 ]; }
wait_for 30 some_text || fail "the first message never showed"

# A second copy of the same program ends by itself, without a window.
start=$(date +%s)
(cd "$work/game" && timeout 20 ./corvel) || fail "the second copy did not end cleanly"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "the second copy took too long"
window_count CorvelEndToEnd 1 || fail "the second copy opened a window"

"$window_tool" close CorvelEndToEnd || fail "could not close the window"
if answer_close_question 1 Escape; then
    sleep 1
    game_running || fail "answered no, the program ended"
    "$window_tool" close CorvelEndToEnd || fail "could not close the window again"
    answer_close_question 2 Return
else
    echo "no close box on this desktop: the question went to standard error"
fi
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
grep -q ' ---------end of process ' "$log" || fail "no footer in log.txt"
[ -s "$work/data/Corvel/save/cfg.sav" ] || fail "no cfg.sav in the save folder"
[ -s "$work/data/Corvel/save/read.sav" ] || fail "no read.sav in the save folder"
echo "PASS"
