#!/usr/bin/env python3
"""Writes the interrogation's question files, the two mind-voice files and the chapters of every level's panels,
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
SPRITES = ("kelune", "tovala", "pesri")
# The questions a panel asks, by level and rank, three a rank: what the panel's picture says and what the
# chapter asks in the story's words.
QUESTIONS = (
    (("Where were you last night?", "昨夜はどこにいたの？"),
     ("Do you know the other two?", "ほかの二人を知っている？"),
     ("Why did you come to this town?", "なぜこの町に来たの？"),
     ("Who saw you there?", "そこで誰かに見られた？"),
     ("What did you hear at midnight?", "真夜中に何を聞いた？"),
     ("What is in your pocket?", "ポケットの中身は？"),
     ("Why do you fear the vote?", "なぜ投票を恐れるの？"),
     ("Whom do you trust?", "誰を信じている？"),
     ("What did you hide?", "何を隠したの？")),
    (("Who wrote the letter?", "あの手紙は誰が書いたの？"),
     ("Where is the key?", "鍵はどこにあるの？"),
     ("When did the bell ring?", "鐘が鳴ったのはいつ？"),
     ("Why was the door open?", "なぜ扉が開いていたの？"),
     ("Who lit the lamp?", "灯りをつけたのは誰？"),
     ("What did Rio tell you?", "リオに何を言われたの？"),
     ("Who burned the letter?", "手紙を燃やしたのは誰？"),
     ("What do you want?", "あなたは何を望んでいるの？"),
     ("Who will be chosen?", "誰が選ばれると思う？")),
    (("What came by ship?", "船で何が届いたの？"),
     ("Who waited at the pier?", "桟橋で待っていたのは誰？"),
     ("Why is the harbour closed?", "なぜ港は閉ざされたの？"),
     ("What is in the crate?", "木箱の中身は何？"),
     ("Who paid the sailor?", "水夫にお金を払ったのは誰？"),
     ("Where did the lantern go?", "ランタンはどこへ消えたの？"),
     ("Who opened the crate?", "木箱を開けたのは誰？"),
     ("What did the sailor say?", "水夫は何と言ったの？"),
     ("Why did you run?", "なぜ逃げたの？")),
    (("Who stopped the clock?", "時計を止めたのは誰？"),
     ("Who climbed the tower?", "塔に登ったのは誰？"),
     ("What fell from the tower?", "塔から何が落ちたの？"),
     ("Who has the tower key?", "塔の鍵を持っているのは誰？"),
     ("What was written inside?", "中に何が書かれていたの？"),
     ("Who was hurt?", "誰が傷ついたの？"),
     ("Why stop the time?", "なぜ時を止めたの？"),
     ("Who lied to the town?", "町に嘘をついたのは誰？"),
     ("What did the clock hide?", "時計は何を隠していたの？")),
    (("Who began the vote?", "投票を始めたのは誰？"),
     ("Who can end it?", "誰なら終わらせられるの？"),
     ("What does the town want?", "町は何を望んでいるの？"),
     ("Who is Rio really?", "リオは何者なの？"),
     ("Why five days?", "なぜ五日間なの？"),
     ("What happens after?", "そのあとはどうなるの？"),
     ("Will you stay?", "あなたはここに残るの？"),
     ("What is the truth?", "真相は何？"),
     ("Whom should I believe?", "誰を信じればいいの？")),
)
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


def question(level, rank, panel):
    return QUESTIONS[level][3 * rank + panel]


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
                    asks = "(never asked)" if panel == 3 else question(level, rank, panel)[0]
                    recipe.append(f"picture {panel_picture(h, level, rank, panel):<30} {width:4d} "
                                  f'{CELL_HEIGHT * 5}  1 5 "{asks}"')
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
            who = HEROINES[int(fields[0]) - 1] if fields[0] != "0" else "Everyone"
            thought = f"{who}'s thought" if "l020" in fields[2] else f"{who} hopes"
            for kind, name, size in (("picture", fields[2], f' 200   80  1 1 "{thought}"'),
                                     ("sound  ", fields[3], "0.5    0 mono")):
                entry = f"{kind} {name.replace(chr(92), '/'):<30} {size}"
                if entry not in recipe:
                    recipe.append(entry)
    return recipe


def chapters(answers):
    recipe = []
    table = []
    for level in range(LEVELS):
        for h, spoken in enumerate(SPOKEN):
            for rank in range(RANKS):
                for panel in range(3):
                    number = 1000 * (h + 1) + 100 * level + 10 * rank + panel
                    right = answers[level, h, rank] == panel
                    asked = question(level, rank, panel)[1]
                    reply = "本当のことを話すわ。" if right else "さあ、知らない。"
                    text = [f"// Chapter {number}: {HEROINES[h]}, level {level}, rank {rank}, panel {panel}"
                            f"{' (her answer)' if right else ''}; the rank-up follows.",
                            "// Written by demo/question/make_question.py.",
                            "start",
                            "// The questioning room with her alone in it, whatever stood there before.",
                            "DeleteSprite 150 0",
                            "DeleteSprite 151 0",
                            "DeleteSprite 152 0",
                            'LoadBg "bg\\bg_012_000_000_000_000.bmp"',
                            f'LoadSprite 1 0 160 150 0 0 0 "chara\\{SPRITES[h]}_000.bmp"',
                            "UpdateCg 1 600",
                            "ShowMsgWindow",
                            f'ShowMsg "" "{spoken}に問う。「{asked}」――「{reply}」"',
                            "HideMsgWindow"]
                    write(TOP / f"demo/story/c{number}_00.txt", text)
                    recipe.append(f"talk    scenario/c{number}_00.bin        story/c{number}_00.txt")
                    table += [f"#chapter {number} {spoken}への問い（{level + 1}日目・ランク{rank}・{panel + 1}）",
                              f"scenario\\c{number}_00.bin 0", "##"]
    return recipe, table


def trees(answers):
    # Every rank of a tree has the three questions of the interrogation's panels as its nodes (their buttons
    # and faces say which) and the question that answers the rank as its correct node; a route spans the
    # columns between two answers and stands at the leftmost.
    recipe = []
    for h, name in enumerate(HEROINES):
        out = [f"// {name}'s relationship tree: five levels (one a day) of three ranks, each rank's nodes the three",
               "// questions of her interrogation panels and its correct node the question that answers it. Written",
               "// by demo/question/make_question.py."]
        for level in range(LEVELS):
            out.append("")
            for rank in range(RANKS):
                out.append(f"Level{level + 1:02d}Rank{rank + 1:02d}Num 3")
                out.append(f"Level{level + 1:02d}Rank{rank + 1:02d}Ans {answers[level, h, rank]}")
            for n in (1, 2):
                above, below = answers[level, h, n - 1], answers[level, h, n]
                out.append(f"Level{level + 1:02d}RedLineFile{n} obj\\m010_{100 + abs(above - below)}.bmp")
                out.append(f"Level{level + 1:02d}RedLinePos{n} {min(above, below)}")
            for rank in range(RANKS):
                asks = " ".join(f'"{question(level, rank, k)[0]}"' for k in range(3))
                recipe.append(f"picture obj/m{h + 3:03d}_{3 * level + rank:03d}.bmp                   "
                              f'1040 380  4 5 {asks} "-"')
                recipe.append(f"picture obj/m{h + 6:03d}_{3 * level + rank:03d}.bmp                   "
                              f'1040  76  4 1 {asks} "-"')
        write(TOP / f"demo/trees/{name.lower()}_tree.ini", out)
    return recipe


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
    lines += ["// tree nodes"] + trees(answers)
    talk, table = chapters(answers)
    lines += talk
    sys.stdout.write("\n".join(lines) + "\n\n// chapter_file.ini\n" + "\n".join(table) + "\n")


if __name__ == "__main__":
    main()
