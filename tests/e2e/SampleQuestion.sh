#!/usr/bin/env bash
# The sample game's first interrogation, as a person reaches it: a first game played through chapter 0 and the
# day change (as SampleDayChange does) into the first day's chapter, its choice answered with the left way,
# whose chapter 10 leaves the story at the interrogation. Its rank chart and header are checked on a screenshot
# against the colours of the maker's manifest; Kelune's first panel, found on a screenshot by its colour since
# the panels float and wobble, is clicked, and its chapter 1000 plays to its end. A failure keeps the
# screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelQuestion

demo_play_to_interrogation
demo_ask_kelune_first_panel
game_running || fail "the program ended"
demo_close 1
echo "PASS"
