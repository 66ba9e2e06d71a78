#!/usr/bin/env bash
# The sample game made by the demo-data maker, played as a person would in a fresh user data folder on its own
# X server with the sound going to SDL's disk driver: the window type chosen and confirmed, the logo's holds
# cut short, the title's new game and every section of the first chapter clicked through, up to where the
# story asks for the day change. Each stop is checked on a screenshot against the colours of the maker's
# manifest. Closing saves the settings: the next start begins at the logo, and the title's start button then
# opens the start menu. A failure keeps the screenshots and log.txt in the folder given last.
corvel="$1"
window_tool="$2"
demo_game="$3"
audio_probe="$4"
artifacts="$5"
source "$(dirname "$0")/common.sh"
# What an earlier failing run kept goes.
rm -rf "$artifacts"

demo_setup CorvelSample

demo_first_start_to_title
# A first game: Start goes straight to the story's first chapter.
demo_play_chapter0

# Closing writes the settings.
settings="$work/data/Corvel/save/cfg.sav"
cp "$settings" "$work/cfg-before.sav" 2>/dev/null || true
demo_close 1
[ -f "$settings" ] || fail "no settings were saved"
cmp -s "$settings" "$work/cfg-before.sav" && fail "closing did not save the settings"

# The next start keeps the window type, begins at the logo, and the title's Start opens the start menu: the
# story has been seen.
demo_restart_to_title 2
click_at 257 529
# The start menu's first button slides out to (256, 509), in its normal cell.
wait_screen 30 start-menu '285 442 obj/d001_002.bmp 0' || fail "the start menu did not open: $mismatch"
game_running || fail "the start button ended the program"
demo_close 2
echo "PASS"
