#!/usr/bin/env bash
# A signal to end the program closes it as its close box would, through the close question: answered yes, the
# run ends in order with status 0 and the log's footer, whether the signal comes once the picture shows or while
# the program is still starting.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_tool_game 'AppName CorvelSignals' 'WindowTitle CorvelSignals' 'DebugMode 0'

start_tool_game
wait_for 60 header_written || fail "no run header in log.txt"
drawn() { pixel=$("$window_tool" pixel CorvelSignals 400 300) && [ "$pixel" != "000000" ]; }
wait_for 60 drawn || fail "the window shows no picture"
kill -TERM "$game_pid"
answer_close_question 1 Return
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "after SIGTERM the program ended with status $game_status"
[ "$(grep -c ' ---------end of process ' "$log")" -eq 1 ] || fail "no footer in log.txt after SIGTERM"

start_tool_game
wait_for 60 header_written 2 || fail "no second run header in log.txt"
kill -HUP "$game_pid"
answer_close_question 2 Return
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "after SIGHUP in start-up the program ended with status $game_status"
[ "$(grep -c ' ---------end of process ' "$log")" -eq 2 ] || fail "no footer in log.txt after SIGHUP"
echo "PASS"
