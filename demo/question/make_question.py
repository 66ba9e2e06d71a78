#!/usr/bin/env python3
"""Writes the interrogation's question files, the two mind-voice files and the chapters of level 0's panels,
and prints the recipe lines of the pictures and sounds they name and the chapter table's entries.

The answer keys are read from the clue flags of the rank-up judgement (game/app/GameMainSceneRankUp.cpp), so
the question a heroine answers at a rank is the one whose heard flag raises her. Run from the repository's
top: python3 demo/question/make_question.py > demo/question/recipe.txt, then paste the recipe lines into
demo/demodata.txt and the chapter lines into demo/settings/chapter_file.ini. Reruns give the same files.
"""
import re
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
HEROINES = ("Kelune", "Tovala", "Pesri")
SPOKEN = ("ケルネ", "トヴァラ", "ペスリ")
VOICES = ("kln", "tvl", "psr")
LEVELS = 5
RANKS = 3
PANELS = 4
ORDINALS = ("一つ目", "二つ目", "三つ目")
# A panel cell is 56 high; a wide panel is 512 wide, a narrow one 320; frames are 16 wider and higher.
CELL_HEIGHT = 56
WIDE, NARROW = 512, 320
MARGIN = 16


def read_answers():
    text = (TOP / "game/app/GameMainSceneRankUp.cpp").read_text()
    body = text[text.index("kClueFlags[kTruthCount]"):]
    body = body[:body.index("};")]
    flags = [int(v) for v in re.findall(r"\b\d{4}\b", body)]
    assert len(flags) == LEVELS * len(HEROINES) * RANKS
    answers = {}
    for i, flag in enumerate(flags):
        level, rest = divmod(i, len(HEROINES) * RANKS)
        h, rank = divmod(rest, RANKS)
        # Heard flag 3000 + 500 h + 100 L + 10 r + p.
        assert (flag - 3000) // 500 == h and (flag - 3000) % 500 // 100 == level
        assert flag % 100 // 10 == rank
        answers[level, h, rank] = flag % 10
    return answers


def panel_picture(h, level, rank, panel):
    # The fourth panel, never shown, is one picture for the level's three ranks.
    if panel == 3:
        return f"obj/l{11 + h:03d}_{level}04.bmp"
    return f"obj/l{11 + h:03d}_{level}{rank + 1}{panel + 1}.bmp"


def is_wide(rank, panel):
    # One wide panel at every rank, so both frames of the rank are used.
    return panel < 3 and (panel + rank) % 3 == 1


def win(path):
    return path.replace("/", "\\")


