#!/usr/bin/env bash
# The sample game's first interrogation, as a person reaches it: a first game played through chapter 0 and the
# day change (as SampleDayChange does) into the first day's chapter, its choice answered with the left way,
# whose chapter 10 leaves the story at the interrogation. Its rank chart and header are checked on a screenshot
# against the colours of the maker's manifest; Kelune's first panel, found on a screenshot by its colour since
# the panels float and wobble, is clicked, and its chapter 1000 plays to its end. A failure keeps the
# screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demodata="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelQuestion

demo_first_start_to_title
demo_play_chapter0
wait_for 60 logged 'c001_00.bin' || fail "the first day's first section did not start"
wait_for 90 clicked_until 'c001_01.bin' || fail "the first day's second section did not follow"

# The choice: two buttons side by side, the left way's at (522, 390), its cell 108 x 40; Kai's line is clicked
# on until it shows.
choice_shown() {
    screen_shows choice '495 338 obj/a003_001.bmp 0' && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
wait_for 90 choice_shown || fail "the choice did not show: $mismatch"
chosen() {
    logged 'c010_00.bin' && return 0
    click_at 460 328 >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 chosen || fail "the left way's chapter did not start"
logged 'c020_00.bin' && fail "the right way's chapter started"
wait_for 90 clicked_until 'SEN_PLAYVIEW:06' || fail "the left way's chapter did not leave the interrogation next"

# The interrogation at rank 0, the pointer parked left of the panels' play area. The chart's frame at
# (1073, 0) in its lower right, its first row's first cell at (1146, 100) and the status frame at (1002, 19).
park_pointer() { point_at 150 450 >/dev/null 2>&1 || true; }
chart_frame='1016 156 obj/l003_000.bmp 0'
chart_cell='944 97 obj/l003_002.bmp 0'
status_frame='1014 36 obj/l002_002.bmp 0'
park_pointer
wait_screen 60 interrogation "$chart_frame" "$chart_cell" "$status_frame" ||
    fail "the interrogation's chart and header did not show: $mismatch"

# Kelune's first panel (obj/l011_011.bmp): the middle of its cells' colour on a screenshot, pointed (drawn on
# top in its pointed state) and then pressed. A panel that moved off the point is looked for again. The
# screenshot's rows (1024 pixels of 3 bytes) need no padding.
panel=$(cell_colour obj/l011_011.bmp 0)
panel_pointed=$(cell_colour obj/l011_011.bmp 1)
panel_middle() {
    local width height
    width=$(od -An -tu4 -j18 -N4 "$shot" | tr -d ' ')
    height=$(od -An -tu4 -j22 -N4 "$shot" | tr -d ' ')
    od -An -v -tx1 -j54 -w3 "$shot" | awk -v w="$width" -v h="$height" -v want="$panel" '
        { row = int((NR - 1) / w); x = (NR - 1) % w }
        $3 $2 $1 == want { n++; sx += x; sy += h - 1 - row }
        END { if (n < 200) exit 1; printf "%d %d\n", sx / n, sy / n }'
}
panel_clicked() {
    logged 'c100[0-9]_00.bin' && return 0
    park_pointer
    sleep 0.3
    take_shot panels || return 1
    local x y
    read -r x y < <(panel_middle) || return 1
    point_at "$x" "$y"
    sleep 0.2
    shows "$x" "$y" "$panel_pointed" || return 1
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 1
    return 1
}
wait_for 60 panel_clicked || fail "Kelune's first panel could not be clicked"
logged 'c1000_00.bin' || fail "the panel did not play chapter 1000"
logged_text '■チャプター：1000' || fail "the panel did not select chapter 1000"
wait_for 90 clicked_until 'SEN_PLAYVIEW:00' || fail "the panel's chapter did not play to its end"
game_running || fail "the program ended"
demo_close 1
echo "PASS"
