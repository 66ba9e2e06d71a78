# Sourced by the talk end-to-end scripts after common.sh: the game folder of the talk sample of demo/talk, and
# what its pictures and sounds look and sound like (tools/testpicture/TalkDemo.h, tools/testsound/TestSound.h).
title=CorvelTalk
capture="$work/capture.raw"
# Inside the window picture (40, 500, 1200 x 200), below the text; the name's and the text's rectangles.
window_color=283c78
wx=640
wy=680
name_rect="80 510 300 40"
text_rect="80 560 1100 100"
# The background's sky and ground; the character, centred 160 from the top: its head and its body, with sky
# beside the body; the two event pictures of the junction's ways.
sky_color=4a90c8
ground_color=5a7a3a
head_color=f0c8a0
body_color=c04848
cg_colors=(d06080 50b080)
music_hz=330
voice_hz=440

make_talk_game() {
    make_game "AppName $title" "WindowTitle $title" 'DebugMode 0' 'FPS 60' 'TalkScript sample.bin' \
        'MsgWinFilename testwindow.bmp' 'MsgWinPosX 40' 'MsgWinPosY 500' \
        'MsgNamePosX 80' 'MsgNamePosY 510' 'MsgStringPosX 80' 'MsgStringPosY 560' \
        'MsgFontSize 28' 'MsgMaxCharNum 40' 'MsgMaxLineNum 3' \
        'MsgColorR 255' 'MsgColorG 255' 'MsgColorB 255' 'MsgNameColorR 255' 'MsgNameColorG 255' \
        'MsgNameColorB 255' 'MsgButtonDeclFilename msgwin_buttons.txt'
    "$talkscript" compile "$demo/sample.txt" "$work/game/sample.bin" || fail "the sample did not compile"
    cp "$demo/msgwin_buttons.txt" "$work/game/"
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
}

# Starts the host with the arguments and waits for its window.
start_talk() {
    start_game "$@"
    wait_for 60 header_written || fail "no run header in log.txt"
    wait_for 60 window_count "$title" 1 || fail "the window never appeared"
    wait_for 30 "$window_tool" focus "$title" || fail "could not focus the window"
}

pixel() { "$window_tool" pixel "$title" "$1" "$2"; }
bright() { "$window_tool" bright "$title" $1; }
click() { "$window_tool" click "$title" "$wx" "$wy" >/dev/null || fail "could not click"; }

background_shown() { [ "$(pixel 100 100)" = "$sky_color" ] && [ "$(pixel 100 460)" = "$ground_color" ]; }
character_in_place() {
    [ "$(pixel 640 250)" = "$head_color" ] && [ "$(pixel 640 400)" = "$body_color" ] &&
        [ "$(pixel 520 400)" = "$sky_color" ] && [ "$(pixel 760 400)" = "$sky_color" ]
}
window_shown() { [ "$(pixel "$wx" "$wy")" = "$window_color" ]; }
# The event picture of a way, over the whole screen but the window: the character is gone with it.
event_picture_shown() { [ "$(pixel 100 100)" = "${cg_colors[$1]}" ] && [ "$(pixel 640 400)" = "${cg_colors[$1]}" ]; }

# Some half second of the sound captured so far was at the pitch (within 5 Hz) and not silent: under load the
# checks before this one can outlast a short sound.
was_heard() {
    local rms hz
    while read -r rms hz; do
        heard="rms $rms, $hz Hz"
        awk -v r="$rms" -v h="$hz" -v want="$1" 'BEGIN { exit !(r > 100 && h > want - 5 && h < want + 5) }' &&
            return 0
    done < <("$audio_probe" "$capture" 0.5 0)
    return 1
}

# The text is no longer typing out: two readings apart are the same; its bright pixels go to $whole.
whole=0
text_steady() {
    whole=$(bright "$text_rect")
    sleep 0.3
    [ "$whole" -gt 0 ] && [ "$(bright "$text_rect")" = "$whole" ]
}

# Clicks until the script has run out and the program with it; status 0.
click_through() {
    through() {
        game_running || return 0
        "$window_tool" click "$title" "$wx" "$wy" >/dev/null 2>&1 || true
        ! game_running
    }
    wait_for 60 through || fail "the script never ended"
    wait_game_end 30
    [ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
}
