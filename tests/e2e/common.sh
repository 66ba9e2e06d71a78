# Sourced by the end-to-end scripts: a work folder removed at the end, a private X server, a fresh game folder
# holding the program, starting and waiting for it. Waits are generous: other builds may load the machine.
# The caller sets corvel, window_tool and picture_tool first; the sound tool is the scripts' fourth argument.
set -euo pipefail
sound_tool="${sound_tool:-${4:-}}"

work=$(mktemp -d)
log="$work/data/Corvel/log.txt"
# The single-instance locks live under the runtime folder: a private one keeps copies of these tests that run
# side by side (other checkouts, other builds) from taking each other for a running game.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The reason goes first and again last, after the logs, so that output cut at either end still shows it.
fail() {
    trap - ERR
    echo "FAIL: $*" >&2
    [ -f "$log" ] && cat "$log" >&2
    [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt" >&2
    keep_artifacts
    echo "FAIL: $*" >&2
    exit 1
}

# A command that fails outside a check ends the script: it is named with its file and line, so that no test
# fails without a word. A subshell's failure is left to the command that started it (returning anything but 0
# from here in a subshell trips up bash).
failed_command() {
    local status="$1" line="$2" command="$3"
    [ "$BASHPID" = "$$" ] || return 0
    fail "\"$command\" (line $line of $(basename "${BASH_SOURCE[1]}")) ended with status $status"
}
set -E
trap 'failed_command $? $LINENO "$BASH_COMMAND"' ERR

# With $artifacts set, a failing test leaves its screenshots ($work/shots) and log.txt there, since the work
# folder goes at the end.
keep_artifacts() {
    [ -n "${artifacts:-}" ] || return 0
    rm -rf "$artifacts" && mkdir -p "$artifacts" || return 0
    [ -d "$work/shots" ] && cp "$work/shots/"* "$artifacts/" 2>/dev/null
    [ -f "$log" ] && cp "$log" "$artifacts/log.txt"
    echo "kept for a look:" >&2
    ls -1 "$artifacts"/* 2>/dev/null | sed 's/^/  /' >&2
}

# Waits for the command after it to succeed, up to three times $1 seconds: a passing test waits no longer for
# it, and a machine loaded several times over (other builds, other tests) still gets there.
wait_for() {
    local seconds="$1"; shift
    local deadline=$(( $(date +%s) + 3 * seconds ))
    while [ "$(date +%s)" -le "$deadline" ]; do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# A private X server on a display number it picks itself and reports once it takes connections, so tests
# running side by side never share one.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 60 grep -q '[0-9]' "$work/display" || fail "the X server did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# A game folder with the program, the demo's scene scripts, its test picture and an init.ini of the given
# lines; the user data goes to the work folder.
make_game() {
    mkdir -p "$work/game/cfg" "$work/data"
    printf '%s\n' "$@" > "$work/game/cfg/init.ini"
    cp "$corvel" "$work/game/corvel"
    cp -r "$(dirname "${BASH_SOURCE[0]}")/../../demo/scene" "$work/game/"
    "$picture_tool" "$work/game"
    [ -z "$sound_tool" ] || "$sound_tool" "$work/game"
    export XDG_DATA_HOME="$work/data"
}

# The sample game the build made for the tests ($demo_game) copied into a fresh game folder with the program;
# the lines given replace the keys they name in its "cfg\init.ini" (or are added), and the user data goes to
# the work folder.
make_demo_game() {
    mkdir -p "$work/data"
    [ -f "${demo_game:-}/demodata.manifest" ] || fail "no sample game in \"${demo_game:-}\": build the tree first"
    cp -r "$demo_game" "$work/game"
    local line key
    for line in "$@"; do
        key="${line%% *}"
        sed -i "/^${key}[ \t,]/d" "$work/game/cfg/init.ini"
        printf '%s\r\n' "$line" >>"$work/game/cfg/init.ini"
    done
    cp "$corvel" "$work/game/corvel"
    export XDG_DATA_HOME="$work/data"
}

# The colour the demo-data maker filled a picture's cell with (its manifest), as RRGGBB.
cell_colour() { awk -v p="$1" -v c="$2" '$1 == "cell" && $2 == p && $3 == c { print $4 }' "$work/game/demodata.manifest"; }

# The whole window titled $title saved as "$work/shots/<name>.bmp"; its path goes to $shot.
shot=""
take_shot() {
    mkdir -p "$work/shots"
    shot="$work/shots/$1.bmp"
    "$window_tool" shot "$title" "$shot"
}

# The colour of a point of a 24-bit bottom-up BMP as RRGGBB.
shot_pixel() {
    local width height row
    width=$(od -An -tu4 -j18 -N4 "$1" | tr -d ' ')
    height=$(od -An -tu4 -j22 -N4 "$1" | tr -d ' ')
    row=$(( (width * 3 + 3) & ~3 ))
    od -An -tx1 -j$(( 54 + (height - 1 - $3) * row + $2 * 3 )) -N3 "$1" | awk '{ print $3 $2 $1 }'
}

# A screenshot named $1 of the window shows, at each point given as "x y picture cell", that cell's colour of
# the manifest; the first point that does not goes to $mismatch.
mismatch=""
screen_shows() {
    local name="$1" point x y picture cell want got
    shift
    take_shot "$name" || { mismatch="no screenshot"; return 1; }
    for point in "$@"; do
        read -r x y picture cell <<<"$point"
        want=$(cell_colour "$picture" "$cell")
        got=$(shot_pixel "$shot" "$x" "$y")
        if [ -z "$want" ] || [ "$got" != "$want" ]; then
            mismatch="($x, $y) shows $got, not $picture cell $cell (${want:-not in the manifest}); see $shot"
            return 1
        fi
    done
}

# A game folder as make_game's, with the demo's talk sample compiled into it and its message window set up, for a
# start by the script tool ($talkscript is the talk-script compiler).
make_tool_game() {
    make_game "$@" 'FPS 60' 'MsgWinFilename testwindow.bmp' 'MsgWinPosX 40' 'MsgWinPosY 500' \
        'MsgNamePosX 80' 'MsgNamePosY 510' 'MsgStringPosX 80' 'MsgStringPosY 560' \
        'MsgFontSize 28' 'MsgMaxCharNum 40' 'MsgMaxLineNum 3' \
        'MsgColorR 255' 'MsgColorG 255' 'MsgColorB 255' 'MsgNameColorR 255' 'MsgNameColorG 255' 'MsgNameColorB 255'
    local demo
    demo="$(dirname "${BASH_SOURCE[0]}")/../../demo/talk"
    "$talkscript" compile "$demo/sample.txt" "$work/game/sample.bin" || fail "the talk sample did not compile"
}

# As the script tool starts the game: its first message waits for a click, so the program runs until closed.
start_tool_game() { start_game SCRIPT_TOOL_EXECUTE sample.bin; }

# The close question, for the $1-th time in this test: answered with the key $2 (Return for yes, Escape for no)
# when the desktop shows its box. SDL's box needs the X core fonts (tools/install-deps.sh installs them); where
# they are missing it cannot show, the question goes to standard error and the first answer, yes, is taken.
close_box=""
close_question_asked() {
    close_box=""
    if [ "$("$window_tool" count '終了確認')" -ge 1 ]; then
        close_box=shown
        return 0
    fi
    [ "$(grep -c '終了確認' "$work/stderr.txt" 2>/dev/null)" -ge "$1" ]
}
answer_close_question() {
    command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"
    wait_for 30 close_question_asked "$1" || fail "the close question was not asked"
    if [ -n "$close_box" ]; then
        # Without a window manager the box gets the keyboard only when given the focus.
        wait_for 10 "$window_tool" focus '終了確認' || fail "could not focus the close question"
        xdotool key "$2" || fail "could not answer the close question"
    elif [ "$2" != Return ]; then
        return 1
    fi
}

# Starts the command after the variable's name in the background and puts its pid in that variable. A subshell
# that starts nothing else waits for it and writes its exit status to a file, which wait_background_end reads:
# this shell's own `wait` can lose a status, since bash forgets an ended child's status once a later child is
# given the same pid, and on a busy machine pids come round again within minutes.
run_in_background() {
    local name="$1" ticket="$work/started.$RANDOM$RANDOM"
    shift
    (
        "$@" &
        child=$!
        : >"$work/ended.$child"
        echo "$child" >"$ticket"
        status=0
        wait "$child" 2>/dev/null || status=$?
        # The work folder is gone when the test ended first and its clean-up killed the command.
        { echo "$status" >"$work/ended.$child"; } 2>/dev/null || true
    ) &
    wait_for 30 test -s "$ticket" || fail "could not start $1"
    printf -v "$name" '%s' "$(<"$ticket")"
}

# Waits up to $2 seconds for the command started with pid $1 to end and puts its exit status in ended_status.
wait_background_end() {
    wait_for "$2" test -s "$work/ended.$1" || return 1
    ended_status=$(<"$work/ended.$1")
}

game_in_its_folder() { cd "$work/game" && exec ./corvel "$@" 2>>"$work/stderr.txt"; }

# The arguments go to the program.
start_game() { run_in_background game_pid game_in_its_folder "$@"; }

game_running() { [ ! -s "$work/ended.$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

# Waits up to $1 seconds for the program to end and puts its exit status in game_status.
wait_game_end() {
    wait_background_end "$game_pid" "$1" || fail "the program did not end within $1 s"
    game_status=$ended_status
    game_pid=""
}

# Under a loaded machine start-up may be slow, but a program that has ended will never write. With a count,
# waits for that many runs' headers.
header_written() {
    game_running || fail "the program ended before writing its log"
    local headers
    headers=$(grep -c '^### --------------' "$log" 2>/dev/null) || true
    [ "${headers:-0}" -ge "${1:-1}" ]
}

window_count() { [ "$("$window_tool" count "$1")" = "$2" ]; }

# The window titled $title: its pixel at a point is the colour given (the last one read stays in $pixel), the
# pointer moved onto a point, and a left press and release of the real pointer there, held for a few frames.
pixel=""
shows() { pixel=$("$window_tool" pixel "$title" $1 $2) && [ "$pixel" = "$3" ]; }
point_at() { "$window_tool" move "$title" $1 $2 >/dev/null; }
click_at() {
    point_at $1 $2
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
}
# A short click, for clicks given again until a check holds: the program keeps a press it has not read yet, so
# none is lost, and a quick beat takes a story on without waiting.
tap_at() {
    point_at $1 $2
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
}

# --- The sample game (make_demo_game), played as a person would -------------------------------------------
# The caller sets title and capture (SDL's disk audio file) and has the audio probe in $audio_probe. Points are
# in the window's pixels: the pictures are laid out for 1280 x 720, the window after the selection is
# 1024 x 576 (a scale of 0.8). Each point lies in its cell's lower right, clear of the cell's label.
logged() { grep -aq "$1" "$log"; }
# The log's Japanese lines are Shift-JIS.
logged_text() { iconv -c -f CP932 -t UTF-8 "$log" | grep -q "$1"; }
window_size() { [ "$("$window_tool" size "$title")" = "$1" ]; }
# The test pictures' first start: the window-type confirmation's plate may show before the window takes
# answers, so Yes is given again until the logo shows.
answer_yes() {
    shows 20 20 101018 && return 0
    click_at 460 328 >/dev/null 2>&1 || true
    return 1
}
# Clicks an empty corner until the test pictures' title name, at (240, 55) scaled, shows.
title_shown() {
    shows 500 100 d0c090 && return 0
    click_at 100 100 >/dev/null 2>&1 || true
    return 1
}
# Waits up to $1 seconds for a screenshot named $2 to show the points after them.
wait_screen() {
    local seconds="$1" name="$2"
    shift 2
    wait_for "$seconds" screen_shows "$name" "$@"
}
# The last half second of the sound written is not silent.
sounding() {
    local rms hz
    read -r rms hz < <("$audio_probe" "$capture" 0.5) || return 1
    awk -v r="$rms" 'BEGIN { exit !(r > 100) }'
}
# The last half second of the captured sound ($capture, read by $audio_probe) is at the pitch (within 5 Hz) and
# not silent; what was heard goes to $heard.
heard=""
hears() {
    local rms hz
    read -r rms hz < <("$audio_probe" "$capture" 0.5) || return 1
    heard="rms $rms, $hz Hz"
    awk -v r="$rms" -v h="$hz" -v want="$1" 'BEGIN { exit !(r > 100 && h > want - 5 && h < want + 5) }'
}
# The question: its plate at (0, 316) and its first message at (438, 316).
demo_question_shown() { screen_shows confirmation '960 336 obj/a002_000.bmp 0' '654 298 obj/a003_000.bmp 0'; }
# The plate may show before the window takes answers: Yes is clicked again until the question is gone.
demo_answer_yes() {
    ! shows 960 336 "$(cell_colour obj/a002_000.bmp 0)" && return 0
    click_at 460 328 >/dev/null 2>&1 || true
    return 1
}
# Clicks an empty corner (OK) until the title's name shows.
demo_title_name='800 150 obj/d000_002.bmp 0'
demo_title_shown() {
    screen_shows title "$demo_title_name" && return 0
    click_at 100 100 >/dev/null 2>&1 || true
    return 1
}
# Clicks the upper middle of the window, clear of the message window's buttons, until the log shows the text.
clicked_until() {
    logged "$1" && return 0
    tap_at 400 200 >/dev/null 2>&1 || true
    return 1
}
# Its plate's lower left, clear of the row of buttons along its foot.
demo_message_window='200 552 sys/msgwin.bmp 0'

# The first start in a fresh user data folder: the window-type selection, type 1 (1024 x 576) decided and
# confirmed, the logo's holds cut short, up to the title with its music and buttons.
demo_first_start_to_title() {
    start_game
    wait_for 60 header_written || fail "no run header in log.txt"
    wait_for 60 window_count "$title" 1 || fail "the window did not appear"
    # The selection in the 800 x 600 window: its screen and the six type buttons.
    wait_screen 60 selection '700 300 obj/a000_000.bmp 0' '471 379 obj/a001_000.bmp 1' ||
        fail "the window-type selection did not show: $mismatch"
    window_size 800x600 || fail "the selection is not in the 800 x 600 window"
    # Type 1, the second of the first row at (381, 345), is pushed; decide is at (358, 451).
    click_at 431 365
    wait_screen 10 type-pushed '471 379 obj/a001_000.bmp 13' ||
        wait_screen 10 type-pushed '471 379 obj/a001_000.bmp 19' || fail "the type button was not pushed: $mismatch"
    click_at 408 471
    wait_for 30 window_size 1024x576 || fail "the window did not become 1024 x 576"
    # The question in the new window; Yes is at (522, 390), scaled.
    wait_for 30 demo_question_shown || fail "no confirmation in the new window: $mismatch"
    wait_for 30 demo_answer_yes || fail "the confirmation was not answered"
    # The logo's strip, then its holds cut short with clicks (OK) until the title's name shows.
    wait_screen 30 logo '500 360 obj/b000_001.bmp 0' || fail "the logo did not show: $mismatch"
    wait_for 90 demo_title_shown || fail "the title did not follow the logo: $mismatch"
    wait_for 30 sounding || fail "the title's music is silent"
    # The main buttons: Start, the first at (256, 636), in its normal cell.
    wait_screen 10 title-buttons '296 542 obj/d001_000.bmp 0' || fail "the title's buttons did not show: $mismatch"
}

# From the title of a first game: Start, then every section of chapter 0 clicked through up to where the story
# asks for the day change.
demo_play_chapter0() {
    click_at 257 529
    wait_for 60 logged 'c000_00.bin' || fail "the first section did not start"
    wait_for 10 logged_text '■チャプター：0' || fail "chapter 0 was not selected"
    logged 'MainStep:00' || fail "the step machine did not start at step 0"
    # Section 0: the street and the message window, waiting for the click; the story's music plays.
    wait_screen 30 section0 '880 240 bg/bg_010_000_000_000_000.bmp 0' "$demo_message_window" ||
        fail "the first section's street and message window did not show: $mismatch"
    wait_for 30 sounding || fail "the story's music is silent"
    sleep 1
    logged 'c000_01.bin' && fail "the first section did not wait for its messages"
    wait_for 90 clicked_until 'c000_01.bin' || fail "the second section did not follow"
    # Section 1: Rio in the middle of the street.
    wait_screen 30 section1 '880 240 bg/bg_010_000_000_000_000.bmp 0' '560 320 chara/rio_000.bmp 0' \
        "$demo_message_window" || fail "the second section's character did not show: $mismatch"
    wait_for 90 clicked_until 'c000_02.bin' || fail "the third section did not follow"
    # Section 2: faded to her room, Rio again.
    wait_screen 30 section2 '880 240 bg/bg_011_000_000_000_000.bmp 0' '560 320 chara/rio_000.bmp 0' \
        "$demo_message_window" || fail "the third section's room did not show: $mismatch"
    wait_for 90 clicked_until 'SEN_TALK:01' || fail "the chapter's end did not reach the step machine"
    wait_for 30 logged_text '日数経過' || fail "the story did not ask for the day change"
    game_running || fail "the program ended"
}

# Closes the window, answering the close question ($1-th of the test) yes, and expects a clean end.
demo_close() {
    "$window_tool" close "$title" || fail "could not close the window"
    answer_close_question "$1" Return || true
    wait_game_end 60
    [ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
}

# A later start: the window type kept, the logo, then the title.
demo_restart_to_title() {
    start_game
    wait_for 60 header_written "$1" || fail "no run header $1 in log.txt"
    wait_for 60 window_count "$title" 1 || fail "the window did not appear again"
    wait_screen 60 second-logo '500 360 obj/b000_001.bmp 0' || fail "the start did not begin at the logo: $mismatch"
    window_size 1024x576 || fail "the start did not keep the window type"
    wait_for 90 demo_title_shown || fail "the title did not follow the logo again: $mismatch"
}

# The story at its forecast step (main step 100, sub-step 8, sub-scene 5; day counter 1 at 8 o'clock, current
# day 0) written into slot 1 by the save tool ($story_save) before the program starts.
demo_forecast_slot() {
    mkdir -p "$work/data/Corvel/save"
    "$story_save" "$work/data/Corvel/save" 1 110=100 105=8 1000=1 2000=1 2001=8 2003=0 s100=5 ||
        fail "the save tool failed"
}
# From the title: Load, the second main button at (402, 636); the load screen's first slot at (90, 144) clicked
# left of its comment button; the question answered Yes. The story goes on from the slot.
demo_load_slot1_from_title() {
    load_screen_shown() {
        screen_shows load-screen '200 255 obj/e004_000.bmp 0' && return 0
        screen_shows title-again "$demo_title_name" || return 1
        click_at 374 529 >/dev/null 2>&1 || true
        sleep 1.5
        return 1
    }
    slot_question() {
        screen_shows load-question '960 336 obj/a002_000.bmp 0' && return 0
        click_at 200 255 >/dev/null 2>&1 || true
        sleep 1
        return 1
    }
    wait_for 60 load_screen_shown || fail "the load screen did not open: $mismatch"
    wait_for 30 slot_question || fail "the slot's question did not show: $mismatch"
    wait_for 30 demo_answer_yes || fail "the question was not answered"
}
# The forecast's upper layer and its lower area (hidden while the tree diagram is open).
demo_forecast='800 440 obj/n000_000.bmp 0'
demo_forecast_lower='480 512 obj/n003_000.bmp 0'
# An X server and a fresh sample game named $1 (its application name and window title, with the debug log) and
# the init.ini lines after it added, its sound going to SDL's disk driver in $capture.
demo_setup() {
    start_x_server
    make_demo_game "AppName $1" "WindowTitle $1" 'DebugMode 1' "${@:2}"
    title="$1"
    capture="$work/capture.raw"
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
}
# The forecast slot written, a first start to the title, the slot loaded and the forecast shown.
demo_open_forecast() {
    demo_forecast_slot
    demo_first_start_to_title
    demo_load_slot1_from_title
    wait_screen 60 forecast "$demo_forecast" "$demo_forecast_lower" || fail "the forecast did not show: $mismatch"
}
# The forecast's second answer (Tovala), its button at (56, 223) hit 70 inside its cell: the story goes on to
# the vote's step and asks for the vote screen.
demo_answer_forecast_second() {
    answered() {
        logged 'SubStep:009' && return 0
        click_at 165 258 >/dev/null 2>&1 || true
        sleep 1
        return 1
    }
    wait_for 30 answered || fail "the answer did not send the story on"
    wait_for 30 logged_text '投票画面' || fail "the story did not ask for the vote"
}
# How many times the log holds a line; "text" as $2 for a Japanese one, which the log holds in Shift-JIS.
log_count() {
    if [ "${2:-}" = text ]; then
        iconv -c -f CP932 -t UTF-8 "$log" | grep -c "$1" || true
    else
        grep -ac "$1" "$log" || true
    fi
}
# A click at the neutral point is OK wherever the story is: left of the interrogation's panels, clear of the
# message window's buttons and every screen's controls. It is clicked until the log holds the line more than
# $2 times ("text" as $3 for a Japanese line).
clicked_past() {
    [ "$(log_count "$1" "${3:-}")" -gt "$2" ] && return 0
    tap_at 150 450 >/dev/null 2>&1 || true
    sleep 0.1
    return 1
}
# The title's gallery button at (490, 528) opens its menu, whose first three buttons at (518, 380), (518, 428)
# and (518, 476) open the picture gallery, the replay gallery and the music room. The menu button at $1 is
# clicked until the screenshot named $2 shows the points after them, each click given time to be seen; when the
# menu is not open, the title's gallery button first, only while the title shows (a slow screen opened by the
# menu would take the click).
demo_gallery_opens() {
    local button="$1" name="$2"
    shift 2
    screen_shows "$name" "$@" && return 0
    click_at $button >/dev/null 2>&1 || true
    wait_screen 5 "$name" "$@" && return 0
    screen_shows title "$demo_title_name" && click_at 490 528 >/dev/null 2>&1
    sleep 1.5
    return 1
}
# The right button until the title's name shows.
demo_back_to_title() {
    screen_shows title "$demo_title_name" && return 0
    point_at 300 300 && xdotool click 3 || true
    sleep 0.5
    return 1
}
# The forecast's tree button at (12, 581) opens the tree diagram over it, its background at (0, 8).
demo_tree_diagram='960 472 obj/m000_000.bmp 0'
demo_tree_opened() {
    screen_shows tree "$demo_tree_diagram" && return 0
    click_at 73 489 >/dev/null 2>&1 || true
    sleep 1.5
    return 1
}
# Clicks the point ($2, $3) a second apart, so that no click falls on what the one before led to, until the
# log shows $1.
demo_clicked_until() {
    logged "$1" && return 0
    click_at "$2" "$3" >/dev/null 2>&1 || true
    sleep 1
    return 1
}

# A first game played through chapter 0 and the day change into the first day's chapter, its choice answered
# with the left way, whose chapter 10 leaves the story at the interrogation at rank 0: its rank chart and header
# checked on a screenshot, with the pointer parked left of the panels' play area.
demo_park_pointer() { point_at 150 450 >/dev/null 2>&1 || true; }
# The chart's frame at (1073, 0) in its lower right, its first row's first cell at (1146, 100) and the status
# frame at (1002, 19).
demo_interrogation=('1016 156 obj/l003_000.bmp 0' '944 97 obj/l003_002.bmp 0' '1014 36 obj/l002_002.bmp 0')
demo_play_to_interrogation() {
    demo_first_start_to_title
    demo_play_chapter0
    wait_for 60 logged 'c001_00.bin' || fail "the first day's first section did not start"
    wait_for 90 clicked_until 'c001_01.bin' || fail "the first day's second section did not follow"
    # The choice: two buttons side by side, the left way's at (522, 390), its cell 108 x 40; Kai's line is
    # clicked on until it shows.
    choice_shown() {
        screen_shows choice '495 338 obj/a003_001.bmp 0' && return 0
        click_at 400 200 >/dev/null 2>&1 || true
        return 1
    }
    wait_for 90 choice_shown || fail "the choice did not show: $mismatch"
    wait_for 30 demo_clicked_until 'c010_00.bin' 460 328 || fail "the left way's chapter did not start"
    logged 'c020_00.bin' && fail "the right way's chapter started"
    wait_for 90 clicked_until 'SEN_PLAYVIEW:06' || fail "the left way's chapter did not leave the interrogation next"
    demo_park_pointer
    wait_screen 60 interrogation "${demo_interrogation[@]}" ||
        fail "the interrogation's chart and header did not show: $mismatch"
}

# Where the pixels of a picture's cell lie in the window: their middle goes to $middle when there are 200 or
# more of them.
middle=""
cell_middle() {
    local x y count
    read -r x y count < <("$window_tool" find "$title" "$(cell_colour "$1" "$2")") || return 1
    [ "${count:-0}" -ge 200 ] || return 1
    middle="$x $y"
}
# At the interrogation: a question panel (its picture $1), found by its cells' colour since the panels float
# and wobble, pointed (drawn on top in its pointed cell) and then pressed, until the log shows its chapter $2; a
# panel that moved off the point is looked for again.
demo_ask_panel() {
    local panel="$1" chapter="$2"
    panel_asked() {
        logged "c${chapter}_00.bin" && return 0
        demo_park_pointer
        sleep 0.3
        cell_middle "$panel" 0 || cell_middle "$panel" 1 || return 1
        point_at $middle
        # A loaded machine draws the pointed panel late, and takes the press late.
        wait_for 2 cell_middle "$panel" 1 || return 1
        xdotool mousedown 1
        sleep 0.15
        xdotool mouseup 1
        wait_for 3 logged "c${chapter}_00.bin"
    }
    wait_for 90 panel_asked || fail "the question $panel could not be asked"
}
# At the interrogation: Kelune's first panel (obj/l011_011.bmp) asked; its chapter 1000 plays to its end,
# clicked through.
demo_ask_kelune_first_panel() {
    demo_ask_panel obj/l011_011.bmp 1000
    logged_text '■チャプター：1000' || fail "the panel did not select chapter 1000"
    wait_for 90 clicked_until 'SEN_PLAYVIEW:00' || fail "the panel's chapter did not play to its end"
}
