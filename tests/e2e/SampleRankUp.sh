#!/usr/bin/env bash
# The sample game's day loop once round, as a person plays it: the first interrogation reached as
# SampleQuestion does, with 18 hours left; Kelune's first panel asked, which is not her answer, and its chapter
# 1000 played; the rank-up screen with her tree shown at once, confirmed with clicks; the elapsed-time screen
# rolling the hours down to 17 on its drum; the interrogation back with 17 hours left. Screens are checked
# against the colours of the maker's manifest. A failure keeps the screenshots and log.txt in the folder given
# last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelRankUp

# Layout points scaled by 0.8, each in its picture's or cell's lower right. The interrogation's remaining
# hours, two clock digits at (297, 7) and (329, 7): the units' cell.
hours_units() { echo "284 26 obj/o000_000.bmp $1"; }
demo_play_to_interrogation
wait_screen 30 hours-18 "$(hours_units 8)" || fail "the interrogation did not show 18 hours left: $mismatch"
demo_ask_kelune_first_panel

# The rank-up screen with the tree over it: the screen's top strip at (0, 0) above the tree's background at
# (0, 8), the tree's title at (22, 34) and Kelune's plate, cell 0 at (842, 598).
strip='960 3 obj/l000_003.bmp 0'
tree='960 472 obj/m000_000.bmp 0'
tree_title='333 70 obj/m000_007.bmp 0'
plate='1004 509 obj/m001_000.bmp 0'
wait_screen 60 rank-up "$strip" "$tree" "$tree_title" "$plate" || fail "the rank-up screen did not show: $mismatch"
# OK (a click) ends the tree's judgement and then the last look; without a truth the story goes on to the
# elapsed-time screen, on which no click may fall.
wait_for 60 demo_clicked_until 'SubStep:006' 400 200 || fail "the rank-up screen did not hand the story on"
wait_for 10 logged_text '時間経過' || fail "the story did not ask for the elapsed-time screen"

# The elapsed-time screen at rest after its roll: the lower strip at (859, 689), the caption at (314, 200), the
# first level's cell at (250, 185), and the drum's digits at y 283: the tens 1 standing at x 486 and the units
# turned from 8 to 7 at x 599.
lower='992 572 obj/p003_000.bmp 0'
caption='758 206 obj/q000_000.bmp 0'
level='246 215 obj/q001_000.bmp 0'
tens='472 349 obj/q002_001.bmp 1'
units='562 349 obj/q002_001.bmp 7'
wait_screen 60 elapsed-time "$lower" "$caption" "$level" "$tens" "$units" ||
    fail "the elapsed-time screen did not roll to 17 hours: $mismatch"
# After its pause the screen takes an hour off and brings the interrogation back.
asked_again() { [ "$(iconv -c -f CP932 -t UTF-8 "$log" | grep -c '尋問内容選択')" -ge 2 ]; }
wait_for 60 asked_again || fail "the story did not ask for the interrogation again"
logged 'SubStep:002' || fail "the elapsed-time screen did not hand the story SubStep 2"
demo_park_pointer
wait_screen 60 interrogation-again "${demo_interrogation[@]}" "$(hours_units 7)" ||
    fail "the interrogation did not come back with 17 hours left: $mismatch"
game_running || fail "the program ended"
demo_close 1
echo "PASS"
