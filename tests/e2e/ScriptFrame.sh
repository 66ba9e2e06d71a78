#!/usr/bin/env bash
# The script frame on a game folder of two scene scripts: the first script's picture shows at its place, the
# script jumps by itself to the second through a fade, a run-time error of the second is logged with its
# call stack while the game goes on, and closing the window saves the settings and read-marks.
corvel="$1"
window_tool="$2"
picture_tool="$3"
source "$(dirname "$0")/common.sh"

# The colour at (x, y) of an 800 x 600 32-bit bottom-up BMP, as RRGGBB.
bmp_pixel() {
    local offset=$(( 54 + ((599 - $3) * 800 + $2) * 4 ))
    od -An -tx1 -j "$offset" -N3 "$1" | awk '{ print $3 $2 $1 }'
}

start_x_server
title=CorvelScripts
make_game "AppName $title" "WindowTitle $title" 'DebugMode 1'
cat > "$work/game/scene/main.txt" <<'SCRIPT'
// The first picture, moved 100 to the right and 50 down, for 300 frames.
function main()
{
	LoadSprite(1, "testpicture.bmp", false);
	SetSpritePos(1, 100, 50);
	for (local i = 0; i < 300; i++) {
		Suspend();
	}
	JumpScene("scene\\second.txt", "Trans_Fade", 30);
	while (true) {
		Suspend();
	}
}
SCRIPT
cat > "$work/game/scene/second.txt" <<'SCRIPT'
// The second picture; after 30 frames its script fails.
function Broken(depth)
{
	return NoSuchFunction(depth);
}

function scene()
{
	LoadSprite(1, "testpicture2.bmp", false);
	for (local i = 0; i < 30; i++) {
		Suspend();
	}
	Broken(1);
}
SCRIPT
# The first picture's (200, 200) lands at (300, 250); (50, 25) stays black beside it.
first=$(bmp_pixel "$work/game/testpicture.bmp" 200 200)
second=$(bmp_pixel "$work/game/testpicture2.bmp" 300 250)
[ "$first" != "$second" ] || fail "the two pictures are alike where the test looks"

start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 shows 300 250 "$first" || fail "the first picture never showed at its place ($pixel, not $first)"
shows 50 25 000000 || fail "the first picture is not at its place: (50, 25) shows $pixel"
wait_for 60 shows 300 250 "$second" || fail "the window never changed to the second picture ($pixel, not $second)"

logged() { grep -q "$1" "$log"; }
wait_for 60 logged 'AN ERROR HAS OCCURED' || fail "the script's error was not logged"
logged 'CALLSTACK' || fail "the error came without its call stack"
logged 'FUNCTION \[Broken()\]' || fail "the call stack does not name the failing function"
logged 'FUNCTION \[scene()\]' || fail "the call stack does not name its caller"
# The game goes on: the window still answers and shows the second picture.
sleep 1
game_running || fail "the program ended after the script's error"
shows 300 250 "$second" || fail "the second picture went after the error ($pixel)"

"$window_tool" close "$title" || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
[ -f "$work/data/Corvel/save/cfg.sav" ] || fail "no cfg.sav in the save folder"
[ -f "$work/data/Corvel/save/read.sav" ] || fail "no read.sav in the save folder"
grep -q ' ---------end of process ' "$log" || fail "no footer in log.txt"
echo "PASS"
