#!/usr/bin/env bash
# The sample game played through as a person plays it, by pointer, clicks and keys alone, from New game to the
# staff roll: the prologue with its message window and log, the day changes, the first day's choices, every
# interrogation of the five days with the question that ranks the heroine up (read from the game's question
# files), the rank-ups with their trees, the elapsed-time screens, the truths, the forecasts with the tree
# diagram, the votes foreseen rightly, the devil pictures' last stages, the last night's save choice, the
# ending's choice and the staff roll, then the title with the galleries unlocked. On the third day the game is
# saved at the interrogation from the in-story bar, quit, started again and loaded from that slot; after the
# first ending the slot saved at the save choice is loaded and the second ending played. Screens are checked
# against the colours of the maker's manifest or by log lines, the music by the captured sound. A failure keeps
# the screenshots and log.txt in the folder given last; the steps and the time go to standard output.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
rm -rf "$artifacts"

started=$(date +%s)
step() { echo "[$(($(date +%s) - started)) s] $*"; }

# At 120 frames a second the story's frame-counted waits and animations take half the time, and so does the
# play-through.
demo_setup CorvelStory 'FPS 120'
cfg="$work/game/cfg"

# The music: the title's, the days', the truths' and endings', the vote's and the staff roll's.
title_hz=330
story_hz=262
truth_hz=392
vote_hz=220
roll_hz=294

# The log holds the line $2 times or more ("text" as $3 for a Japanese line).
logged_times() { [ "$(log_count "$1" "${3:-}")" -ge "$2" ]; }
# A value of a key and value file of the game, as the engine reads it (Shift-JIS, CRLF).
setting() { tr -d '\r' <"$cfg/$1" | awk -v k="$2" '$1 == k { print $2; exit }'; }

# --- The front screens and the prologue -----------------------------------------------------------------------
demo_first_start_to_title
wait_for 30 hears "$title_hz" || fail "the title's music is not playing ($heard)"
step "title"
click_at 257 529
wait_for 60 logged 'c000_00.bin' || fail "New game did not start the prologue"
# The street, the message window over it with its buttons in a row along its foot and the wait mark right of
# them; the first message, 27 characters, on one line past the nineteenth character.
button_at() { echo "$(((420 + 104 * $1 + 90) * 4 / 5)) $(((660 + 30) * 4 / 5)) sys/msgwin_buttons.bmp $1"; }
wait_screen 30 prologue '880 240 bg/bg_010_000_000_000_000.bmp 0' "$demo_message_window" "$(button_at 3)" \
    "$(button_at 4)" "$(button_at 6)" || fail "the prologue's street and message window did not show: $mismatch"
