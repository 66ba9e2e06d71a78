#!/usr/bin/env bash
# Letters typed into the window show in the test scene's entry box at the top right, and Backspace takes them
# out again. The keys are real X key presses (xdotool), as a keyboard sends them.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"

title=CorvelTyping
# The box's strip, which the program puts at (420, 24), 360 by 32, in this colour.
strip_x=420
strip_y=24
strip_color=101018

start_x_server
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0'
start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 "$window_tool" focus "$title" || fail "the window never took the focus"

pixel=""
strip_shown() { pixel=$("$window_tool" pixel "$title" "$((strip_x + 350))" "$((strip_y + 2))") && [ "$pixel" = "$strip_color" ]; }
wait_for 60 strip_shown || fail "the entry strip never showed ($pixel, not $strip_color)"

bright=""
bright_pixels() { bright=$("$window_tool" bright "$title" "$strip_x" "$strip_y" 360 32); }
bright_at_least() { bright_pixels && [ "$bright" -ge "$1" ]; }
bright_none() { bright_pixels && [ "$bright" -eq 0 ]; }
wait_for 10 bright_none || fail "the empty box already shows bright pixels ($bright)"

xdotool type --delay 100 "abc"
wait_for 30 bright_at_least 40 || fail "the typed letters never showed in the box ($bright bright pixels)"
typed="$bright"

xdotool key --delay 100 BackSpace
wait_for 30 bash -c "n=\$('$window_tool' bright '$title' $strip_x $strip_y 360 32) && [ \"\$n\" -gt 0 ] && [ \"\$n\" -lt $typed ]" ||
    fail "Backspace did not take the last letter out"
xdotool key --delay 100 BackSpace BackSpace
wait_for 30 bright_none || fail "the box still shows text after three Backspaces ($bright bright pixels)"

"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
