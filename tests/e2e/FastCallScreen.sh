#!/usr/bin/env bash
# The demo's first screen fast-calls the note, a script screen as it is, over itself: the note's picture shows
# alone while the first screen waits beneath it; the note's return brings the first screen back as it was,
# going on from where it waited (it places the note's miniature, and its reel moves on to the second screen).
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

# The colour at (x, y) of a 32-bit bottom-up BMP of the picture tool, as RRGGBB.
picture_pixel() {
    local width height
    width=$(od -An -tu4 -j18 -N4 "$1" | tr -d ' ')
    height=$(od -An -tu4 -j22 -N4 "$1" | tr -d ' ')
    od -An -tx1 -j$(( 54 + ((height - 1 - $3) * width + $2) * 4 )) -N3 "$1" | awk '{ print $3 $2 $1 }'
}
# The OK key (Enter), held for a few frames so that the program's next frame sees it down.
press_ok() {
    xdotool keydown Return
    sleep 0.15
    xdotool keyup Return
}

command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"
start_x_server
title=CorvelNote
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0'
# Points (demo/scene/lib/note.txt, demo/scene/note.txt): the middle of the note button, a point of the note's
# upper left quarter, one of the miniature's, and one clear of every picture but the screens' own.
button="120 434"
in_note="320 260"
in_miniature="230 423"
aside="620 300"
over=50a0f0
first=$(picture_pixel "$work/game/testpicture.bmp" 320 260)
first_aside=$(picture_pixel "$work/game/testpicture.bmp" 620 300)
first_by_button=$(picture_pixel "$work/game/testpicture.bmp" 230 423)
second=$(picture_pixel "$work/game/testpicture2.bmp" 320 260)
note=$(picture_pixel "$work/game/testlayer.bmp" 80 45)
miniature=$(picture_pixel "$work/game/obj/small/testlayer.bmp" 20 11)
[ "$first" != "$note" ] && [ "$first_by_button" != "$miniature" ] && [ "$first" != "$second" ] ||
    fail "the pictures are alike where the test looks"

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window never appeared"
wait_for 30 "$window_tool" focus "$title" || fail "could not focus the window"

# Before: the first screen, held by the pointer on the note button, its picture whole and nothing beside the
# button yet. The reel may change screens meanwhile, so the pointer goes back onto the button until the first
# screen stands still under it.
first_screen_held() {
    "$window_tool" move "$title" $button >/dev/null && shows $button "$over" && shows $in_note "$first" &&
        shows $aside "$first_aside" && shows $in_miniature "$first_by_button"
}
wait_for 60 first_screen_held || fail "the first screen never stood under the pointer on its note button ($pixel)"

# During: the note alone; the first screen's picture and buttons are not drawn beneath it, and it stays. Both
# screens take no key while a transition runs, so a key that came too early is pressed again.
call_note() {
    shows $in_note "$note" && return 0
    first_screen_held && press_ok
    sleep 0.5
    return 1
}
wait_for 30 call_note || fail "the note never showed ($pixel, not $note)"
wait_for 10 shows $aside 000000 || fail "the first screen's picture shows beside the note ($pixel)"
shows $button 000000 || fail "the first screen's note button shows through the note ($pixel)"
sleep 1
shows $in_note "$note" || fail "the note left by itself ($pixel)"

# After: the first screen as it was, going on from where it waited: the miniature comes beside its button.
return_from_note() {
    shows $in_note "$first" && return 0
    shows $in_note "$note" && press_ok
    sleep 0.5
    return 1
}
wait_for 30 return_from_note || fail "the first screen never came back ($pixel, not $first)"
wait_for 10 shows $in_miniature "$miniature" ||
    fail "the first screen did not go on from where it waited: no miniature by the button ($pixel)"
shows $aside "$first_aside" || fail "the first screen's picture did not come back whole ($pixel)"
wait_for 10 shows $button "$over" || fail "the note button did not come back under the pointer ($pixel)"
# Its reel goes on once the pointer leaves the button.
"$window_tool" move "$title" $aside >/dev/null
wait_for 60 shows $in_note "$second" || fail "the first screen's reel did not go on to the second ($pixel)"

"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
