#!/usr/bin/env python3
"""Writes the devil picture's piece parameter files and the recipe lines of its pictures and sounds.

Reads the fragment table from game/story/DevilScPieces.cpp, so the sample data names every piece the game
uses. Run from the repository's top: python3 demo/devil/make_devil.py > demo/devil/recipe.txt, then paste the
recipe lines into demo/demodata.txt. Turns and fall times are made up but fixed, so reruns give the same files.
"""
import re
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
TABLE = TOP / "game/story/DevilScPieces.cpp"
LETTERS = "KTP"
VOICES = ("kln", "tvl", "psr")
LEVELS = 5
STRIP_CELL = (160, 240)
PIECE = (56, 24)


def read_table():
    text = TABLE.read_text()
    body = text[text.index("kPieces[] = {"):text.index("};", text.index("kPieces[] = {"))]
    rows = re.findall(r"\{(\d+), (\d+), (\d+), (\d+), (\d+)\}", body)
    return [tuple(int(v) for v in row) for row in rows]


def main():
    pieces = read_table()
    lines = []
    for h, letter in enumerate(LETTERS):
        out = []
        stages = sorted({p[1] for p in pieces if p[0] == h})
        for stage in stages:
            listed = [p for p in pieces if p[0] == h and p[1] == stage]
            # Keys are numbered by the stage being left plus one.
            number = stage + 1
            for slot in range(1, len(listed) + 1):
                seed = h * 7 + stage * 13 + slot * 29
                out.append(f"XRote{slot:02d}_{number:02d} {seed % 121 - 60}")
                out.append(f"YRote{slot:02d}_{number:02d} {seed * 3 % 181 - 90}")
                out.append(f"ZRote{slot:02d}_{number:02d} {seed * 5 % 361 - 180}")
                out.append(f"FallSpeed{slot:02d}_{number:02d} {30 + seed % 31}")
        path = TOP / f"demo/devil/DSCont_{letter}.ini"
        path.write_text("\n".join(out) + "\n")
        lines.append(f"text    cfg/DSCont_{letter}.ini            devil/DSCont_{letter}.ini")
    for strip in range(6):
        lines.append(f"picture obj/l006_{strip:03d}.bmp  {STRIP_CELL[0] * 16} {STRIP_CELL[1]}  16 1")
    for h, number in sorted({(p[0], p[2]) for p in pieces}):
        lines.append(f"picture obj/l{100 + h}_{number:03d}.bmp  {PIECE[0]} {PIECE[1]}  1 1")
    # 0 Hz is silence.
    lines.append("sound   se/se_537c.ogg              0.5   0 stereo")
    for prefix in VOICES:
        for level in range(LEVELS):
            lines.append(f"sound   voice/{prefix}0_900{level}.ogg          0.5   0 mono")
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
