#!/usr/bin/env bash
# The program plays its test tune through SDL's disk audio driver: once the window is active and the fade-in
# is over, the captured output is the tune at its pitch; it falls silent while the window is inactive and
# comes back with the focus; no sound failure is logged.
corvel="$1"
window_tool="$2"
picture_tool="$3"
sound_tool="$4"
audio_probe="$5"
source "$(dirname "$0")/common.sh"

bytes_per_second=176400
capture="$work/capture.raw"
captured() { stat -c %s "$capture" 2>/dev/null || echo 0; }

start_x_server
make_game 'AppName CorvelTune' 'WindowTitle CorvelTune' 'DebugMode 0'
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count CorvelTune 1 || fail "the window never appeared"
# Hears the last second of what has been captured once the capture has grown by $1 seconds.
hear() {
    local target=$(($(captured) + $1 * bytes_per_second))
    enough() { [ "$(captured)" -ge "$target" ]; }
    wait_for 90 enough || fail "the capture did not grow by $1 seconds ($(captured) bytes)"
    cp "$capture" "$work/heard.raw"
    read -r rms hz < <("$audio_probe" "$work/heard.raw" 1.0) || fail "could not read the capture"
    echo "heard: rms $rms, $hz Hz"
}
wait_for 30 "$window_tool" focus CorvelTune || fail "could not focus the window"
# The fade-in (1.5 s) is over by then, whenever it began: two more seconds, and one to hear.
hear 3
awk -v r="$rms" 'BEGIN { exit !(r > 2000) }' || fail "the output is silent (rms $rms)"
awk -v h="$hz" 'BEGIN { exit !(h > 435 && h < 445) }' || fail "the output is not at the tune's pitch ($hz Hz)"
# Inactive, the window is silent; active again, the tune comes back.
"$window_tool" unfocus
hear 2
[ "$rms" = 0 ] || fail "the tune is heard while the window is inactive (rms $rms)"
wait_for 30 "$window_tool" focus CorvelTune || fail "could not focus the window again"
hear 2
awk -v r="$rms" 'BEGIN { exit !(r > 2000) }' || fail "the tune did not come back (rms $rms)"
if grep -Eq 'CDirectSound|CWaveSound|CSound' "$log"; then
    fail "a sound failure was logged"
fi

"$window_tool" close CorvelTune || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
