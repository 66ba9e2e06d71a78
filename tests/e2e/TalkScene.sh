#!/usr/bin/env bash
# The talk host plays the sample scene of demo/talk: the message window where the settings put it, the
# speaker's name and the text typing out, a click completing the text and the next bringing the next message,
# the first message's voice in the captured sound, and status 0 once the script has run out.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
audio_probe="$5"
talkscript="$6"
demo="$7"
source "$(dirname "$0")/common.sh"

title=CorvelTalk
capture="$work/capture.raw"
window_color=283c78
# Inside the window picture (40, 500, 1200 x 200), below the text; the name's and the text's rectangles.
wx=640
wy=680
name_rect="80 510 300 40"
text_rect="80 560 1100 100"

start_x_server
make_game "AppName $title" "WindowTitle $title" 'DebugMode 0' 'FPS 60' 'TalkScript sample.bin' \
    'MsgWinFilename testwindow.bmp' 'MsgWinPosX 40' 'MsgWinPosY 500' \
    'MsgNamePosX 80' 'MsgNamePosY 510' 'MsgStringPosX 80' 'MsgStringPosY 560' \
    'MsgFontSize 28' 'MsgMaxCharNum 40' 'MsgMaxLineNum 3' \
    'MsgColorR 255' 'MsgColorG 255' 'MsgColorB 255' 'MsgNameColorR 255' 'MsgNameColorG 255' 'MsgNameColorB 255' \
    'MsgButtonDeclFilename msgwin_buttons.txt'
"$talkscript" compile "$demo/sample.txt" "$work/game/sample.bin" || fail "the sample did not compile"
cp "$demo/msgwin_buttons.txt" "$work/game/"
mkdir -p "$work/game/voice"
cp "$work/game/testtune.ogg" "$work/game/voice/sample001.ogg"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count "$title" 1 || fail "the window never appeared"
wait_for 30 "$window_tool" focus "$title" || fail "could not focus the window"

pixel=""
window_shown() { pixel=$("$window_tool" pixel "$title" "$wx" "$wy") && [ "$pixel" = "$window_color" ]; }
bright() { "$window_tool" bright "$title" $1; }
some_name() { [ "$(bright "$name_rect")" -gt 0 ]; }
some_text() { [ "$(bright "$text_rect")" -gt 0 ]; }

wait_for 60 window_shown || fail "the message window never showed where the settings put it ($pixel)"
wait_for 30 some_name || fail "the speaker's name never showed"
wait_for 30 some_text || fail "the text never began"
early=$(bright "$text_rect")
sleep 0.5
later=$(bright "$text_rect")
[ "$later" -gt "$early" ] || fail "the text was not typing out ($early, then $later bright pixels)"

# The voice starts with the message: a second of the tune, at its pitch.
sleep 1
read -r rms hz < <("$audio_probe" "$capture" 1.0) || fail "could not read the capture"
echo "heard: rms $rms, $hz Hz"
awk -v r="$rms" 'BEGIN { exit !(r > 1000) }' || fail "the voice is silent (rms $rms)"
awk -v h="$hz" 'BEGIN { exit !(h > 435 && h < 445) }' || fail "the voice is not the tune ($hz Hz)"

# Typed at the slowest speed the first message needs about seven seconds; the click completes it at once
# (the few seconds allowed are for a loaded machine).
"$window_tool" click "$title" "$wx" "$wy" >/dev/null || fail "could not click"
whole=0
steady() {
    whole=$(bright "$text_rect")
    sleep 0.3
    [ "$(bright "$text_rect")" = "$whole" ]
}
wait_for 3 steady || fail "the click did not complete the text"
[ "$whole" -gt "$later" ] || fail "the completed text is no longer than the typing one ($whole, $later)"

"$window_tool" click "$title" "$wx" "$wy" >/dev/null || fail "could not click"
next_started() { local n; n=$(bright "$text_rect"); [ "$n" -gt 0 ] && [ "$n" -lt "$whole" ]; }
wait_for 30 next_started || fail "the next message never came"

# The rest of the scene: click through until the script ends and the program with it.
through() {
    game_running || return 0
    "$window_tool" click "$title" "$wx" "$wy" >/dev/null 2>&1 || true
    ! game_running
}
wait_for 60 through || fail "the script never ended"
wait_game_end 30
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
