// The fragments that break away from a heroine's devil picture: the built-in table of which piece pictures
// leave each stage and where they sit, and the heroine's file of how each of them turns and falls.
#pragma once

#include "game/app/ScriptData.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// One fragment: piece picture number n of its heroine, its top-left corner in pixels of a 1280-wide screen.
struct DevilScPiece {
    int16_t heroine;
    int16_t stage;
    int16_t number;
    int16_t x;
    int16_t y;
};

inline constexpr int kDevilScPieceSlots = 20;
inline constexpr int kDevilScHeroines = 3;

// Every fragment of every heroine and stage, ordered by heroine, then stage, then piece.
std::span<const DevilScPiece> DevilScPieceTable();

// The pieces that leave stage of heroine, in piece order; empty for a heroine outside 0..2 and for a stage
// without fragments (stage 15 and beyond, or negative, from a damaged save).
std::span<const DevilScPiece> DevilScPieces(int32_t heroine, int32_t stage);

// "obj\l100_nnn.bmp" for Kelune, l101 for Tovala, l102 for Pesri.
std::string DevilScPiecePicture(int32_t heroine, int32_t number);

// The heroine's piece parameter file; null outside 0..2.
const char* DevilScParameterFile(int32_t heroine);

// Turns in whole degrees and fall times in frames of the 20 piece slots.
struct DevilScPieceParams {
    std::array<int32_t, kDevilScPieceSlots> xTurn{};
    std::array<int32_t, kDevilScPieceSlots> yTurn{};
    std::array<int32_t, kDevilScPieceSlots> zTurn{};
    std::array<int32_t, kDevilScPieceSlots> fallTime{};
};

// Loads the heroine's parameter file into the reader; outside 0..2 nothing is loaded and the reader keeps
// what it held. A missing file leaves the reader empty, so every key reads 0.
void LoadDevilScParameters(CScriptData* reader, int32_t heroine);

// The 80 keys of stage number k (the stage being left plus one), pieces 01..20; absent keys read 0.
DevilScPieceParams ReadDevilScParameters(const CScriptData& reader, int32_t stageNumber);
