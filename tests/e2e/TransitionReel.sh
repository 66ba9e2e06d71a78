#!/usr/bin/env bash
# The demo's scene scripts change between the two test pictures through their reel of transitions: the
# middle of the window shows the first picture, then the second, then the first again, and no transition
# fails on the way.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

# The colour at (x, y) of an 800 x 600 32-bit bottom-up BMP, as RRGGBB.
bmp_pixel() {
    local offset=$(( 54 + ((599 - $3) * 800 + $2) * 4 ))
    od -An -tx1 -j "$offset" -N3 "$1" | awk '{ print $3 $2 $1 }'
}

start_x_server
title=CorvelReel
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0'
# Both pictures are opaque in the middle, so the window shows their colours exactly there.
first=$(bmp_pixel "$work/game/testpicture.bmp" 400 300)
second=$(bmp_pixel "$work/game/testpicture2.bmp" 400 300)
[ "$first" != "$second" ] || fail "the two pictures are alike in the middle"

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 shows 400 300 "$first" || fail "the window never showed the first picture ($pixel, not $first)"
wait_for 60 shows 400 300 "$second" || fail "the window never changed to the second picture ($pixel, not $second)"
wait_for 60 shows 400 300 "$first" || fail "the window never changed back to the first picture ($pixel, not $first)"
if grep -q 'CTransiter3D' "$log"; then
    fail "a transition failed"
fi

"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
