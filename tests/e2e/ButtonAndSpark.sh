#!/usr/bin/env bash
# The test button over the test pictures follows the pointer: its normal cell, its pointer-over cell when the
# pointer moves onto it, a spark where a click lands, its pushed cells after the click, and back again after
# a second click.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

title=CorvelButton
# The middle of the button, which the program puts at (40, 40), and a point far from it.
bx=120
by=64
away_x=700
away_y=550
# The cell colours the picture tool writes: normal, pointer over, pushed, pushed with pointer over.
normal=3050a0
over=50a0f0
pushed=e07020
pushed_over=f0d040

start_x_server
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0'
start_game
wait_for 60 header_written || fail "no run header in log.txt"
# Without a window manager only an explicit focus makes the window active, and an inactive window hears no
# mouse.
wait_for 60 "$window_tool" focus "$title" || fail "the window never took the focus"


"$window_tool" move "$title" "$away_x" "$away_y" || fail "could not move the pointer"
wait_for 60 shows "$bx" "$by" "$normal" || fail "the button never showed its normal cell ($pixel, not $normal)"
"$window_tool" move "$title" "$bx" "$by"
wait_for 30 shows "$bx" "$by" "$over" || fail "the button never showed its pointer-over cell ($pixel, not $over)"

# The spark lasts half a second: the tool watches the point right after its click. Lit by the spark, it shows
# none of the cells' own colours.
seen=$("$window_tool" click "$title" "$bx" "$by") || fail "could not click"
printf '%s\n' "$seen" | grep -qvE "^($normal|$over|$pushed|$pushed_over)\$" ||
    fail "no spark lit where the click landed (seen: $(echo $seen))"
wait_for 30 shows "$bx" "$by" "$pushed_over" || fail "the clicked button never showed its pushed cell under the pointer ($pixel)"
"$window_tool" move "$title" "$away_x" "$away_y"
wait_for 30 shows "$bx" "$by" "$pushed" || fail "the pushed button never showed its pushed cell ($pixel, not $pushed)"

"$window_tool" click "$title" "$bx" "$by" >/dev/null
wait_for 30 shows "$bx" "$by" "$over" || fail "a second click never released the button ($pixel, not $over)"

"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
