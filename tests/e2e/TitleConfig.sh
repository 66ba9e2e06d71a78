#!/usr/bin/env bash
# The configuration screen opened from the title: on its sound page the master volume lowered by a press on
# its track, on its display page the 800 x 450 window chosen and the window changed at once; after the program
# is closed, "cfg.sav" holds both. The colours are the test pictures' (tools/testpicture/ConfigSceneDemo.h,
# FrontDemo.h).
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
settings_probe="$5"
source "$(dirname "$0")/common.sh"

start_x_server
make_game 'AppName CorvelTitleConfig' 'WindowTitle CorvelTitleConfig' 'DebugMode 0' 'FPS 60'
title=CorvelTitleConfig
question_shown() { shows 700 280 283048; }
# The pages' plates at (230, 140) of the 1280-wide layout, at the scale of 1024 x 576.
page_shown() { shows 184 112 "$1"; }

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window did not appear"
wait_for 60 shows 20 20 304050 || fail "the window-type selection did not show ($pixel)"
# Type 1 (1024 x 576), decided, confirmed; then the logo and the title.
click_at 431 365
wait_for 10 shows 431 380 c07038 || wait_for 10 shows 431 380 e0a058 || fail "the type button was not pushed ($pixel)"
click_at 408 471
wait_for 30 window_size 1024x576 || fail "the window did not become 1024 x 576"
wait_for 30 question_shown || fail "no confirmation in the new window ($pixel)"
wait_for 30 answer_yes || fail "the logo did not follow ($pixel)"
wait_for 90 title_shown || fail "the title did not follow the logo ($pixel)"

# The fourth main button at (694, 636) opens the configuration screen on its display page; the title may show
# its name before its buttons take clicks.
config_opened() {
    page_shown 182430 && return 0
    shows 500 100 d0c090 && click_at 607 525 >/dev/null 2>&1
    sleep 1.5
    return 1
}
wait_for 30 config_opened || fail "the configuration screen did not open ($pixel)"
# The sound tab at (791, 73); the master volume's knob at 100 sits at (951, 177).
click_at 684 74
wait_for 30 page_shown 182436 || fail "the sound page did not show ($pixel)"
wait_for 10 shows 768 149 e0e0e0 || fail "the master volume's knob is not at 100 ($pixel)"
# A press on the track left of the knob lowers it by 10: the knob moves to (891, 177).
click_at 400 147
wait_for 10 shows 720 149 e0e0e0 || fail "the master volume's knob did not move to 90 ($pixel)"

# The display tab at (392, 73), then the 800 x 450 size button at (785, 235).
click_at 365 74
wait_for 30 page_shown 182430 || fail "the display page did not show again ($pixel)"
# The page takes clicks once its change has ended: the button is clicked again while the size stays.
size_chosen() {
    click_at 670 199 >/dev/null 2>&1 || true
    wait_for 5 window_size 800x450
}
wait_for 60 size_chosen || fail "the window did not become 800 x 450"
# Rebuilt at the new scale (0.625) on the display page.
wait_for 30 shows 143 87 182430 || fail "the configuration screen was not rebuilt in the new window ($pixel)"

"$window_tool" close "$title" || fail "could not close the window"
answer_close_question 1 Return || true
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"

saved="$work/data/Corvel/save/cfg.sav"
[ -f "$saved" ] || fail "no cfg.sav in the save folder"
values=$("$settings_probe" "$saved" 20 50 51 | tr '\n' ' ')
[ "$values" = "90 2 2 " ] || fail "cfg.sav holds master volume, window type and selected type $values, not 90 2 2"
echo "PASS"
