#!/usr/bin/env bash
# The program plays its test movie looped in the bottom right corner of its window: a point inside the
# movie takes several of the movie's colours in turn, and no movie failure is logged.
corvel="$1"
window_tool="$2"
picture_tool="$3"
movie_tool="$6"
source "$(dirname "$0")/common.sh"

start_x_server
make_game 'AppName CorvelMovie' 'WindowTitle CorvelMovie' 'DebugMode 0'
"$movie_tool" "$work/game" || fail "could not write the test movie"
start_game
wait_for 60 header_written || fail "no run header in log.txt"
wait_for 60 window_count CorvelMovie 1 || fail "the window never appeared"

# The movie (320 x 240) stands 16 pixels from the right and bottom edges of the 800 x 600 window; the point
# is inside its coloured part, clear of the white stripe and the black band.
seen="$work/colours"
: > "$seen"
distinct() { sort -u "$seen" | wc -l; }
look() {
    "$window_tool" pixel CorvelMovie 640 430 >> "$seen" 2>/dev/null || true
    [ "$(distinct)" -ge 4 ]
}
wait_for 60 look || fail "the movie's corner did not change colours: $(sort -u "$seen" | tr '\n' ' ')"
if grep -q 'CMovieTexture' "$log"; then
    fail "a movie failure was logged"
fi

"$window_tool" close CorvelMovie || fail "could not close the window"
wait_game_end 60
[ "$game_status" -eq 0 ] || fail "the program ended with status $game_status"
echo "PASS"
