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
make_tool_game 'AppName CorvelStory' 'WindowTitle CorvelStory' 'DebugMode 1' 'MsgButtonDeclFilename msgbuttons.txt' \
    'SaveSmallImageSizeW 192' 'SaveSmallImageSizeH 108'
title=CorvelStory
for folder in cfg sys_1/cfg sys_2/cfg; do
    [ "$folder" = cfg ] || [ -d "$work/game/${folder%/cfg}" ] || continue
    mkdir -p "$work/game/$folder"
    printf '#chapter 0 first\r\ns0a.bin 0\r\ns0b.bin 0\r\ns0c.bin 0\r\n##\r\n' >"$work/game/$folder/chapter_file.ini"
done
# The first section shows the sky-and-ground background, the second a green event picture over it.
printf 'start\nLoadBg "bg\\talkdemo_bg.bmp"\nUpdateCg 1 100\nShowMsgWindow\nShowMsg "" "section a"\n' >"$work/s0a.txt"
printf 'start\nLoadCg "cg\\talkdemo_cg_b.bmp"\nUpdateCg 1 100\nShowMsgWindow\nShowMsg "" "section b"\n' >"$work/s0b.txt"
printf 'start\nShowMsgWindow\nShowMsg "" "section c"\n' >"$work/s0c.txt"
for section in a b c; do
    "$talkscript" compile "$work/s0$section.txt" "$work/game/s0$section.bin" || fail "section $section did not compile"
done
# Save and Load at the right end of the message window (40, 500, 1200 x 200), test buttons of 160 x 48 that push
# up by themselves. They are clicked at their right ends, where the save and load screens have no control.
for entry in 'Save 510' 'Load 560'; do
    set -- $entry
    printf '#inner %s\ntestbutton.bmp\n1\n1080,%s\n1,5\n0,0\n0,1\n0,2\n0,3\n0,4\n##\n' "$1" "$2"
done >"$work/game/msgbuttons.txt"

logged() { grep -aq "$1" "$log"; }
logged_times() { [ "$(grep -ac "$1" "$log")" -ge "$2" ]; }
clicked_until() {
    logged "$1" && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
clicked_until_times() {
    logged_times "$1" "$2" && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
answer_yes() {
    shows 20 20 101018 && return 0
    click_at 460 328 >/dev/null 2>&1 || true
    return 1
}
title_shown() {
    shows 500 100 d0c090 && return 0
    click_at 100 100 >/dev/null 2>&1 || true
    return 1
}
# The window is 1024 x 576, the layout of 1280 x 720 at 0.8. Clicks the point ($1, $2) until the check after
# it holds.
clicked_for() {
    local x="$1" y="$2"; shift 2
    "$@" && return 0
    click_at "$x" "$y" >/dev/null 2>&1 || true
    return 1
}
# Slot 1's picture, beside its thumbnail at layout (412, 156): shown by the save screen, and by the load screen
# once the slot is used.
data_screen() { shows 330 125 283850; }
sky() { shows 400 100 4a90c8; }
event_picture() { shows 400 100 50b080; }
# Slot 1's thumbnail, 192 x 108 at layout (103, 157), is the story's screen made small: its top is sky.
thumbnail() { shows 150 140 4a90c8; }
# Slot 1's year at layout (309, 170): every digit of a year lights its top bar; an empty slot shows no date.
date_shown() { [ "$("$window_tool" bright "$title" 246 134 36 4)" -gt 0 ]; }
# Slot 1's comment line at layout (95, 304).
comment_shown() { [ "$("$window_tool" bright "$title" 76 240 200 24)" -gt 0 ]; }
# The yes/no window: answered yes while it shows, or the slot clicked again until the check holds.
question_open() { shows 700 280 283048; }
slot_until() {
    "$@" && return 0
    if question_open; then
        click_at 460 328 >/dev/null 2>&1 || true
    else
        click_at 212 191 >/dev/null 2>&1 || true
    fi
    return 1
}

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear"
wait_for 60 shows 20 20 304050 || fail "the window-type selection did not show ($pixel)"
click_at 431 365
wait_for 10 shows 431 380 c07038 || wait_for 10 shows 431 380 e0a058 || fail "the type button was not pushed ($pixel)"
click_at 408 471
wait_for 30 shows 700 280 283048 || fail "no confirmation in the new window ($pixel)"
wait_for 30 answer_yes || fail "the logo did not follow ($pixel)"
wait_for 90 title_shown || fail "the title did not show ($pixel)"
click_at 257 529
wait_for 60 logged 's0a.bin' || fail "the first section did not start"
wait_for 30 shows 400 450 283c78 || fail "the first section's message window did not show ($pixel)"
wait_for 30 sky || fail "the first section's background did not show ($pixel)"

# Save: the button's end at layout (1215, 534); then slot 1, its middle at layout (265, 239).
wait_for 60 clicked_for 972 427 data_screen || fail "the Save button did not open the save screen ($pixel)"
date_shown && fail "the empty slot 1 shows a date"
wait_for 60 slot_until date_shown || fail "slot 1 shows no date after saving"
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
xdotool type --delay 80 'memo one' || fail "could not type the comment"
# Enter is held for a few frames: the program reads the key's state once a frame.
enter_until_ended() {
    comment_ended && return 0
    xdotool keydown Return && sleep 0.15 && xdotool keyup Return
    sleep 0.3
    return 1
}
wait_for 30 comment_shown || fail "the typed comment does not show"
wait_for 30 enter_until_ended || fail "Enter did not end the comment's edit ($pixel)"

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
