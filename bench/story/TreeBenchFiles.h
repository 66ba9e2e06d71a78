// What both relationship trees' benchmarks set up: the background, the band, level 0's pictures and a tree
// file whose levels have three ranks of three nodes (answer 1) and both routes, for the first heroines.
#pragma once

#include "bench/app/BenchGameApp.h"

#include <cstdio>
#include <string>

namespace CorvelBench {

inline std::string TreeBenchName(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Heroines 0 to heroines - 1 (at most 3) get their pictures and tree file.
inline void WriteTreeBenchFiles(const CorvelTest::TempFolder& folder, int heroines) {
    const char* const treeFiles[] = {"cfg/kelune_tree.ini", "cfg/tovala_tree.ini", "cfg/pesri_tree.ini"};
    WriteRampPicture(folder, "obj/m000_000.bmp", 1280, 600);
    WriteRampPicture(folder, "obj/l005_000.bmp", 1280, 113);
    WriteRampPicture(folder, "obj/m001_000.bmp", 3 * 300, 40);
    WriteRampPicture(folder, "obj/m001_001.bmp", 3 * 400, 60);
    for (int h = 0; h < heroines; ++h) {
        for (int r = 0; r < 3; ++r) {
            WriteRampPicture(folder, TreeBenchName("obj/m%03d_%03d.bmp", 3 + h, r), 4 * 120, 5 * 110);
            WriteRampPicture(folder, TreeBenchName("obj/m%03d_%03d.bmp", 6 + h, r), 4 * 120, 110);
        }
    }
    for (int r = 0; r < 3; ++r) {
        WriteRampPicture(folder, TreeBenchName("obj/m008_%03d.bmp", 20 + r, 0), 120, 5 * 110);
    }
    WriteRampPicture(folder, "obj/m009_000.bmp", 120, 5 * 110);
    WriteRampPicture(folder, "obj/m010_000.bmp", 20, 40);
    WriteRampPicture(folder, "obj/m010_002.bmp", 600, 30);
    WriteRampPicture(folder, "obj/m012_000.bmp", 60, 60);
    WriteRampPicture(folder, "obj/m012_001.bmp", 5 * 200, 100);
    WriteRampPicture(folder, "obj/route.bmp", 300, 140);
    std::string tree;
    for (int r = 1; r <= 3; ++r) {
        tree += TreeBenchName("Level01Rank%02dNum %d\r\n", r, 3) +
                TreeBenchName("Level01Rank%02dAns %d\r\n", r, 1);
    }
    for (int n = 1; n <= 2; ++n) {
        tree += TreeBenchName("Level01RedLineFile%d obj\\route.bmp\r\nLevel01RedLinePos%d 1\r\n", n, n);
    }
    for (int h = 0; h < heroines; ++h) {
        folder.Write(treeFiles[h], tree);
    }
}

} // namespace CorvelBench
