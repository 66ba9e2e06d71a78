#!/usr/bin/env bash
# The flickering room background under the system screens' menu bar, read back from the window: the room
# fades in over its base, the lamp's lit picture changes from frame to frame by the light patterns, the bar's
# quit button lights under the pointer and asks, and a Yes leaves.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"
command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"

title=CorvelRoom
# Inside the room, on the frame's border, the quit button's middle (120 x 48 at (961, 637)), Yes, and nothing.
room="640 300"
border="5 5"
quit="1021 661"
yes="576 410"
away="640 100"
# The room's base and frame; the quit button's normal and pointer-over cells (column 7 adds 0x38 to blue).
base=101018
frame=402818
quit_normal=306080
quit_over=50a0a8
yes_normal=30a050

start_x_server
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0' 'FPS 60'
# A lamp that dims and brightens over and over, so that every look finds it somewhere else.
printf '#p 0\r\nlight 20 0\r\nlight 20 255\r\n##\r\n' > "$work/game/cfg/light_info.ini"
start_game room
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 "$window_tool" focus "$title" || fail "the window never took the focus"

point_at $away
wait_for 30 shows $border "$frame" || fail "the frame is not drawn on top ($pixel, not $frame)"
wait_for 60 bash -c "[ \"\$('$window_tool' pixel '$title' $room)\" != '$base' ]" ||
    fail "the room never faded in over its base"
# Past the half-second fade-in, only the lamp changes the room: several different pictures one after another.
sleep 1
declare -A seen=()
lamp_changed() {
    seen[$("$window_tool" pixel "$title" $room)]=1
    [ "${#seen[@]}" -ge 3 ]
}
wait_for 60 lamp_changed || fail "the lamp did not change (${!seen[*]})"

wait_for 30 shows $quit "$quit_normal" || fail "the bar's quit button is not there ($pixel, not $quit_normal)"
point_at $quit
wait_for 30 shows $quit "$quit_over" || fail "the quit button never lit under the pointer ($pixel)"
# On a loaded machine a button or window may show before it takes clicks, so each button is pressed again until
# what it does is seen.
asked() {
    shows $yes "$yes_normal" && return 0
    click_at $quit >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 asked || fail "the quit button did not ask ($pixel)"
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
