#!/usr/bin/env bash
# A signal to end the sample game ends it at once and in order, as a normal exit does (settings and read-marks
# saved, the log's footer, status 0), without the close question: from the title, inside the story, and while
# the question is open, whose box goes with the program. Killed outright while the question is open, the program
# takes the box's process with it. A failure keeps the screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelSignals
saves="$work/data/Corvel/save"

# The box's process: the program's only child while the question is open. Gone is also dead and not yet
# reaped by whoever took it over.
box_process() { pgrep -P "$game_pid"; }
gone() { ! ps -o stat= -p "$1" | grep -qv Z; }

# The signal $1 ends the $2-th run ($3 says where it was): in order, without a question, and the box process
# $4 (if given) is gone. The time from the signal to the end is printed.
ends_in_order() {
    local signal="$1" run="$2" where="SIG$1 $3" box="${4:-}" asked sent file
    asked=$(grep -c '終了確認' "$work/stderr.txt" 2>/dev/null) || true
    touch "$work/signal-sent"
    sent=$(date +%s%N)
    kill -"$signal" "$game_pid"
    wait_game_end 60
    echo "$where: ended $(( ($(date +%s%N) - sent) / 1000000 )) ms after the signal"
    [ "$game_status" -eq 0 ] || fail "$where: the program ended with status $game_status"
    [ "$(grep -c ' ---------end of process ' "$log")" -eq "$run" ] || fail "$where: no footer in log.txt"
    for file in cfg.sav read.sav; do
        [ "$saves/$file" -nt "$work/signal-sent" ] || fail "$where: $file was not written"
    done
    [ "$(grep -c '終了確認' "$work/stderr.txt" 2>/dev/null)" = "${asked:-0}" ] || fail "$where: the question was asked"
    # The box's process is killed before the program ends, but a loaded machine may take a moment to end it
    # and the X server to take its window down.
    [ -z "$box" ] || wait_for 5 gone "$box" || fail "$where: the question's process $box lives on"
    wait_for 10 window_count '終了確認' 0 || fail "$where: a question's box is still shown"
}

# From the title.
demo_first_start_to_title
ends_in_order TERM 1 "from the title"

# Inside the story: a new game's first section.
demo_restart_to_title 2
click_at 257 529
wait_for 60 logged 'c000_00.bin' || fail "the first section did not start"
wait_screen 30 section0 '880 240 bg/bg_010_000_000_000_000.bmp 0' "$demo_message_window" ||
    fail "the first section's street and message window did not show: $mismatch"
ends_in_order HUP 2 "inside the story"

# The question open: its box shown by a process of the program's own.
demo_restart_to_title 3
"$window_tool" close "$title" || fail "could not close the window"
wait_for 30 close_question_asked 1 || fail "the close question was not asked"
if [ -z "$close_box" ]; then
    echo "no close box on this desktop: the question went to standard error"
    echo "PASS"
    exit 0
fi
box=$(box_process) || fail "no process shows the close question"
ends_in_order INT 3 "with the question open" "$box"

# Killed outright with the question open.
demo_restart_to_title 4
"$window_tool" close "$title" || fail "could not close the window"
wait_for 30 close_question_asked 2 || fail "the close question was not asked again"
box=$(box_process) || fail "no process shows the close question again"
kill -KILL "$game_pid"
wait_game_end 30
wait_for 5 gone "$box" || fail "the question's process $box outlived the killed program"
wait_for 10 window_count '終了確認' 0 || fail "the question's box outlived the killed program"
echo "PASS"
