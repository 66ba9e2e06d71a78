# Sourced by the save-screen end-to-end scripts after common.sh: a game of three short sections started by
# the title's Start, with Save and Load buttons in its message window, and the save and load screens' slot 1.
# The caller sets title.

# The game folder, with the init.ini lines given added.
make_story_game() {
    make_tool_game "AppName $title" "WindowTitle $title" 'DebugMode 1' 'MsgButtonDeclFilename msgbuttons.txt' \
        'SaveSmallImageSizeW 192' 'SaveSmallImageSizeH 108' "$@"
    local folder section entry
    for folder in cfg sys_1/cfg sys_2/cfg; do
        [ "$folder" = cfg ] || [ -d "$work/game/${folder%/cfg}" ] || continue
        mkdir -p "$work/game/$folder"
        printf '#chapter 0 first\r\ns0a.bin 0\r\ns0b.bin 0\r\ns0c.bin 0\r\n##\r\n' >"$work/game/$folder/chapter_file.ini"
    done
    # The first section shows the sky-and-ground background, the second a green event picture over it.
    printf 'start\nLoadBg "bg\\talkdemo_bg.bmp"\nUpdateCg 1 100\nShowMsgWindow\nShowMsg "" "section a"\n' >"$work/s0a.txt"
    printf 'start\nLoadCg "cg\\talkdemo_cg_b.bmp"\nUpdateCg 1 100\nShowMsgWindow\nShowMsg "" "section b"\n' >"$work/s0b.txt"
    printf 'start\nShowMsgWindow\nShowMsg "" "section c"\n' >"$work/s0c.txt"
    for section in a b c; do
        "$talkscript" compile "$work/s0$section.txt" "$work/game/s0$section.bin" || fail "section $section did not compile"
    done
    # Save and Load at the right end of the message window (40, 500, 1200 x 200), test buttons of 160 x 48 that
    # push up by themselves. They are clicked at their right ends, where the save and load screens have no
    # control.
    for entry in 'Save 510' 'Load 560'; do
        set -- $entry
        printf '#inner %s\ntestbutton.bmp\n1\n1080,%s\n1,5\n0,0\n0,1\n0,2\n0,3\n0,4\n##\n' "$1" "$2"
    done >"$work/game/msgbuttons.txt"
}

logged_times() { [ "$(grep -ac "$1" "$log")" -ge "$2" ]; }
# The window is 1024 x 576, the layout of 1280 x 720 at 0.8. Clicks the point ($1, $2) until the check after
# it holds.
clicked_for() {
    local x="$1" y="$2"; shift 2
    "$@" && return 0
    click_at "$x" "$y" >/dev/null 2>&1 || true
    return 1
}
# Slot 1's picture, beside its thumbnail at layout (412, 156): shown by the save screen, and by the load screen
# once the slot is used.
data_screen() { shows 330 125 283850; }
sky() { shows 400 100 4a90c8; }
# Slot 1's year at layout (309, 170): every digit of a year lights its top bar; an empty slot shows no date.
date_shown() { [ "$("$window_tool" bright "$title" 246 134 36 4)" -gt 0 ]; }
# The yes/no window: answered yes while it shows, or the slot clicked again until the check holds.
question_open() { shows 700 280 283048; }
question_closed() { ! question_open; }
# Clicks the point ($1, $2), then waits a while for the check after it to hold. A click the program missed
# (a paused program takes a press and its release in one frame, and reads the button once a frame) is given
# again, but only after that wait, so that a click taken late is not taken twice.
click_until() {
    local x="$1" y="$2"; shift 2
    click_at "$x" "$y" >/dev/null 2>&1 || true
    wait_for 5 "$@"
}
slot_until() {
    "$@" && return 0
    if question_open; then
        click_at 460 328 >/dev/null 2>&1 || true
        # A loaded machine may go on showing the question for a while after it took Yes; a second Yes would
        # land on the slot beneath it (slot 5) and save there.
        wait_for 5 question_closed || true
    else
        click_at 212 191 >/dev/null 2>&1 || true
    fi
    # The slot's new state may show some frames after the save: a click on the saved slot before then opens
    # the overwrite question, which dims the screen until answered.
    wait_for 5 held_or_asked "$@" || true
    "$@"
}
held_or_asked() { "$@" || question_open; }

# The first start in a fresh user data folder: the window-type selection (1024 x 576 decided and confirmed),
# the logo and the title, then Start: the first section with its background and message window.
story_first_start() {
    start_game
    wait_for 60 header_written || fail "no run header in log.txt"
    wait_for 60 window_count "$title" 1 || fail "the window did not appear"
    wait_for 60 shows 20 20 304050 || fail "the window-type selection did not show ($pixel)"
    click_at 431 365
    wait_for 10 shows 431 380 c07038 || wait_for 10 shows 431 380 e0a058 || fail "the type button was not pushed ($pixel)"
    wait_for 30 click_until 408 471 shows 700 280 283048 || fail "no confirmation in the new window ($pixel)"
    wait_for 30 answer_yes || fail "the logo did not follow ($pixel)"
    wait_for 90 title_shown || fail "the title did not show ($pixel)"
    wait_for 60 click_until 257 529 logged 's0a.bin' || fail "the first section did not start"
    wait_for 30 shows 400 450 283c78 || fail "the first section's message window did not show ($pixel)"
    wait_for 30 sky || fail "the first section's background did not show ($pixel)"
}
