#!/usr/bin/env bash
# A screen's controls clicked with real pointer events (xdotool): a toggle button shows its pushed cells, the
# quit button opens the yes/no window over a veil, No closes it, and Yes ends the program.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"
command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"

title=CorvelControls
# The middles of the toggle and the quit button (160 x 48 at (100, 120) and (100, 320)), of Yes and No (108 x
# 40 at (522, 390) and (650, 390)), and a point on nothing.
toggle="180 144"
quit="180 344"
yes="576 410"
no="704 410"
away="1100 650"
# The test sheet's cells: normal, pointer over, pushed, pushed with pointer over; the background.
normal=3050a0
over=50a0f0
pushed=e07020
pushed_over=f0d040
background=102030
# Yes and No in their normal cells; Yes under the pointer.
yes_normal=30a050
no_normal=a03030
yes_over=60d080

start_x_server
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0' 'FPS 60'
start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 "$window_tool" focus "$title" || fail "the window never took the focus"

point_at $away
wait_for 60 shows $toggle "$normal" || fail "the toggle never slid in to its normal cell ($pixel, not $normal)"
point_at $toggle
wait_for 30 shows $toggle "$over" || fail "the toggle never showed its pointer-over cell ($pixel, not $over)"
click_at $toggle
wait_for 30 shows $toggle "$pushed_over" || fail "the clicked toggle never showed its pushed cell ($pixel)"

click_at $quit
wait_for 30 shows $no "$no_normal" || fail "the quit button never opened the yes/no window ($pixel)"
# The veil dims what lies under the window.
wait_for 10 bash -c "[ \"\$('$window_tool' pixel '$title' $toggle)\" != '$pushed_over' ]" ||
    fail "no veil over the screen"
# The window may show before it takes clicks: No is clicked again while it is open.
no_closed() {
    shows $no "$background" && return 0
    click_at $no >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 no_closed || fail "No never closed the window ($pixel)"
shows $toggle "$pushed" || fail "the toggle lost its pushed cell ($pixel, not $pushed)"
shows $quit "$normal" || fail "No left the quit button pushed ($pixel, not $normal)"

reopened() {
    shows $yes "$yes_normal" && return 0
    click_at $quit >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 reopened || fail "the yes/no window did not open again ($pixel)"
point_at $yes
wait_for 30 shows $yes "$yes_over" || fail "Yes never showed its pointer-over cell ($pixel, not $yes_over)"
left() {
    game_running || return 0
    click_at $yes >/dev/null 2>&1 || true
    sleep 1
    ! game_running
}
wait_for 60 left || fail "Yes did not end the program"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
