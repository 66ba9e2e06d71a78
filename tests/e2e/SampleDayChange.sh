#!/usr/bin/env bash
# The sample game's day change after chapter 0, as a person sees it: the first game played through chapter 0
# (as SamplePlay does), then, without a click, the day change over the bulb-lit room: the pictures laid over it
# once faded in, the first day's picture landed at its place after its drop, and the story going on by itself
# at the first day's chapter in the room. Screens are checked against the colours of the maker's manifest. A
# failure keeps the screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelDayChange

demo_first_start_to_title
demo_play_chapter0

# Layout points scaled by 0.8, each in its picture's lower right: the picture above the day at (350, 152), the
# one below it at (859, 689), the day's picture landed at (432, 264).
upper='728 192 obj/p001_000.bmp 0'
lower='992 572 obj/p003_000.bmp 0'
day='664 352 obj/p002_000.bmp 0'
wait_screen 30 day-change "$upper" "$lower" "$day" || fail "the day change did not show the first day: $mismatch"
# After its wait the scene hands the story the first day's chapter and a new SubStep (the screenshot above may
# come after that wait on a loaded machine, so the order is left to the scene's own tests).
wait_for 30 logged_text '■チャプター：1' || fail "the day change did not select the first day's chapter"
wait_for 30 logged 'c001_00.bin' || fail "the first day's first section did not start"
logged 'SubStep:003' || fail "the day change did not hand the story SubStep 3"
wait_screen 30 first-day '880 240 bg/bg_011_000_000_000_000.bmp 0' "$demo_message_window" ||
    fail "the first day's room and message window did not show: $mismatch"
game_running || fail "the program ended"
demo_close 1
echo "PASS"
