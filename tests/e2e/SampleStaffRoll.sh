#!/usr/bin/env bash
# The sample game's ending: a slot written by our save tool at the first route's ending (main step 600,
# sub-step 0, ending route 0, no sub-scene) is loaded from the title's load screen; chapter 600 plays, the staff
# roll follows with its frame, title strip, board and the second post's picture on screen, OK does nothing
# before the roll has once been seen to its end, the roll ends by itself into chapter 602, and the story goes
# back to the title. Screens are checked against the colours of the maker's manifest. A failure keeps the
# screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
story_save="$5"
artifacts="$6"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

demo_setup CorvelStaffRoll
mkdir -p "$work/data/Corvel/save"
"$story_save" "$work/data/Corvel/save" 1 110=600 105=0 5000=0 || fail "the save tool failed"
demo_first_start_to_title
demo_load_slot1_from_title

# The ending chapter, clicked through.
wait_for 60 logged 'c600_00.bin' || fail "the ending's chapter did not start"
logged_text '■チャプター：600' || fail "chapter 600 was not selected"
wait_screen 30 ending '880 240 cg/ev_002_000.bmp 0' "$demo_message_window" ||
    fail "the ending's picture and message window did not show: $mismatch"
wait_for 90 clicked_until 'SEN_TALK:01' || fail "the ending's chapter did not play to its end"

# The roll (main step 601 asks for it and goes on to 602 at once, logged when the roll hands the story back):
# the frame's top band at (0, 0), the title strip at (42, 34) and the board at (42, 98), left of the
# posts.
roll=('900 20 obj/s000_000.bmp 0' '200 50 obj/s000_001.bmp 0' '48 480 obj/s000_002.bmp 0')
wait_screen 60 roll "${roll[@]}" || fail "the staff roll did not show: $mismatch"
# The second post's picture (240 x 180, 192 x 144 in the window) in its cell's colour, wherever the thread has
# put it.
post_picture=$(cell_colour obj/s002_000.bmp 0)
post_picture_shown() {
    take_shot post-picture || return 1
    od -An -v -tx1 -j54 -w3 "$shot" | awk -v want="$post_picture" '
        $3 $2 $1 == want { n++ } END { exit !(n >= 20000) }'
}
wait_for 60 post_picture_shown || fail "the second post's picture did not show; see $shot"
# OK is ignored: the roll has never been seen to its end in this user data.
click_at 400 200
sleep 2
logged 'MainStep:602' && fail "OK cut the first roll short"
screen_shows roll-after-ok "${roll[@]}" || fail "the roll did not stay after OK: $mismatch"

# The roll ends by itself (its posts, the last wait and the fade) and chapter 602 plays.
wait_for 180 logged 'c602_00.bin' || fail "the staff roll did not end into chapter 602"
logged_text '■チャプター：602' || fail "chapter 602 was not selected"
# Its end is the second chapter end of the run (main step 603, which asks for the title).
second_talk_end() {
    [ "$(grep -ac 'SEN_TALK:01' "$log")" -ge 2 ] && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
wait_for 90 second_talk_end || fail "chapter 602 did not play to its end"
wait_for 90 demo_title_shown || fail "the title did not come back: $mismatch"
game_running || fail "the program ended"

demo_close 1