# The wait mark steps through its four cells at (1180, 662).
wait_mark_shown() {
    local cell
    pixel=$("$window_tool" pixel "$title" 968 554) || return 1
    for cell in 0 1 2 3; do
        [ "$pixel" = "$(cell_colour sys/waitmark.bmp "$cell")" ] && return 0
    done
    return 1
}
wait_for 30 wait_mark_shown || fail "the wait mark is not right of the buttons (it shows $pixel)"
# The first line, typed out, reaches past x 612 (the twentieth character) in the window's y 441 to 463.
line_is_long() { [ "$("$window_tool" bright "$title" 500 442 160 20)" -gt 100 ]; }
wait_for 30 line_is_long || fail "the first message wrapped before its twentieth character"
wait_for 30 hears "$story_hz" || fail "the story's music is not playing ($heard)"
# The log over the scene: its black screen dims the street so that its white text reads.
street=$(cell_colour bg/bg_010_000_000_000_000.bmp 0)
log_open() {
    local pixel
    pixel=$("$window_tool" pixel "$title" 880 240) || return 1
    [ "$pixel" != "$street" ] && [ $((16#${pixel:0:2})) -lt 96 ] && [ $((16#${pixel:2:2})) -lt 96 ] &&
        [ $((16#${pixel:4:2})) -lt 96 ] && return 0
    click_at 542 542 >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 log_open || fail "the log did not dim the scene behind it"
take_shot log
log_closed() {
    shows 880 240 "$street" && return 0
    point_at 400 200 && xdotool click 3 || true
    sleep 1
    return 1
}
wait_for 30 log_closed || fail "the log did not close"
wait_for 90 clicked_until 'c000_01.bin' || fail "the prologue's second section did not follow"
wait_screen 30 rio '560 320 chara/rio_000.bmp 0' || fail "Rio did not come in: $mismatch"
wait_for 90 clicked_until 'SEN_TALK:01' || fail "the prologue did not play to its end"
step "prologue"

# --- The first day --------------------------------------------------------------------------------------------
# The day change: the first day's picture dropping in over the bulb-lit room.
wait_for 30 logged_text '日数経過' || fail "the story did not ask for the day change"
wait_screen 30 day-change '600 330 obj/p002_000.bmp 0' || fail "the day change did not show the first day: $mismatch"
wait_for 60 logged 'c001_00.bin' || fail "the day change did not lead to the first day"
# The room in the morning is empty: Rio stayed in the prologue.
wait_screen 30 morning '560 240 bg/bg_011_000_000_000_000.bmp 0' '880 240 bg/bg_011_000_000_000_000.bmp 0' ||
    fail "the morning's room does not stand empty: $mismatch"
wait_for 90 clicked_until 'c001_01.bin' || fail "the first day's second section did not follow"
# The choice: its question, then Yes and No; Yes (522, 390) takes the street first.
choice() {
    screen_shows "choice-$1" "$2" '495 338 obj/a003_001.bmp 0' '580 338 obj/a003_001.bmp 1' && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
answer_choice() { wait_for 30 demo_clicked_until "$1" "$2" "$3" || fail "the choice's answer did not take"; }
wait_for 90 choice street '670 300 obj/t000_000.bmp 0' || fail "the first day's choice did not show: $mismatch"
answer_choice 'c010_00.bin' 460 328
wait_for 90 clicked_until 'SEN_PLAYVIEW:06' || fail "the street's chapter did not lead to the interrogation"
step "first day"

# --- The interrogation, round by round --------------------------------------------------------------------------
# The heroines in the interrogation's order; their buttons at (752 + 118 h, 50).
heroines=(Kelune Tovala Pesri)
heroine_button() { echo "$(((752 + 118 * $1 + 55) * 4 / 5)) 60"; }
# The panel that answers heroine h's rank at the level, from the level's question file.
answer_of() { setting "question_0$(($1 + 1)).ini" "${heroines[$2]}Level0$(($1 + 1))Rank0$(($3 + 1))AnsNum"; }
# The interrogation shows the panel (in its normal or pointed cell): its heroine is the one asked.
panel=""
panel_shown() {
    demo_park_pointer
    sleep 0.3
    cell_middle "$panel" 0 || cell_middle "$panel" 1
}
# One round at the open interrogation: heroine h, her button clicked until her panels show, asked her rank's
# answering question at the level, and its chapter played to its end.
ask() {
    local level="$1" h="$2" rank="$3" answer chapter
    answer=$(answer_of "$level" "$h" "$rank")
    [ -n "$answer" ] || fail "no answer for ${heroines[$h]} at level $level rank $rank"
    chapter=$((1000 * (h + 1) + 100 * level + 10 * rank + answer))
    panel="obj/l0$((11 + h))_${level}$((rank + 1))$((answer + 1)).bmp"
    chosen() {
        panel_shown && return 0
        click_at $(heroine_button "$h") >/dev/null 2>&1 || true
        sleep 1
        return 1
    }
    wait_for 60 chosen || fail "${heroines[$h]}'s panel $panel did not show"
    local ended
    ended=$(log_count 'SEN_PLAYVIEW:00')
    demo_ask_panel "$panel" "$chapter"
    wait_for 120 clicked_past 'SEN_PLAYVIEW:00' "$ended" || fail "chapter $chapter did not play to its end"
}
# The interrogations the story has asked for (its log line, kept over a restart); a slot loaded at one
# reopens it without the line.
interrogations=0
# After a round: the rank-up and, without a truth, the elapsed-time screen (and chapter 50 on the first day at
# fourteen hours) are clicked through until the next interrogation opens.
next_interrogation() {
    wait_for 120 clicked_past '尋問内容選択' "$interrogations" text || fail "interrogation $((interrogations + 1)) did not open"
    interrogations=$((interrogations + 1))
}
# The first round of the game looks at each screen of the loop on its way.
first_round() {
    ask 0 "$@"
    # The rank-up: the judgement shows the tree with the heroine's plate; the elapsed-time screen's caption.
    wait_screen 60 rank-up "$demo_tree_diagram" || fail "the rank-up's tree did not show: $mismatch"
    wait_for 90 clicked_past '時間経過' 0 text || fail "the rank-up did not lead to the elapsed-time screen"
    wait_screen 30 elapsed-time '758 206 obj/q000_000.bmp 0' || fail "the elapsed-time screen did not show: $mismatch"
    next_interrogation
}
# The rounds of a level in an order its locks allow, each "heroine rank"; the last one reveals the truth.
rounds() {
    local level="$1"
    shift
    local pair last=$(($# - 1)) i=0
    for pair in "$@"; do
        # shellcheck disable=SC2086
        ask "$level" $pair
        [ "$i" -lt "$last" ] && next_interrogation
        i=$((i + 1))
    done
}

wait_for 60 logged_text '尋問内容選択' || fail "the story did not ask for the interrogation"
interrogations=1
demo_park_pointer
wait_screen 60 interrogation "${demo_interrogation[@]}" || fail "the interrogation did not show: $mismatch"
wait_for 30 hears "$story_hz" || fail "the interrogation's music is not playing ($heard)"
first_round 1 0
step "first round"
# Day 1: Tovala's first rank lets Pesri's second open, Pesri's third Tovala's third, Tovala's third Kelune's
# third. The fourth round ends at fourteen hours, which plays chapter 50 on the way.
rounds 0 "2 0" "2 1" "2 2" "1 1" "1 2" "0 0" "0 1" "0 2"
logged 'c050_00.bin' || fail "fourteen hours left did not play chapter 50"

# --- The first truth, the second choice, the forecast and the vote -----------------------------------------------
truth() {
    wait_for 120 clicked_past "c$1_00.bin" 0 || fail "the truth's chapter $1 did not start"
    wait_screen 30 "truth-$1" "880 240 cg/ev_001_00$2.bmp 0" || fail "the truth's event picture did not show: $mismatch"
    wait_for 30 hears "$truth_hz" || fail "the truth's music is not playing ($heard)"
}
truth 4500 0
step "first truth"
wait_for 90 choice truth '670 300 obj/t000_000.bmp 1' || fail "the first day's second choice did not show: $mismatch"
answer_choice 'c4510_00.bin' 460 328
wait_screen 30 rio-told '560 320 chara/rio_000.bmp 0' || fail "Rio did not listen to the truth: $mismatch"
# The forecast: the heroine the vote elects (the vote's settings), answered with her button: Kelune at (441, 81),
# Tovala at (56, 223), Pesri at (806, 261). Its tree button opens the tree diagram once, NO closes it.
forecast_button=("165 258" "473 145" "765 289")
forecast() {
    local day="$1" elected
    elected=$(setting vote_base.ini "ElectedNum0$day")
    wait_for 120 clicked_past '予想画面' $((day - 1)) text || fail "the forecast of day $day did not open"
    wait_screen 60 "forecast-$day" "$demo_forecast" "$demo_forecast_lower" || fail "the forecast did not show: $mismatch"
    if [ "$day" = 1 ]; then
        wait_for 30 demo_tree_opened || fail "the tree diagram did not open: $mismatch"
        tree_closed() {
            screen_shows forecast-again "$demo_forecast_lower" && return 0
            point_at 400 300 && xdotool click 3 || true
            sleep 1
            return 1
        }
        wait_for 30 tree_closed || fail "NO did not close the tree diagram: $mismatch"
    fi
    answered() {
        logged_times '投票画面' "$day" text && return 0
        click_at ${forecast_button[$elected]} >/dev/null 2>&1 || true
        sleep 1
        return 1
    }
    wait_for 30 answered || fail "the forecast's answer did not send the story to the vote"
}
# The vote: clicks cut its introduction short until it runs with its clock, skip button and columns and its
# music; the skip button ends it, and the chapter of a right forecast plays to the next day.
vote() {
    local day="$1" chapter=$((($1 + 39) * 100))
    vote_running() {
        screen_shows "vote-$day" '905 57 obj/o007_000.bmp 0' '1000 48 obj/o001_000.bmp 0' \
            '348 432 obj/o010_000.bmp 0' && return 0
        click_at 512 300 >/dev/null 2>&1 || true
        sleep 1
        return 1
    }
    wait_for 90 vote_running || fail "the running vote did not show: $mismatch"
    wait_for 30 hears "$vote_hz" || fail "the vote's music is not playing ($heard)"
    wait_for 30 demo_clicked_until "c${chapter}_00.bin" 1000 48 || fail "the skip button did not end vote $day"
    wait_screen 30 "vote-result-$day" '880 240 bg/bg_013_000_000_000_000.bmp 0' ||
        fail "the vote's chapter did not show the square: $mismatch"
    wait_for 90 clicked_past 'SEN_PLAYVIEW:02' $((day - 1)) || fail "chapter $chapter did not lead to the next day"
}
forecast 1
vote 1
step "first vote"

# --- Days 2 to 5 ------------------------------------------------------------------------------------------------
# The day change shows the new day's picture; the morning's chapter leads to the interrogation.
morning() {
    local day="$1"
    wait_for 60 logged_times '日数経過' "$day" text ||
        fail "the story did not ask for day $day's day change"
    wait_screen 30 "day-$day" "600 330 obj/p002_00$((day - 1)).bmp 0" ||
        fail "the day change did not show day $day: $mismatch"
    wait_for 120 clicked_past "c$((day - 1))00_00.bin" 0 || fail "day $day's morning did not start"
    next_interrogation
}
# Each day's truth is followed by its forecast and vote.
truth_and_vote() {
    truth "$1" "$2"
    forecast "$3"
    vote "$3"
}
morning 2
# Day 2: Tovala's second rank opens Kelune's first, Pesri's third Kelune's second, Kelune's third Tovala's third.
rounds 1 "1 0" "1 1" "0 0" "2 0" "2 1" "2 2" "0 1" "0 2" "1 2"
truth_and_vote 4600 1 2
step "day 2"

# Day 3: saved at the interrogation from the in-story bar, the program quit and started again, the slot loaded.
morning 3
# The confirmation's plate, whatever its question; a slot's question answered Yes until the slot's file is
# written.
plate_shown() { screen_shows question '960 336 obj/a002_000.bmp 0'; }
slot_saved() {
    local slot="$1" x="$2"
    asked() {
        plate_shown && return 0
        click_at "$x" 255 >/dev/null 2>&1 || true
        sleep 1
        return 1
    }
    wait_for 30 asked || fail "slot $slot's question did not show: $mismatch"
    wait_for 30 demo_answer_yes || fail "slot $slot's question was not answered"
    wait_for 30 test -s "$work/data/Corvel/save/save00$slot.sav" || fail "slot $slot was not written"
}
# The in-story bar rises while the pointer stays below its top edge; its save button at (273, 662) opens the
# save screen, its first slot at (90, 144).
bar_save_opened() {
    screen_shows save-screen '200 255 obj/e004_000.bmp 0' && return 0
    if screen_shows bar-interrogation "${demo_interrogation[@]}"; then
        point_at 258 562
        sleep 0.8
        point_at 258 546
        sleep 0.5
        xdotool mousedown 1
        sleep 0.15
        xdotool mouseup 1
    fi
    sleep 1.5
    return 1
}
demo_park_pointer
wait_screen 60 day3-interrogation "${demo_interrogation[@]}" || fail "day 3's interrogation did not show: $mismatch"
wait_for 90 bar_save_opened || fail "the in-story bar did not open the save screen: $mismatch"
slot_saved 1 200
back_from_save() {
    screen_shows back-to-interrogation "${demo_interrogation[@]}" && return 0
    point_at 400 300 && xdotool click 3 || true
    sleep 1.5
    return 1
}
wait_for 30 back_from_save || fail "the save screen did not return to the interrogation: $mismatch"
demo_close 1
step "saved and quit"
demo_restart_to_title 2
demo_load_slot1_from_title
demo_park_pointer
wait_screen 60 loaded-interrogation "${demo_interrogation[@]}" || fail "the slot did not bring the interrogation back: $mismatch"
step "loaded"
# Day 3: Kelune's first rank, Tovala's first opens Kelune's second, which opens Pesri's second; Pesri's third
# opens Kelune's third and, with Pesri's second, Tovala's second and third.
rounds 2 "0 0" "1 0" "0 1" "2 0" "2 1" "2 2" "0 2" "1 1" "1 2"
truth_and_vote 4700 2 3
step "day 3"

# Day 4: Kelune's first two ranks open Pesri's second, which opens Kelune's third; Pesri's third and Kelune's
# third open Tovala's second and third.
morning 4
rounds 3 "0 0" "0 1" "2 0" "2 1" "0 2" "2 2" "1 0" "1 1" "1 2"
truth_and_vote 4800 3 4
step "day 4"

# Day 5: each heroine's last rank breaks her devil picture at its last stage, whose chapter plays before her
# tree comes back.
morning 5
rounds 4 "0 0" "0 1" "2 0" "0 2" "2 1" "2 2" "1 0" "1 1" "1 2"
truth 4900 4
for chapter in 910 920 930; do
    logged "c${chapter}_00.bin" || fail "the devil picture's last stage did not play chapter $chapter"
done
forecast 5
vote 5
step "day 5"

# --- The last night, the save choice and the first ending ---------------------------------------------------------
wait_for 120 clicked_past 'c500_00.bin' 0 || fail "the last night did not start"
wait_for 90 choice save '670 300 obj/t000_000.bmp 2' || fail "the save choice did not show: $mismatch"
click_at 460 328
# Yes opens the save screen over the story: the second slot at (461, 144), then back with NO.
wait_screen 60 save-before-end '500 255 obj/e004_000.bmp 0' || fail "the save choice's Yes did not open the save screen: $mismatch"
slot_saved 2 500
back_to_story() {
    logged 'c503_00.bin' && screen_shows dawn '880 240 bg/bg_014_000_000_000_000.bmp 0' && return 0
    point_at 400 300 && xdotool click 3 || true
    sleep 1.5
    return 1
}
wait_for 30 back_to_story || fail "the story did not go on at dawn after the save: $mismatch"
step "saved before the end"
# The ending's choice: three buttons one below the other at (390, 279 + 55 i).
ending_choice() {
    screen_shows ending-choice '670 212 obj/t000_000.bmp 3' "$1" && return 0
    click_at 400 200 >/dev/null 2>&1 || true
    return 1
}
# An ending: its event picture and music, the staff roll with its own list and music, its last words, the title.
ending() {
    local route="$1" chapter=$((600 + 10 * $1))
    wait_for 60 logged "c${chapter}_00.bin" || fail "route $route's ending did not start"
    wait_screen 30 "ending-$route" "880 240 cg/ev_002_00$route.bmp 0" || fail "route $route's ending did not show: $mismatch"
    wait_for 30 hears "$truth_hz" || fail "the ending's music is not playing ($heard)"
    wait_for 90 clicked_past 'SEN_TALK:01' "$(log_count 'SEN_TALK:01')" || fail "route $route's ending did not play to its end"
    wait_screen 60 "roll-$route" '900 20 obj/s000_000.bmp 0' '200 50 obj/s000_001.bmp 0' ||
        fail "the staff roll did not show: $mismatch"
    wait_for 30 hears "$roll_hz" || fail "the staff roll's music is not playing ($heard)"
    wait_for 240 clicked_past "c$((chapter + 2))_00.bin" 0 || fail "the staff roll did not end into chapter $((chapter + 2))"
    wait_for 90 demo_title_shown || fail "the title did not come back after route $route: $mismatch"
}
wait_for 90 ending_choice '600 232 obj/t001_000.bmp 0' || fail "the ending's choice did not show: $mismatch"
wait_for 30 demo_clicked_until 'c600_00.bin' 512 243 || fail "Believe Kelune did not take"
ending 0
step "first ending"

# --- The galleries unlocked by what was seen -------------------------------------------------------------------
# The picture gallery's third category: the truths' and the endings' entries open (cells 1 and 2 of the second
# row), the music room: the staff roll's track (the seventh of its table) played by a click on it.
wait_for 60 demo_gallery_opens "518 380" picture-gallery '466 483 obj/f001_000.bmp 2' || fail "the picture gallery did not open: $mismatch"
third_tab() {
    screen_shows gallery-story '376 340 obj/f003_005.bmp 0' '556 340 obj/f003_006.bmp 0' && return 0
    click_at 400 460 >/dev/null 2>&1 || true
    sleep 1
    return 1
}
wait_for 30 third_tab || fail "the story's truths and endings are not unlocked in the gallery: $mismatch"
wait_for 30 demo_back_to_title || fail "the picture gallery did not return to the title: $mismatch"
wait_for 60 demo_gallery_opens "518 476" music-room '364 240 obj/g000_000.bmp 0' || fail "the music room did not open: $mismatch"
track_played() {
    hears "$roll_hz" && return 0
    click_at 513 265 >/dev/null 2>&1 || true
    sleep 1.5
    return 1
}
wait_for 30 track_played || fail "a click on the staff roll's track did not play it ($heard)"
wait_for 30 demo_back_to_title || fail "the music room did not return to the title: $mismatch"
step "galleries"

# --- The second ending from the slot saved at the save choice ----------------------------------------------------
load_second_slot() {
    logged_times 'c503_00.bin' 2 && return 0
    if plate_shown; then
        demo_answer_yes || true
    elif screen_shows load-screen '500 255 obj/e004_000.bmp 0'; then
        click_at 500 255 >/dev/null 2>&1 || true
    elif screen_shows gallery-menu '590 395 obj/d001_002.bmp 2'; then
        # The galleries came back to the title's gallery menu, which the right button closes.
        point_at 300 300 && xdotool click 3 || true
        sleep 1
    elif screen_shows title-again "$demo_title_name"; then
        click_at 374 529 >/dev/null 2>&1 || true
        sleep 1.5
    fi
    return 1
}
wait_for 90 load_second_slot || fail "the slot saved before the end did not load"
wait_for 90 ending_choice '600 276 obj/t001_000.bmp 1' || fail "the ending's choice did not come again: $mismatch"
wait_for 30 demo_clicked_until 'c610_00.bin' 512 287 || fail "Believe Tovala did not take"
ending 1
step "second ending"
game_running || fail "the program ended"
demo_close 2
step "done"
echo "PASS in $(($(date +%s) - started)) s"
