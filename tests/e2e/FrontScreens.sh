#!/usr/bin/env bash
# A normal start in a fresh user data folder on its own X server: the window-type selection in the 800 x 600
# window, type 1024 x 576 chosen and decided, the window switched and the choice confirmed in it, then the logo
# (its holds cut short by clicks) and the title; the exit question opened and cancelled with the right button.
# The next start keeps the window type and begins at the logo. The colours are the test pictures'
# (tools/testpicture/FrontDemo.h, RoomDemo.h, ControlsDemo.h).
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
source "$(dirname "$0")/common.sh"

start_x_server
make_game 'AppName CorvelFront' 'WindowTitle CorvelFront' 'DebugMode 0' 'FPS 60'
title=CorvelFront
# The question's plate, 316 rows down at the window's scale, right of its message.
question_shown() { shows 700 280 283048; }
question_gone() { ! shows 700 280 283048; }
answer_no() {
    question_gone && return 0
    point_at 300 100 && xdotool click 3 || true
    return 1
}

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear"
wait_for 60 shows 20 20 304050 || fail "the window-type selection did not show ($pixel)"
window_size 800x600 || fail "the selection is not in the 800 x 600 window"

# Type 1 (1024 x 576) is the second of the first row at (381, 345); decide is at (358, 451).
click_at 431 365
wait_for 10 shows 431 380 c07038 || wait_for 10 shows 431 380 e0a058 || fail "the type button was not pushed ($pixel)"
click_at 408 471
wait_for 30 window_size 1024x576 || fail "the window did not become 1024 x 576"
wait_for 30 question_shown || fail "no confirmation in the new window ($pixel)"
# Yes at (522, 390) scaled by 0.8.
wait_for 30 answer_yes || fail "the logo did not follow ($pixel)"
wait_for 30 shows 500 360 7090b0 || fail "the logo's strip did not fade in ($pixel)"
wait_for 90 title_shown || fail "the title did not follow the logo ($pixel)"

# Exit, the fifth main button at (840, 636) scaled; the right button is NO.
wait_for 10 question_gone || fail "a question is open on the title"
# The title may show before its buttons take clicks: Exit is clicked again while no question is open.
exit_asked() {
    question_shown && return 0
    click_at 720 525 >/dev/null 2>&1 || true
    sleep 1.5
    return 1
}
wait_for 30 exit_asked || fail "the exit question did not open ($pixel)"
wait_for 30 answer_no || fail "the exit question did not close"
sleep 1
game_running || fail "cancelling the exit question ended the program"
wait_for 10 shows 500 100 d0c090 || fail "the title is gone after the question ($pixel)"

"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"

# The next start keeps the chosen type and goes straight to the logo.
start_game
wait_for 60 header_written 2 || fail "no second run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear again"
wait_for 60 shows 500 360 7090b0 || fail "the second start did not begin at the logo ($pixel)"
window_size 1024x576 || fail "the second start did not keep the window type"
"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 2 Return || true
wait_game_end 60
echo "PASS"
