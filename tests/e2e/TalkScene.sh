#!/usr/bin/env bash
# The talk host plays the sample scene of demo/talk with the junction value given: the background after the
# update command's fade, the character slid in to its place, the music alone in the captured sound, the
# message window where the settings put it with the speaker's name and the text typing out and spoken, a click
# completing the text and the next bringing the next message, the shake swaying the character, the event
# picture of the junction's way wiped in from the left by the rule picture, and status 0 once the script has
# run out.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
audio_probe="$5"
talkscript="$6"
demo="$7"
way="$8"
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/talk_common.sh"

start_x_server
make_talk_game
start_talk --junction "$way"

wait_for 30 background_shown || fail "the background never showed ($(pixel 100 100))"
wait_for 30 character_in_place || fail "the character never stood in the middle ($(pixel 640 250))"
# The music plays alone until the first message; if the voice came first, the music is alone after it.
wait_for 30 hears "$music_hz" || fail "the music was never heard ($heard)"
echo "music: $heard"

wait_for 60 window_shown || fail "the message window never showed where the settings put it ($(pixel "$wx" "$wy"))"
wait_for 30 eval '[ "$(bright "$name_rect")" -gt 0 ]' || fail "the speaker's name never showed"
wait_for 30 eval '[ "$(bright "$text_rect")" -gt 0 ]' || fail "the text never began"
early=$(bright "$text_rect")
later=$early
typing() { later=$(bright "$text_rect"); [ "$later" -gt "$early" ]; }
wait_for 10 typing || fail "the text was not typing out ($early, then $later bright pixels)"
wait_for 10 was_heard "$voice_hz" || fail "the voice was not heard ($heard)"
echo "voice: $heard"

# Typed at the slowest speed the first message needs about eight seconds; the click completes it at once.
click
wait_for 30 text_steady || fail "the click did not complete the text"
[ "$whole" -gt "$later" ] || fail "the completed text is no longer than the typing one ($whole, $later)"
first=$whole
click
next_started() { local n; n=$(bright "$text_rect"); [ "$n" -gt 0 ] && [ "$n" -lt "$first" ]; }
wait_for 30 next_started || fail "the next message never came"

# The second message is spoken during a side-to-side shake: the body's left edge sways off its place.
swayed() { [ "$(pixel 545 400)" = "$sky_color" ]; }
wait_for 20 swayed || fail "the shake never moved the character"
wait_for 60 text_steady || fail "the text never stood still"

# The click closes the message and the rule picture wipes the event picture in from the left: for a while its
# left side is there and the old sky still on the right. The click's tool watches its point for two seconds,
# most of the wipe, so the wipe is looked for meanwhile. A text that only stood still for a moment while still
# typing out is completed by the click instead: then the next click closes it.
wiping() { [ "$(pixel 100 100)" = "${cg_colors[$way]}" ] && [ "$(pixel 1200 100)" = "$sky_color" ]; }
click_wipes() {
    local clicker seen=0
    run_in_background clicker click
    wait_for 10 wiping || seen=1
    { wait_background_end "$clicker" 30 && [ "$ended_status" -eq 0 ]; } || fail "could not click"
    return $seen
}
wait_for 60 click_wipes || fail "the event picture did not wipe in from the left"
wait_for 30 event_picture_shown "$way" || fail "the event picture of way $way never showed ($(pixel 100 100))"
click_through
echo "PASS"
