#!/usr/bin/env bash
# The demo's first screen calls the settings screen from its button; a setting changed there (effects off)
# shows at once, OK brings the first screen back, and after the program is closed and started again the
# settings screen shows the setting as it was left: it was kept in "cfg.sav".
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"
title=CorvelConfig
# The cell colours of the picture tool's buttons: normal, pointer over, pushed (a pushed radio button stays
# so under the pointer).
normal=3050a0
over=50a0f0
pushed=e07020
# The plate of the settings screen, where nothing stands on it.
plate=303848
# Middles of the first screen's settings button and of the settings screen's effect on / off and OK buttons
# (demo/scene/lib/config_talk.txt, demo/cfg/ConfigScene.ini).
settings="120 494"
effect_on="88 160"
effect_off="198 160"
ok="308 546"
plate_at="300 480"

start_x_server
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0'
cp "$(dirname "$0")/../../demo/cfg/ConfigScene.ini" "$work/game/cfg/"

# The OK key (Enter), held for a few frames so that the program's next frame sees it down.
press_ok() {
    xdotool keydown Return
    sleep 0.15
    xdotool keyup Return
}
# The pointer onto a point and the OK key (Enter) pressed there.
push_at() {
    "$window_tool" move "$title" $1 $2 >/dev/null
    sleep 0.3
    press_ok
}
# Until the settings screen shows: the reel may have changed the first screen meanwhile, so the pointer goes
# back onto the button whenever it is there again, and a press a loaded machine let pass is given again while
# the button still answers the pointer.
open_settings() {
    onto_button() { "$window_tool" move "$title" $settings >/dev/null && shows $settings "$over"; }
    settings_opened() {
        shows $plate_at "$plate" && return 0
        onto_button || return 1
        press_ok
        wait_for 3 shows $plate_at "$plate"
    }
    wait_for 60 onto_button || fail "the settings button never answered the pointer ($pixel)"
    wait_for 60 settings_opened || fail "the settings screen never showed ($pixel)"
}
run() {
    start_game
    wait_for 60 header_written "$1" || fail "no run header in log.txt"
    wait_for 60 window_count "$title" 1 || fail "the window never appeared"
    wait_for 30 "$window_tool" focus "$title" || fail "could not focus the window"
}

run 1
open_settings
shows $effect_on "$pushed" || fail "effects on is not down on entry ($pixel)"
push_at $effect_off
wait_for 10 shows $effect_off "$pushed" || fail "effects off did not go down ($pixel)"
wait_for 10 shows $effect_on "$normal" || fail "effects on did not come up ($pixel)"
push_at $ok
left() { pixel=$("$window_tool" pixel "$title" $plate_at) && [ "$pixel" != "$plate" ]; }
wait_for 30 left || fail "OK did not leave the settings screen"
"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
[ -f "$work/data/Corvel/save/cfg.sav" ] || fail "no cfg.sav in the save folder"

run 2
open_settings
shows $effect_off "$pushed" || fail "effects off was not kept for the next run ($pixel)"
shows $effect_on "$normal" || fail "effects on came back down ($pixel)"
"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the second run ended with status $game_status"
echo "PASS"
