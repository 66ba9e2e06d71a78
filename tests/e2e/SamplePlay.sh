#!/usr/bin/env bash
# The sample game made by the demo-data maker, played as a person would in a fresh user data folder on its own
# X server with the sound going to SDL's disk driver: the window type chosen and confirmed, the logo's holds
# cut short, the title's new game and every section of the first chapter clicked through, up to where the
# story asks for the day change. Each stop is checked on a screenshot against the colours of the maker's
# manifest. Closing saves the settings: the next start begins at the logo, and the title's start button then
# opens the start menu. A failure keeps the screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demodata="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
# What an earlier failing run kept goes.
rm -rf "$artifacts"

start_x_server
make_demo_game 'AppName CorvelSample' 'WindowTitle CorvelSample' 'DebugMode 1'
title=CorvelSample
capture="$work/capture.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"

logged() { grep -aq "$1" "$log"; }
# The log's Japanese lines are Shift-JIS.
logged_text() { iconv -c -f CP932 -t UTF-8 "$log" | grep -q "$1"; }
window_size() { [ "$("$window_tool" size "$title")" = "$1" ]; }
# Waits up to $1 seconds for a screenshot named $2 to show the points after them.
wait_screen() {
    local seconds="$1" name="$2"
    shift 2
    wait_for "$seconds" screen_shows "$name" "$@"
}
# The last half second of the sound written is not silent.
sounding() {
    local rms hz
    read -r rms hz < <("$audio_probe" "$capture" 0.5) || return 1
    awk -v r="$rms" 'BEGIN { exit !(r > 100) }'
}
# Points are in the window's pixels; the pictures are laid out for 1280 x 720, the window after the selection
# is 1024 x 576 (a scale of 0.8). Each point lies in its cell's lower right, clear of the cell's label.
# The question: its plate at (0, 316) and its first message at (438, 316).
question_shown() { screen_shows confirmation '960 336 obj/a002_000.bmp 0' '654 298 obj/a003_000.bmp 0'; }
# The plate may show before the window takes answers: Yes is clicked again until the question is gone.
answer_yes() {
    ! shows 960 336 "$(cell_colour obj/a002_000.bmp 0)" && return 0
    click_at 460 328 >/dev/null 2>&1 || true
    return 1
}
# Clicks an empty corner (OK) until the title's name shows.
title_name='800 150 obj/d000_002.bmp 0'
title_shown() {
    screen_shows title "$title_name" && return 0
    click_at 100 100 >/dev/null 2>&1 || true
    return 1
}
# Clicks the upper middle of the window, clear of the message window's buttons, until the log shows the text.
clicked_until() {
    logged "$1" && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
message_window='800 552 sys/msgwin.bmp 0'

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear"
# The first start's window-type selection in the 800 x 600 window: its screen and the six type buttons.
wait_screen 60 selection '700 300 obj/a000_000.bmp 0' '471 379 obj/a001_000.bmp 1' ||
    fail "the window-type selection did not show: $mismatch"
window_size 800x600 || fail "the selection is not in the 800 x 600 window"
# Type 1 (1024 x 576), the second of the first row at (381, 345), is pushed; decide is at (358, 451).
click_at 431 365
wait_screen 10 type-pushed '471 379 obj/a001_000.bmp 13' || wait_screen 10 type-pushed '471 379 obj/a001_000.bmp 19' ||
    fail "the type button was not pushed: $mismatch"
click_at 408 471
wait_for 30 window_size 1024x576 || fail "the window did not become 1024 x 576"
# The question in the new window; Yes is at (522, 390), scaled.
wait_for 30 question_shown || fail "no confirmation in the new window: $mismatch"
wait_for 30 answer_yes || fail "the confirmation was not answered"
# The logo's strip, then its holds cut short with clicks (OK) until the title's name shows.
wait_screen 30 logo '500 360 obj/b000_001.bmp 0' || fail "the logo did not show: $mismatch"
wait_for 90 title_shown || fail "the title did not follow the logo: $mismatch"
# The title's music plays.
wait_for 30 sounding || fail "the title's music is silent"
# The main buttons: Start, the first at (256, 636), in its normal cell.
wait_screen 10 title-buttons '296 542 obj/d001_000.bmp 0' || fail "the title's buttons did not show: $mismatch"

# A first game: Start goes straight to the story's first chapter.
click_at 257 529
wait_for 60 logged 'c000_00.bin' || fail "the first section did not start"
wait_for 10 logged_text '■チャプター：0' || fail "chapter 0 was not selected"
logged 'MainStep:00' || fail "the step machine did not start at step 0"
# Section 0: the street and the message window, waiting for the click; the story's music plays.
wait_screen 30 section0 '880 240 bg/bg_010_000_000_000_000.bmp 0' "$message_window" ||
    fail "the first section's street and message window did not show: $mismatch"
wait_for 30 sounding || fail "the story's music is silent"
sleep 1
logged 'c000_01.bin' && fail "the first section did not wait for its messages"
wait_for 90 clicked_until 'c000_01.bin' || fail "the second section did not follow"
# Section 1: Rio in the middle of the street.
wait_screen 30 section1 '880 240 bg/bg_010_000_000_000_000.bmp 0' '560 320 chara/rio_000.bmp 0' \
    "$message_window" || fail "the second section's character did not show: $mismatch"
wait_for 90 clicked_until 'c000_02.bin' || fail "the third section did not follow"
# Section 2: faded to her room, Rio again.
wait_screen 30 section2 '880 240 bg/bg_011_000_000_000_000.bmp 0' '560 320 chara/rio_000.bmp 0' \
    "$message_window" || fail "the third section's room did not show: $mismatch"
wait_for 90 clicked_until 'SEN_TALK:01' || fail "the chapter's end did not reach the step machine"
wait_for 30 logged 'MainStep:01' || fail "the step machine did not go on to the first day"
wait_for 30 logged_text '日数経過' || fail "the story did not ask for the day change"
game_running || fail "the program ended"

# Closing writes the settings.
settings="$work/data/Corvel/save/cfg.sav"
cp "$settings" "$work/cfg-before.sav" 2>/dev/null || true
"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
[ -f "$settings" ] || fail "no settings were saved"
cmp -s "$settings" "$work/cfg-before.sav" && fail "closing did not save the settings"

# The next start keeps the window type, begins at the logo, and the title's Start opens the start menu: the
# story has been seen.
start_game
wait_for 60 header_written 2 || fail "no second run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear again"
wait_screen 60 second-logo '500 360 obj/b000_001.bmp 0' || fail "the second start did not begin at the logo: $mismatch"
window_size 1024x576 || fail "the second start did not keep the window type"
wait_for 90 title_shown || fail "the title did not follow the logo again: $mismatch"
click_at 257 529
# The start menu's first button slides out to (256, 509), in its normal cell.
wait_screen 30 start-menu '285 442 obj/d001_002.bmp 0' || fail "the start menu did not open: $mismatch"
game_running || fail "the start button ended the program"
"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 2 Return || true
wait_game_end 60
echo "PASS"
