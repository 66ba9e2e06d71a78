#!/usr/bin/env bash
# Saves from the save screen cut off by killing the program. Slot 1 is saved once and the program ends in
# order; then, again and again, the story is started, slot 1 saved over, and the program killed at the n-th
# change that the save makes in the save folder (n moving round the changes of one save). Every next start must
# show slot 1 used, its two records whole and of one save, and nothing else left beside them; the last start
# loads the slot into the story. CORVEL_SAVE_KILLS sets the number of kills (3 by default); each kill is
# reported with the change it hit and the files it left.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
kill_tool="$6"
slot_tool="$7"
source "$(dirname "$0")/common.sh"
kills="${CORVEL_SAVE_KILLS:-3}"
# A save of this game makes about this many changes in the save folder.
changes=30

start_x_server
title=CorvelKills
source "$(dirname "$0")/story_common.sh"
make_story_game
save_folder="$work/data/Corvel/save"

# Opens the screen behind the message window's button at height $1 (Save 427, Load 467) and checks slot 1 as
# the program left it once the screen read it: shown as used, both records whole and of one save (the
# primary's stamp goes to $stamp), nothing but the slot's files and the settings beside them.
stamp=""
slot_shown_whole() {
    wait_for 60 clicked_for 972 "$1" data_screen || fail "the button did not open the save or load screen ($pixel)"
    wait_for 30 date_shown || fail "slot 1 does not show as used"
    stamp=$("$slot_tool" "$save_folder" 1) || fail "slot 1 is not one whole save: $stamp"
    local left
    left=$(ls "$save_folder" | grep -vxE 'save001s?\.sav|save001\.bmp|cfg\.sav|read\.sav' || true)
    [ -z "$left" ] || fail "left in the save folder: $left"
}
# A later start, from the logo to the first section; the log is new for each run.
story_start_again() {
    rm -f "$log"
    start_game
    wait_for 60 header_written || fail "no run header in log.txt"
    wait_for 90 title_shown || fail "the title did not show ($pixel)"
    click_at 257 529
    wait_for 60 logged 's0a.bin' || fail "the first section did not start"
    wait_for 30 sky || fail "the first section's background did not show ($pixel)"
}
killed() { ! game_running; }
kill_save() { "$kill_tool" "$save_folder" "$game_pid" "$1" >"$work/kill.txt"; }

story_first_start
wait_for 60 clicked_for 972 427 data_screen || fail "the Save button did not open the save screen ($pixel)"
wait_for 60 slot_until date_shown || fail "slot 1 shows no date after saving"
"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"

# Which save each kill left in the slot: the one it cut off, or the one before it.
kept_new=0
kept_old=0
before=""
tally() {
    [ -n "$before" ] || return 0
    if [ "$stamp" = "$before" ]; then kept_old=$((kept_old + 1)); else kept_new=$((kept_new + 1)); fi
}
for ((kill = 1; kill <= kills; ++kill)); do
    story_start_again
    slot_shown_whole 427
    tally
    before="$stamp"
    # Seven changes on each time, so that a few kills already fall early, midway and late in a save.
    n=$(( (kill * 7) % changes + 1 ))
    run_in_background killer kill_save "$n"
    wait_for 10 grep -q watching "$work/kill.txt" || fail "the kill tool did not start"
    wait_for 60 slot_until killed || fail "the save was not killed: $(cat "$work/kill.txt")"
    { wait_background_end "$killer" 30 && [ "$ended_status" -eq 0 ]; } ||
        fail "the program ended before its save was killed: $(tail -n 1 "$work/kill.txt")"
    wait_game_end 30
    echo "kill $kill: $(tail -n 1 "$work/kill.txt"); left: $(ls "$save_folder" | tr '\n' ' ')"
done

# The last kill's slot loaded into the story.
story_start_again
slot_shown_whole 467
tally
wait_for 60 slot_until logged_times 's0a.bin' 2 || fail "loading slot 1 did not start the first section again"
wait_for 60 sky || fail "the first section's background did not come back ($pixel)"
"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "kills: $kills; slot 1 whole and shown as used after each, loaded after the last; it kept the killed save" \
    "$kept_new times, the one before $kept_old times"
echo "PASS"
