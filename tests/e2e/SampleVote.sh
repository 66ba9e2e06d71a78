#!/usr/bin/env bash
# The sample game's first vote: a slot written by our save tool at the story's forecast step is loaded from the
# title's load screen, the forecast is answered with the heroine the vote elects (Tovala), the vote screen
# opens, its introduction and announcement are clicked through and the running vote shows its clock plate,
# skip button and three columns; the skip button ends it and the chapter of a right forecast (4000) plays.
# Screens are checked against the colours of the maker's manifest. A failure keeps the screenshots and
# log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
story_save="$5"
artifacts="$6"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelVote

demo_open_forecast
# The second answer stores Tovala, whom the first vote elects.
demo_answer_forecast_second

# Clicks in the middle of the screen (OK) cut the introduction's wait and the announcement short until the
# running vote shows: the clock plate at (963, 5), the skip button at (1139, 25) and each column's background
# at (40, 94), (440, 94), (840, 94), each in its lower right (the window is 1280 x 720 scaled by 0.8).
vote_running() {
    screen_shows vote '905 57 obj/o007_000.bmp 0' '1000 48 obj/o001_000.bmp 0' '348 432 obj/o010_000.bmp 0' \
        '668 432 obj/o010_000.bmp 0' '988 432 obj/o010_000.bmp 0' && return 0
    click_at 512 300 >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 90 vote_running || fail "the running vote did not show: $mismatch"
game_running || fail "the program ended during the vote"

# The skip button ends the vote: a right forecast plays chapter 4000.
logged_text '■チャプター：4000' && fail "the chapter started before the vote ended"
click_at 1000 48
wait_for 30 logged_text '■チャプター：4000' || fail "the skip button did not end the vote with chapter 4000"
wait_for 30 logged 'c4000_00.bin' || fail "chapter 4000's section did not start"
wait_screen 30 chapter4000 '880 240 bg/bg_013_000_000_000_000.bmp 0' "$demo_message_window" ||
    fail "chapter 4000 did not show: $mismatch"
game_running || fail "the program ended"

demo_close 1
echo "PASS"
