#!/usr/bin/env bash
# The sample game's galleries, opened from the title's gallery menu after a first game has played chapter 0 up
# to the day change (as SamplePlay does) and the program started again: the picture gallery shows the story's
# street and room unlocked and opens the street in the viewer; the replay gallery replays the prologue to its
# end and comes back with the game's saved state untouched; the music room opens; the right button (NO) leads
# back to the title each time. Screens are checked against the colours of the maker's manifest. A failure keeps
# the screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelGalleries
save="$work/data/Corvel/save"

demo_first_start_to_title
demo_play_chapter0
demo_close 1
demo_restart_to_title 2

# The picture gallery's eight cells stand at (90 + 224 c, 139 + 198 r), their thumbnails 5 and 6 pixels in;
# its tabs at (147 + 150 t, 547). The first two entries of the third category are the street and the room the
# story showed.
street='196 180 obj/f003_000.bmp 0'
room='367 180 obj/f003_001.bmp 0'
wait_for 60 demo_gallery_opens "518 380" picture-gallery-tabs '466 483 obj/f001_000.bmp 2' ||
    fail "the picture gallery did not open: $mismatch"
third_tab() {
    screen_shows picture-gallery "$street" "$room" && return 0
    click_at 400 460 >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 third_tab || fail "the picture gallery did not show the story's pictures unlocked: $mismatch"
# The street's cell opens the viewer on the street, full screen; clicked again only while the gallery shows.
viewer_shown() {
    screen_shows viewer '880 240 bg/bg_010_000_000_000_000.bmp 0' && return 0
    screen_shows picture-gallery "$street" && click_at 196 180 >/dev/null 2>&1
    sleep 1.5
    return 1
}
wait_for 30 viewer_shown || fail "the viewer did not show the street: $mismatch"
# A right click more than the viewer takes would leave the gallery too: each is given time to be seen.
viewer_left() {
    screen_shows picture-gallery-again "$street" && return 0
    point_at 880 240 && xdotool click 3 || true
    wait_screen 10 picture-gallery-again "$street"
}
wait_for 30 viewer_left || fail "the viewer did not return to the gallery: $mismatch"
wait_for 30 demo_back_to_title || fail "the picture gallery did not return to the title: $mismatch"

# The replay gallery: the prologue, its first cell, is unlocked by chapter 0's last section.
prologue='188 176 obj/f003_000.bmp 0'
wait_for 60 demo_gallery_opens "518 428" replay-gallery "$prologue" || fail "the replay gallery did not show the prologue: $mismatch"
mkdir -p "$work/before"
cp "$save"/* "$work/before/"
rm -f "$work/before/play_view.sav" "$work/before/play_view2.sav"
ended=$(log_count 'SEN_TALK:01')
# A click while the cells still slide in is not taken: the cell is clicked until the replay starts.
replay_started() {
    [ -s "$save/play_view.sav" ] && [ -s "$save/play_view2.sav" ] && return 0
    click_at 188 176 >/dev/null 2>&1 || true
    sleep 1.5
    return 1
}
wait_for 30 replay_started || fail "the replay did not write its snapshots"
# The replay plays chapter 0 from its first section in the story's screen.
wait_screen 60 replay '880 240 bg/bg_010_000_000_000_000.bmp 0' "$demo_message_window" ||
    fail "the replay did not show the street: $mismatch"
wait_for 120 clicked_past 'SEN_TALK:01' "$ended" || fail "the replay did not reach the chapter's end"
wait_screen 60 replay-gallery-again "$prologue" || fail "the replay did not come back to the gallery: $mismatch"
game_running || fail "the program ended during the replay"
# The game's saved state is as it was before the replay.
for file in "$work/before"/*; do
    cmp -s "$file" "$save/$(basename "$file")" || fail "the replay changed $(basename "$file")"
done
wait_for 30 demo_back_to_title || fail "the replay gallery did not return to the title: $mismatch"

# The music room: its track panel at (87, 141) with the buttons of the heard tracks, the third and fourth of its
# table (the title's and the story's music), in their normal cells.
wait_for 60 demo_gallery_opens "518 476" music-room '364 240 obj/g000_000.bmp 0' '340 285 obj/g001_000.bmp 2' \
    '340 340 obj/g001_000.bmp 3' || fail "the music room did not open with the heard tracks: $mismatch"
wait_for 30 demo_back_to_title || fail "the music room did not return to the title: $mismatch"

# The story's progress stands: the title's Start opens the start menu, once the right button has closed the
# gallery menu (its first button at (518, 380)) that the galleries return to.
start_menu_opens() {
    screen_shows start-menu '285 442 obj/d001_002.bmp 0' && return 0
    if screen_shows gallery-menu '590 395 obj/d001_002.bmp 2'; then
        point_at 300 300 && xdotool click 3 || true
    else
        click_at 257 529 >/dev/null 2>&1 || true
    fi
    sleep 1.5
    return 1
}
wait_for 30 start_menu_opens || fail "the start menu did not open: $mismatch"
demo_close 2
echo "PASS"
