#!/usr/bin/env bash
# The replay gallery and the music room opened from the title's gallery menu on their own X server, each shown
# with its header cell and left again by the right button (NO) back to the title. A script played to its end
# by the script tool first unlocks the gallery's one entry, whose replay starts at the story's leaving step:
# the replay writes both snapshots, ends at once and comes back to the gallery. The colours are the test
# pictures' (tools/testpicture/MenuScreensDemo.h, FrontDemo.h).
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
talkscript="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_game 'AppName CorvelGalleries' 'WindowTitle CorvelGalleries' 'DebugMode 1' 'FPS 60'
title=CorvelGalleries
printf 'start\nWait 300\n' > "$work/replay.txt"
"$talkscript" compile "$work/replay.txt" "$work/game/replay.bin" || fail "the replay script did not compile"
# The picture tool's "sys_2" folder counts as the second pack, whose list the gallery reads.
mkdir -p "$work/game/sys_2/cfg"
printf '0,obj\\g003_000.bmp,replay,9999,replay.bin\n' > "$work/game/sys_2/cfg/play_view2_2.ini"
start_game SCRIPT_TOOL_EXECUTE replay.bin
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the script tool's run ended with status $game_status"
save="$work/data/Corvel/save"
question_shown() { shows 700 280 283048; }
# A button of the test pictures waits for a click while it shows its normal cell or the one under the pointer;
# column $3 of its sheet shades the blue. Pushed, disabled, sliding or faded it shows neither, and a click given
# then could fall on the screen that comes up in its place: the galleries' bar has its music room button where
# the title's gallery button is.
waits_for_click() {
    shows $1 $2 "$(printf '%06x' $((0x307060 + 8 * $3)))" || shows $1 $2 "$(printf '%06x' $((0x50b090 + 8 * $3)))"
}
# The screen's own picture at ($3) in colour $4: the gallery menu's button at ($1), column $2 of its sheet, is
# clicked while it waits for one, else the title's gallery button at (490, 528), main button 2, that opens the
# menu. A click taken pushes its button (or starts the menu's slide), so none is given twice.
opens() {
    shows $3 "$4" && return 0
    if waits_for_click $1 $2; then
        click_at $1 >/dev/null 2>&1 || true
    elif shows 500 100 d0c090 && waits_for_click 490 528 2; then
        click_at 490 528 >/dev/null 2>&1 || true
    fi
    return 1
}
# The entry's cell frame at (90, 139), 200 x 180, clicked while it waits for a click (its sheet's rows add 40
# to the red: normal 405040, under the pointer 685040) until the replay has written its snapshots.
cell_waits() { shows 152 183 405040 || shows 152 183 685040; }
replay_written() {
    [ -s "$save/play_view.sav" ] && [ -s "$save/play_view2.sav" ] && return 0
    cell_waits && { click_at 152 183 >/dev/null 2>&1 || true; }
    return 1
}
leaves() {
    shows 500 100 d0c090 && return 0
    point_at 300 300 && xdotool click 3 || true
    return 1
}

start_game
wait_for 60 header_written 2 || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear"
wait_for 60 shows 20 20 304050 || fail "the window-type selection did not show ($pixel)"
# Type 1 (1024 x 576), decided and confirmed, as the front screens' test does.
click_at 431 365
wait_for 10 shows 431 380 c07038 || wait_for 10 shows 431 380 e0a058 || fail "the type button was not pushed ($pixel)"
click_at 408 471
wait_for 30 question_shown || fail "no confirmation in the new window ($pixel)"
wait_for 30 answer_yes || fail "the logo did not follow ($pixel)"
wait_for 90 title_shown || fail "the title did not follow the logo ($pixel)"

# The gallery menu's second and third buttons, at (548, 510) and (548, 570) scaled by 0.8 (cells 200 x 50).
# The replay gallery's first tab, pushed down, at (147, 547); the music room's track panel between its first
# two columns of track buttons.
tab="173 461"
panel="364 240"
wait_for 60 opens "518 428" 3 "$tab" 805070 || fail "the replay gallery did not open ($pixel)"
wait_for 30 replay_written || fail "no replay snapshots (the cell shows $pixel)"
# The debug log names the replay's step once the story scene has taken over from the gallery.
wait_for 30 logged 'MainStep:9999' || fail "the replay did not start at the entry's step"
back_in_gallery() { shows $tab 805070 && cell_waits; }
wait_for 30 back_in_gallery || fail "the replay did not come back to the gallery ($pixel)"
game_running || fail "the program ended during the replay"
wait_for 30 leaves || fail "the replay gallery did not return to the title ($pixel)"
wait_for 60 opens "518 476" 4 "$panel" 202838 || fail "the music room did not open ($pixel)"
wait_for 30 leaves || fail "the music room did not return to the title ($pixel)"

"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