def write(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def question_files(answers):
    recipe = []
    for level in range(LEVELS):
        out = [f"// Level {level}: per heroine the answer column of each rank, then the four panel pictures of each",
               "// rank (the fourth is never shown). Written by demo/question/make_question.py."]
        for h, name in enumerate(HEROINES):
            for rank in range(RANKS):
                out.append(f"{name}Level{level + 1:02d}Rank{rank + 1:02d}AnsNum {answers[level, h, rank]}")
            for rank in range(RANKS):
                for panel in range(PANELS):
                    key = f"{name}Level{level + 1:02d}Rank{rank + 1:02d}Panel{panel + 1}"
                    out.append(f"{key} {win(panel_picture(h, level, rank, panel))}")
                    if panel == 3 and rank > 0:
                        continue
                    width = WIDE if is_wide(rank, panel) else NARROW
                    recipe.append(f"picture {panel_picture(h, level, rank, panel):<30} {width:4d} "
                                  f"{CELL_HEIGHT * 5}  1 5")
        write(TOP / f"demo/question/question_{level + 1:02d}.ini", out)
    return recipe


def mind_files():
    # Every level's block names the same pictures and voices: one a heroine and rank, one for every heroine,
    # and one a heroine for the forecast.
    syu = ["// The interrogation's inner voices: a block per level, a line per heroine (1 to 3) and rank, and one",
           "// for every heroine (0). Written by demo/question/make_question.py."]
    fore = ["// The forecast's inner voices: a block per level, a line per heroine (1 to 3; the rank is not read).",
            "// Written by demo/question/make_question.py."]
    for level in range(LEVELS):
        syu.append(f"#p {level}")
        fore.append(f"#p {level}")
        for h in range(len(HEROINES)):
            for rank in range(RANKS):
                syu.append(f"{h + 1} {rank} obj\\l020_0{h + 1}{rank}.bmp voice\\{VOICES[h]}6_00{rank}0.ogg")
            fore.append(f"{h + 1} 0 obj\\l021_00{h + 1}.bmp voice\\{VOICES[h]}6_0100.ogg")
        syu.append("0 0 obj\\l020_000.bmp voice\\kln6_0090.ogg")
        syu.append("##")
        fore.append("##")
    write(TOP / "demo/question/mind_syu.ini", syu)
    write(TOP / "demo/question/mind.ini", fore)
    recipe = []
    for line in syu + fore:
        fields = line.split()
        if len(fields) == 4 and not line.startswith("//"):
            for kind, name, size in (("picture", fields[2], " 200   80  1 1"), ("sound  ", fields[3], "0.5    0 mono")):
                entry = f"{kind} {name.replace(chr(92), '/'):<30} {size}"
                if entry not in recipe:
                    recipe.append(entry)
    return recipe


def chapters(answers):
    recipe = []
    table = []
    for h, spoken in enumerate(SPOKEN):
        for rank in range(RANKS):
            for panel in range(3):
                number = 1000 * (h + 1) + 10 * rank + panel
                right = answers[0, h, rank] == panel
                text = [f"// Chapter {number}: {HEROINES[h]}, level 0, rank {rank}, panel {panel}"
                        f"{' (her answer)' if right else ''}; the rank-up follows.",
                        "// Written by demo/question/make_question.py.",
                        "start",
                        'LoadBg "bg\\bg_011_000_000_000_000.bmp"',
                        "UpdateCg 1 1000",
                        "ShowMsgWindow",
                        f'ShowMsg "" "{spoken}に{ORDINALS[panel]}の問いを投げかけた。"',
                        f'ShowMsg "{spoken}" "{"……それが答え。" if right else "知らない。"}"',
                        "HideMsgWindow"]
                write(TOP / f"demo/story/c{number}_00.txt", text)
                recipe.append(f"talk    scenario/c{number}_00.bin        story/c{number}_00.txt")
                table += [f"#chapter {number} {spoken}・{ORDINALS[panel]}の問い（ランク{rank}）",
                          f"scenario\\c{number}_00.bin 0", "##"]
    return recipe, table


def main():
    answers = read_answers()
    lines = [f"text    cfg/question_{level + 1:02d}.ini        question/question_{level + 1:02d}.ini"
             for level in range(LEVELS)]
    lines += ["text    cfg/mind_syu.ini            question/mind_syu.ini",
              "text    cfg/mind.ini                question/mind.ini"]
    lines += question_files(answers)
    for rank in range(RANKS):
        # The frame of wide panels at rank r is number r + 2, of narrow ones r - 1.
        lines.append(f"picture obj/l010_{rank + 2:03d}.bmp  {(WIDE + MARGIN) * 3} {(CELL_HEIGHT + MARGIN) * 5}  3 5")
        lines.append(f"picture obj/l010_{rank - 1:03d}.bmp  {(NARROW + MARGIN) * 3} {(CELL_HEIGHT + MARGIN) * 5}  3 5")
    lines.append(f"picture obj/l010_007.bmp  {WIDE} {CELL_HEIGHT * 5}  1 5")
    lines.append(f"picture obj/l010_006.bmp  {NARROW} {CELL_HEIGHT * 5}  1 5")
    lines += mind_files()
    talk, table = chapters(answers)
    lines += talk
    sys.stdout.write("\n".join(lines) + "\n\n// chapter_file.ini\n" + "\n".join(table) + "\n")


if __name__ == "__main__":
    main()
