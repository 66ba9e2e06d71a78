#!/usr/bin/env bash
# A close sent the moment the window exists, while the program is still starting, asks the close question and,
# answered yes, ends it in order as a later close would, every time.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_tool_game 'AppName CorvelEarlyClose' 'WindowTitle CorvelEarlyClose' 'DebugMode 0'
for run in 1 2 3 4 5 6; do
    # The closer watches before the program starts, so it sees the window as soon as it exists.
    run_in_background closer "$window_tool" close-soon CorvelEarlyClose 180
    start_tool_game
    { wait_background_end "$closer" 200 && [ "$ended_status" -eq 0 ]; } || fail "run $run: no window to close"
    answer_close_question "$run" Return
    wait_game_end 60
    [ "$game_status" -eq 0 ] || fail "run $run ended with status $game_status"
    [ "$(grep -c ' ---------end of process ' "$log")" -eq "$run" ] || fail "run $run wrote no footer"
done
echo "PASS"
