#!/usr/bin/env bash
# A new game from the title in a fresh game folder on its own X server: the first chapter's three sections, one
# message each, play one after another as the player clicks, and at the chapter's end the story's step machine
# takes over for the first day; with DebugMode set its steps are traced in log.txt.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_tool_game 'AppName CorvelStory' 'WindowTitle CorvelStory' 'DebugMode 1'
title=CorvelStory
# The chapter table is read from the newest pack folder present (the test pictures bring the first pack's).
for folder in cfg sys_1/cfg sys_2/cfg; do
    [ "$folder" = cfg ] || [ -d "$work/game/${folder%/cfg}" ] || continue
    mkdir -p "$work/game/$folder"
    printf '#chapter 0 first\r\ns0a.bin 0\r\ns0b.bin 0\r\ns0c.bin 0\r\n##\r\n' >"$work/game/$folder/chapter_file.ini"
done
for section in a b c; do
    printf 'start\nShowMsgWindow\nShowMsg "" "section %s"\n' "$section" >"$work/s0$section.txt"
    "$talkscript" compile "$work/s0$section.txt" "$work/game/s0$section.bin" || fail "section $section did not compile"
done
logged() { grep -aq "$1" "$log"; }
# Clicks the middle of the window until the log shows the text.
clicked_until() {
    logged "$1" && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear"
# The first start's window-type selection: type 1 (1024 x 576), decided and confirmed; then the logo.
wait_for 60 shows 20 20 304050 || fail "the window-type selection did not show ($pixel)"
click_at 431 365
wait_for 10 shows 431 380 c07038 || wait_for 10 shows 431 380 e0a058 || fail "the type button was not pushed ($pixel)"
click_at 408 471
wait_for 30 shows 700 280 283048 || fail "no confirmation in the new window ($pixel)"
wait_for 30 answer_yes || fail "the logo did not follow ($pixel)"
wait_for 90 title_shown || fail "the title did not show ($pixel)"

# Start, the first main button at (256, 636) scaled by 0.8: a first game goes straight to the story.
click_at 257 529
wait_for 60 logged 's0a.bin' || fail "the first section did not start"
# The message window's picture (40, 500, 1200 x 200) at the window's scale of 0.8 waits for the click.
wait_for 30 shows 400 450 283c78 || fail "the first section's message window did not show ($pixel)"
logged 's0b.bin' && fail "the first section did not wait for its message"
wait_for 90 clicked_until 's0b.bin' || fail "the second section did not follow"
wait_for 90 clicked_until 's0c.bin' || fail "the third section did not follow"
wait_for 90 clicked_until 'SEN_TALK:01' || fail "the chapter's end did not reach the step machine"
wait_for 30 logged 'MainStep:01' || fail "the step machine did not go on to the first day"
game_running || fail "the program ended"

"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
