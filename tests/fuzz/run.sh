#!/usr/bin/env bash
# Builds the libFuzzer targets (build.sh), makes their seed corpora from the text seeds with the pak maker and
# the talk-script compiler, and runs the targets side by side, each for a while.
#   bash tests/fuzz/run.sh <seconds per target> <pakmaker program> [<talkscript program>]
# FUZZ_TARGETS, a list of target names, runs only those.
set -euo pipefail
seconds=${1:-5}
pakmaker=$(realpath "${2:-build/tools/pakmaker/pakmaker}")
talkscript=$(realpath "${3:-build/tools/talkscript/talkscript}")
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
seeds=$root/tests/fuzz/seeds

bash "$root/tests/fuzz/build.sh"

corpus=$build/corpus
rm -rf "$corpus/seeds"
mkdir -p "$corpus/seeds"/{DirectoryPakFuzz,SingleFilePakFuzz,UnpackFuzz,ArchiveFuzz,ScriptReaderFuzz,ImageFileBMPFuzz,TalkScriptFuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$seeds/tree" "$work/tree"
"$pakmaker" pack "$work/tree" "$corpus/seeds/DirectoryPakFuzz/tree.pak"
"$pakmaker" pack "$work/tree/sub" "$corpus/seeds/DirectoryPakFuzz/sub.pak"
"$pakmaker" pack-file "$work/tree/a.txt" "$corpus/seeds/SingleFilePakFuzz/a.pak"
i=0
while IFS= read -r -d '' text; do
    i=$((i + 1))
    "$pakmaker" payload "$text" "$corpus/seeds/UnpackFuzz/$i.payload"
    "$pakmaker" payload "$text" "$corpus/seeds/ArchiveFuzz/$i.sav"
    cp "$text" "$corpus/seeds/ArchiveFuzz/$i.stream"
    cp "$text" "$corpus/seeds/ScriptReaderFuzz/$i.txt"
done < <(find "$work/tree" -type f -print0 | sort -z)

# BMP seeds, byte by byte: the target's control byte (and side-file length), then the picture.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $((($1 >> 16) & 65535)))"; }
bmp() { # width height bits palette-and-pixel bytes
    local info=40 size=$((54 + $4))
    printf "BM$(le32 $size)$(le32 0)$(le32 $((14 + info)))$(le32 $info)$(le32 $1)$(le32 $2)$(le16 1)$(le16 $3)"
    printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
}
bmpseeds=$corpus/seeds/ImageFileBMPFuzz
{ printf '\x01'; bmp 2 2 24 16; printf '\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xa0\xb0\xc0\0\0'; } > "$bmpseeds/rgb24"
{ printf '\x04'; bmp 1 -2 24 8; printf '\x01\x02\x03\0\x04\x05\x06\0'; } > "$bmpseeds/topdown"
{
    printf '\x02'; bmp 2 2 8 1032
    for i in $(seq 0 255); do printf "$(le32 $((i * 65793)))"; done
    printf '\x00\x01\0\0\xfe\xff\0\0'
} > "$bmpseeds/palette8"
{ printf '\x83'; printf "$(le16 4)"; bmp 2 2 32 16; printf '%016d' 7; printf 'ABCD'; } > "$bmpseeds/argb32-with-alp"

# Sound file seeds, WAVE and Ogg Vorbis, encoded by our own program.
mkdir -p "$corpus/seeds"/{WaveFileFuzz,OggFileFuzz}
"$build/tests/fuzz/MakeSoundSeeds" "$corpus/seeds/WaveFileFuzz" "$corpus/seeds/OggFileFuzz"

# Movie seeds, written by our own program.
mkdir -p "$corpus/seeds/MovieFuzz"
"$build/tests/fuzz/MakeMovieSeeds" "$corpus/seeds/MovieFuzz"

# Talk save seeds: a selector byte (0 cfg.sav, 1 read.sav, 2 slot, 3-9 the talk records), then the stream.
talkseeds=$corpus/seeds/TalkSaveFuzz
mkdir -p "$talkseeds"
{ printf '\x01'; printf "$(le32 2)$(le32 5)b.bin$(le32 2)$(le32 9)$(le32 9)$(le32 3)$(le32 4)"
  printf "$(le32 1)a$(le32 1)$(le32 7)$(le32 7)"; } > "$talkseeds/read"
{ printf '\x06\x01\x00'; printf "$(le32 3)$(le32 1)A$(le32 2)hi$(le32 0)$(le32 80)$(le32 0)"; head -c 24 /dev/zero
  printf "$(le32 60)$(le32 2)"; for text in one two; do printf "$(le32 0)$(le32 0)$(le32 3)$text$(le32 0)$(le32 100)$(le32 0)"; done
} > "$talkseeds/messages"
{ printf '\x04'; printf "$(le32 2)"; for layer in 1 2; do
      head -c 40 /dev/zero; printf '\x01\x01'; printf "$(le32 $layer)$(le32 0)$(le32 5)a.bmp"; head -c 386 /dev/zero
  done; printf '\x01'; printf "$(le32 3)"; printf '\x00'; printf "$(le32 0)$(le32 0)"; } > "$talkseeds/layers"
{ printf '\x09'; printf "$(le32 1)$(le32 1)c$(le32 1)$(le32 2)$(le32 3)$(le32 4)$(le32 5)x.txt$(le32 2)$(le32 0)"; printf '\x01'; } \
    > "$talkseeds/comments"

# Compiled talk scripts from their text form.
for text in "$seeds"/talk/*.txt; do
    "$talkscript" compile "$text" "$corpus/seeds/TalkScriptFuzz/$(basename "$text" .txt).bin"
done

# Script seeds: main.nut, inc\a.nut and b.nut split at zero bytes, including each other.
scriptseeds=$corpus/seeds/SquirrelScriptFuzz
mkdir -p "$scriptseeds"
printf '#include "inc\\a.nut"\nfunction scene() { // c\n local s = "/*x*/"; Suspend(); }\0#include <../b.nut>\nA <- 1;\0#include "main.nut"\n/* b */ B <- "\x95\x5c\x5c";' \
    > "$scriptseeds/includes"
printf 'x <- [1, 2.5, "s"]; #include "none.nut"\0\0' > "$scriptseeds/missing"
# Whole scripts as main.nut alone: the target's own seeds and the runtime's conformance scripts.
for script in "$seeds"/script/*.nut "$root"/tests/squirrel/conformance/*.nut; do
    cp "$script" "$scriptseeds/$(basename "$(dirname "$script")")-$(basename "$script")"
done

# Message box layouts, as they are.
mkdir -p "$corpus/seeds/MessageBoxFuzz"
cp "$seeds"/msgbox/*.ini "$corpus/seeds/MessageBoxFuzz/"

# Settings screen layouts, as they are.
mkdir -p "$corpus/seeds/ConfigSceneFuzz"
cp "$seeds"/configscene/*.ini "$corpus/seeds/ConfigSceneFuzz/"

# Gallery and viewer layouts, as they are.
mkdir -p "$corpus/seeds/GalleryLayoutFuzz"
cp "$seeds"/gallery/*.ini "$corpus/seeds/GalleryLayoutFuzz/"

# Save and load screen layouts, without slot bytes.
mkdir -p "$corpus/seeds/DataSceneFuzz"
cp "$seeds"/datascene/*.ini "$corpus/seeds/DataSceneFuzz/"

# Music room layouts, each followed by its music list.
mkdir -p "$corpus/seeds/SoundViewFuzz"
cp "$seeds"/soundview/*.ini "$corpus/seeds/SoundViewFuzz/"

# The game's save slots: the placing byte, the primary's 16-bit length and bytes, then the second's.
slotseeds=$corpus/seeds/GameSaveSlotFuzz
mkdir -p "$slotseeds"
printf '\x0a\x00\x00' > "$slotseeds/whole"
printf '\x0a\x05\x00\x00\x00\x00\x00\x00' > "$slotseeds/unsaved"
printf '\x05\x04\x00abcd\x00\x00\x00\x00' > "$slotseeds/streams"

# Talk message screens: a settings byte, five hover kinds, the log capacity, a log of messages (voice type,
# name, text, voice flag, volume, pan), then steps of operation, x, y and flags.
talkmsgseeds=$corpus/seeds/TalkMsgFuzz
mkdir -p "$talkmsgseeds"
message() { printf "$(le32 $1)\\x02n$2\\x04text\\x01$(le32 80)$(le32 -50)"; }
steps() { printf '\x02\x00\x00\x00\x00\x40\x40\x00\x00\x40\x40\x10\x85\x10\x10\x60'
          printf '\x00\xf8\x30\x10\x00\xf8\x10\x10\x00\xf8\x60\x10\x00\xf8\x60\x00\x08\x00\x00\x04'
          printf '\x0b\x20\x20\x17\x0b\x20\x20\x7f\x0d\x00\x00\x01\x87\x00\x00\x60'; }
{ printf '\x49\x00\x01\x02\x06\x07\x3c\x06'; for i in 1 2 3 4 5 6; do message $i $i; done; steps; } > "$talkmsgseeds/six"
{ printf '\x22\x09\xff\x03\x04\x05\x3c\x00'; steps; } > "$talkmsgseeds/empty"
{ printf '\x8c\x01\x01\x01\x01\x01\xfe\x0c'; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do message 2147483647 $i; done
  steps; } > "$talkmsgseeds/damaged"

# Message manager seeds: the setup byte, settings, declaration lines (kind byte, then its bytes), then steps.
mkdir -p "$corpus/seeds/TalkMsgManagerFuzz"
{ printf '\x08\x02\x0a\x00\x01\x1c\x00\x02\x01\x01\x03\x00\x00\x10'
  for i in 1 2 3 4 5 6 7 8; do printf '\x00\x00\x04\x00\x05\x00\x01\x00\x02\x06\x00\x01\x03'; done
  printf '\x01\x00\x03\x00\x41\x42\x00\x05\x00\x06\x00\x60\x0a\x01\x08\x00'; } > "$corpus/seeds/TalkMsgManagerFuzz/blocks"

# Comment overlay: a settings byte, the comment file's length / 4 and its text, then operations (block start,
# inline lines, steps, draws, clears, restore).
commentseeds=$corpus/seeds/CommentFuzz
mkdir -p "$commentseeds"
commentfile='#p,1,2,9\nab,big,red2,nosuch\ncd small blue white\n##\n#p,2,0,0\n##\n#p 3 1 1\n'
inline='x,3,40\ny,-1,-1,1,2,3,4,5,6,48\n\n'
{ printf '\x08\x0f'; printf "$commentfile" | head -c 60; printf '\x00\x01\xfa\x01\x20'; printf "$inline" | head -c 32
  printf '\x03\xfa\x07\xfa\x03\x00\x02\x00\x03\x05\x02'; } > "$commentseeds/stream"
{ printf '\x13\x00\x01\x10'; printf 'a\nb,0,0\nc,,,,,,,,,32\n\n' | head -c 16; printf '\xfa\x04\xfa\x06\x03'; } > "$commentseeds/inline"

# The game's and the talk engine's tables, from the demo's text and our own: the table's byte, then the file.
tableseed() { # target, byte, text file
    mkdir -p "$corpus/seeds/$1"
    { printf "\\x$2"; cat "$3"; } > "$corpus/seeds/$1/$2-$(basename "$3")"
}
tableseed GameTablesFuzz 00 "$root/demo/question/question_01.ini"
tableseed GameTablesFuzz 21 "$root/demo/trees/pesri_tree.ini"
tableseed GameTablesFuzz 02 "$root/demo/devil/DSCont_K.ini"
tableseed GameTablesFuzz 03 "$root/demo/cfg/light_info.ini"
tableseed GameTablesFuzz 04 "$root/demo/question/mind_syu.ini"
tableseed GameTablesFuzz 14 "$root/demo/question/mind.ini"
tableseed GameTablesFuzz 05 "$root/demo/cfg/staff1.ini"
tableseed GameTablesFuzz 06 "$root/demo/vote/behavior01.txt"
tableseed GameTablesFuzz 07 "$root/demo/vote/comment01.txt"
tableseed GameTablesFuzz 08 "$root/demo/settings/vote_base.ini"
tableseed GameTablesFuzz 09 "$root/demo/cfg/play_view2.ini"
tableseed TalkTablesFuzz 00 "$root/demo/cfg/cg_view.ini"
tableseed TalkTablesFuzz 10 "$root/demo/cfg/cg_view.ini"
tableseed TalkTablesFuzz 01 "$root/demo/cfg/play_view_room.ini"
tableseed TalkTablesFuzz 02 "$root/demo/cfg/sound_view.ini"
tableseed TalkTablesFuzz 0b "$root/demo/settings/voice_type.ini"
tableseed TalkTablesFuzz 04 "$root/demo/settings/chapter_file.ini"
tableseed TalkTablesFuzz 05 "$seeds/tables/voices.txt"
# The layers' definition files: the layer's byte (eye, frame animation, aura, body animation), then the file.
tableseed EffectFilesFuzz 00 "$seeds/effects/eye.txt"
tableseed EffectFilesFuzz 05 "$seeds/effects/anime.txt"
tableseed EffectFilesFuzz 22 "$seeds/effects/aura.txt"
tableseed EffectFilesFuzz 03 "$seeds/effects/anime_control.txt"
# Start-up settings, as they are.
mkdir -p "$corpus/seeds/InitSettingsFuzz"
cp "$root/demo/settings/init.ini" "$seeds/tables/choices.ini" "$corpus/seeds/InitSettingsFuzz/"

# The targets write their input to files; a memory-backed folder keeps that cheap.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
# The font matcher's caches live until the process ends.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
all_targets="DirectoryPakFuzz SingleFilePakFuzz UnpackFuzz ArchiveFuzz ScriptReaderFuzz ImageFileBMPFuzz
    WaveFileFuzz OggFileFuzz TalkSaveFuzz TalkScriptFuzz MovieFuzz SquirrelScriptFuzz MessageBoxFuzz TalkMsgFuzz
    TalkMsgManagerFuzz CommentFuzz ConfigSceneFuzz GalleryLayoutFuzz DataSceneFuzz SoundViewFuzz GameSaveSlotFuzz
    GameTablesFuzz TalkTablesFuzz EffectFilesFuzz InitSettingsFuzz"
# One target for the seconds given: its summary lines go to $build/<target>.summary, and its log's end there too
# when it found a fault (its status is in <target>.status).
run_target() {
    local target="$1" log=$build/$1.log status=0 dict=() limits=(-rss_limit_mb=2048)
    mkdir -p "$corpus/$target"
    case $target in
    SquirrelScriptFuzz) dict=(-dict="$root/tests/fuzz/squirrel.dict") ;;
    MessageBoxFuzz) dict=(-dict="$root/tests/fuzz/msgbox.dict") ;;
    ConfigSceneFuzz) dict=(-dict="$root/tests/fuzz/configscene.dict") ;;
    GalleryLayoutFuzz) dict=(-dict="$root/tests/fuzz/gallery.dict") ;;
    DataSceneFuzz) dict=(-dict="$root/tests/fuzz/datascene.dict") ;;
    SoundViewFuzz) dict=(-dict="$root/tests/fuzz/soundview.dict") ;;
    GameTablesFuzz | TalkTablesFuzz) dict=(-dict="$root/tests/fuzz/tables.dict") ;;
    EffectFilesFuzz) dict=(-dict="$root/tests/fuzz/effects.dict") ;;
    InitSettingsFuzz) dict=(-dict="$root/tests/fuzz/init.dict") ;;
    esac
    # The movie reader refuses what it cannot play within a second and 64 MB; its refusals go to standard error.
    [ "$target" = MovieFuzz ] && limits=(-timeout=2 -rss_limit_mb=512 -close_fd_mask=2)
    # The script frame's talk managers start loader threads, which stay attached to the application for the
    # life of the process: every run keeps a few bytes, and a leak check after each new input would run it
    # again and scan the heap. Leaks are still looked for when the process ends.
    [ "$target" = InitSettingsFuzz ] && limits=(-rss_limit_mb=2048 -detect_leaks=0)
    "$build/tests/fuzz/$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$build/$target-" "$corpus/$target" "$corpus/seeds/$target" > "$log" 2>&1 || status=$?
    {
        echo "== $target: ${seconds}s"
        grep -E '^(stat::(number_of_executed_units|new_units_added|peak_rss_mb))|DONE' "$log" || true
        if [ "$status" -ne 0 ]; then
            tail -n 60 "$log"
            echo "$target found a fault; the input is in $build/$target-*"
        fi
    } > "$build/$target.summary"
    echo "$status" > "$build/$target.status"
}
# The targets run as many at a time as the machine has cores; the summaries follow in the list's order.
targets=(${FUZZ_TARGETS:-$all_targets})
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    rm -f "$build/$target.status"
    run_target "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
    cat "$build/$target.summary"
    [ "$(cat "$build/$target.status" 2>/dev/null)" = 0 ] || failed=1
done
exit "$failed"
