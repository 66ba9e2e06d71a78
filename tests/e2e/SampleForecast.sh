#!/usr/bin/env bash
# The sample game's forecast: a slot written by our save tool at the story's forecast step (main step 100,
# sub-step 8, sub-scene 5) is loaded from the title's load screen; the forecast shows with its lower area, its
# tree button opens the tree diagram and the diagram's close button closes it, and an answer picked there sends
# the story on (sub-step 9, the vote's step). Screens are checked against the colours of the maker's manifest.
# A failure keeps the screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
story_save="$5"
artifacts="$6"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelForecast

# The forecast with its lower area.
demo_open_forecast

wait_for 30 demo_tree_opened || fail "the tree did not open: $mismatch"
# Its close button at (1222, 0) closes it and the forecast's lower area is back.
tree_closed() {
    screen_shows tree-closed "$demo_forecast_lower" && return 0
    click_at 1009 32 >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 tree_closed || fail "the tree did not close: $mismatch"

# The second answer sends the story on to the vote's step.
demo_answer_forecast_second
game_running || fail "the program ended"

demo_close 1
