#!/usr/bin/env bash
# A window title of some megabytes in init.ini: the window still opens, under the title cut to its first 255
# bytes, and closes as usual.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
title="CorvelLongTitle$(head -c $((4 << 20)) /dev/zero | tr '\0' 't')"
shown="${title:0:255}"
make_tool_game 'AppName CorvelLongTitle' "WindowTitle $title" 'DebugMode 0'
start_tool_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$shown" 1 || fail "the window did not appear"
"$window_tool" close "$shown" || fail "could not close the window"
answer_close_question 1 Return
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
