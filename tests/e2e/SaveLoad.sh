#!/usr/bin/env bash
# The save and load screens from the story: a new game's first section is saved into slot 1 from the message
# window's Save button, the slot shows its thumbnail and date, a comment is typed into it, the story goes on to
# the next section, and loading slot 1 from the Load button brings the first section back.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
title=CorvelStory
source "$(dirname "$0")/story_common.sh"
make_story_game

clicked_until_times() {
    logged_times "$1" "$2" && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
event_picture() { shows 400 100 50b080; }
# Slot 1's thumbnail, 192 x 108 at layout (103, 157), is the story's screen made small: its top is sky.
thumbnail() { shows 150 140 4a90c8; }
# Slot 1's comment line at layout (95, 304).
comment_shown() { [ "$("$window_tool" bright "$title" 76 240 200 24)" -gt 0 ]; }

story_first_start

# Save: the button's end at layout (1215, 534); then slot 1, its middle at layout (265, 239).
wait_for 60 clicked_for 972 427 data_screen || fail "the Save button did not open the save screen ($pixel)"
date_shown && fail "the empty slot 1 shows a date"
# Saved once no question is left open: a question dims the screen but leaves the date bright enough to see.
saved() { question_closed && date_shown; }
wait_for 60 slot_until saved || fail "slot 1 shows no date after saving"
wait_for 30 thumbnail || fail "slot 1 shows no thumbnail after saving ($pixel)"
save_folder="$work/data/Corvel/save"
for file in save001.sav save001s.sav save001.bmp; do
    [ -f "$save_folder/$file" ] || fail "slot 1 has no $file"
done

# The comment: its button at layout (363, 294), typed into the input box, ended by Enter after the quiet frames.
comment_shown && fail "slot 1 shows a comment before one was typed"
# The edit runs while the comment button is pushed (not in its picture's first two states, with and without the
# pointer over it).
comment_ended() { shows 290 235 684838 || shows 290 235 987058; }
comment_editing() { ! comment_ended; }
click_at 290 235
wait_for 30 comment_editing || fail "the comment button did not open the input box ($pixel)"
wait_for 10 "$window_tool" focus "$title" || fail "could not focus the window"
# Typed again while nothing shows: a paused program reads the keys once a frame and may miss them all.
typed_until_shown() {
    comment_shown && return 0
    xdotool type --delay 80 'memo one' || true
    wait_for 3 comment_shown
}
# Enter is held until the edit's end has written the comment into the slot's file: the program reads the key's
# state once a frame, and a second Enter read after the edit has ended would leave the screen.
comment_written() { [ "$(stat -c %y "$save_folder/save001.sav")" != "$saved_at" ]; }
enter_until_written() {
    comment_written && return 0
    xdotool keydown Return
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        comment_written && break
        sleep 0.1
    done
    xdotool keyup Return
    wait_for 1 comment_written
}
saved_at=$(stat -c %y "$save_folder/save001.sav")
wait_for 30 typed_until_shown || fail "the typed comment does not show"
wait_for 30 enter_until_written || fail "Enter did not end the comment's edit ($pixel)"
wait_for 30 comment_ended || fail "the comment's edit ended but its button stays pushed ($pixel)"

# Leave by the NO key (the right button) and go on to the second section.
back_in_story() {
    ! data_screen && sky && return 0
    point_at 500 200 >/dev/null 2>&1 || true
    xdotool mousedown 3 && sleep 0.15 && xdotool mouseup 3
    return 1
}
wait_for 60 back_in_story || fail "the save screen did not go back to the story ($pixel)"
wait_for 90 clicked_until 's0b.bin' || fail "the second section did not follow"
wait_for 30 event_picture || fail "the second section's picture did not show ($pixel)"

# Load slot 1: the story is back at the first section with its background and message window.
wait_for 60 clicked_for 972 467 data_screen || fail "the Load button did not open the load screen ($pixel)"
wait_for 30 thumbnail || fail "slot 1 shows no thumbnail on the load screen ($pixel)"
wait_for 30 comment_shown || fail "slot 1 shows no comment on the load screen"
wait_for 60 slot_until logged_times 's0a.bin' 2 || fail "loading slot 1 did not start the first section again"
wait_for 60 sky || fail "the first section's background did not come back ($pixel)"
wait_for 30 shows 400 450 283c78 || fail "the restored first section shows no message window ($pixel)"
# The story goes on from there: its next click leads to the second section again.
wait_for 90 clicked_until_times 's0b.bin' 2 || fail "the restored first section did not go on to the second"
game_running || fail "the program ended"

"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
