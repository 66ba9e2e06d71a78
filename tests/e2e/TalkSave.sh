#!/usr/bin/env bash
# A talk state saved into a slot in the middle of the sample scene of demo/talk and loaded in a fresh run of
# the talk host: the first run takes the junction's second way and saves once the first message has typed out
# by itself; the second run loads the slot and draws the same picture (background, character, window, name
# and text), plays the music, and goes on from there along the saved way to the end. A slot that is not
# there ends a third run with status 1 and a log line.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
audio_probe="$5"
talkscript="$6"
demo="$7"
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/talk_common.sh"

slot="$work/slot01.sav"
start_x_server
make_talk_game
start_talk --junction 1 --save "$slot" 1

wait_for 60 character_in_place || fail "the character never stood in the middle ($(pixel 640 250))"
wait_for 60 window_shown || fail "the message window never showed"
wait_for 30 eval '[ "$(bright "$text_rect")" -gt 0 ]' || fail "the text never began"
saved() { grep -q "saved $slot" "$log" && [ -s "$slot" ]; }
wait_for 60 saved || fail "the slot was never saved"
wait_for 10 text_steady || fail "the text did not stand still"
points="100 100 100 460 640 250 640 400 520 400 $wx $wy"
picture() {
    local x y out=""
    set -- $points
    while [ $# -gt 0 ]; do out+="$(pixel "$1" "$2") "; shift 2; done
    echo "$out$(bright "$name_rect") $(bright "$text_rect")"
}
before=$(picture)
echo "saved picture: $before"
"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 30
[ "$game_status" -eq 0 ] || fail "the first run ended with status $game_status"

# The same picture, the text whole at once; the music restored, the voice not spoken again (only this run's
# sound is captured).
rm -f "$capture"
start_talk --load "$slot"
after=""
same_picture() { after=$(picture); [ "$after" = "$before" ]; }
wait_for 30 same_picture || fail "the loaded slot draws another picture: $after, saved $before"
wait_for 30 hears "$music_hz" || fail "the music was not restored ($heard)"
echo "music after the load: $heard"

# On from the slot along the way the saved game data holds, never the other: clicks close the first message and
# the second, whose end wipes the way's event picture in from the left. A click the loaded run did not take
# yet, or one that only completed a text still typing out, is followed by another; none comes once the wipe
# has begun (or, missed, has ended). The click's tool watches its point for two seconds, so the wipe is looked
# for meanwhile.
wiping_in() { [ "$(pixel 100 100)" = "${cg_colors[$1]}" ] && [ "$(pixel 1200 100)" = "$sky_color" ]; }
click_took_a_way() {
    local clicker way=""
    run_in_background clicker click
    took() {
        { wiping_in 0 || event_picture_shown 0; } && way=0 && return 0
        { wiping_in 1 || event_picture_shown 1; } && way=1
    }
    wait_for 10 took || true
    { wait_background_end "$clicker" 30 && [ "$ended_status" -eq 0 ]; } || fail "could not click"
    [ -n "$way" ] || return 1
    [ "$way" = 1 ] || fail "the loaded game took the other way"
}
wait_for 90 click_took_a_way || fail "the loaded game did not take the saved way ($(pixel 100 100))"
wait_for 30 event_picture_shown 1 || fail "the saved way's event picture did not show ($(pixel 100 100))"
click_through

start_game --load "$work/missing.sav"
wait_game_end 60
[ "$game_status" -eq 1 ] || fail "a missing slot ended the run with status $game_status"
grep -q "the slot $work/missing.sav cannot be loaded" "$log" || fail "a missing slot was not logged"
echo "PASS"
