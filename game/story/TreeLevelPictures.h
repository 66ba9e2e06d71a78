// The pictures of one level of a relationship tree and where its faces, marks, stems, forks and routes sit,
// loaded alike by the tree diagram and the rank-up tree.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/story/TreeData.h"
#include "game/story/TreeLayout.h"
#include "platform/gpu/Matrix.h"

#include <array>
#include <cstdint>

struct TreeLevelPictures {
    using CTextureMulti = QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;
    using CDivideTexture = QuonGameSDK4th::GameBase::CDivideTexture;
    // The two trees put their stems a little apart.
    using StemLayout = TreePoint (*)(int a, int r, int num);

    // Every position off screen until a level is loaded.
    TreeLevelPictures();
    // The grids point at the pictures.
    TreeLevelPictures(const TreeLevelPictures&) = delete;
    TreeLevelPictures& operator=(const TreeLevelPictures&) = delete;

    // Heroine h's pictures for the level of that shape; a picture whose file is missing is left without
    // tiles, and the faces and marks of nodes past the four slots stay off screen.
    void Load(const TreeLevelShape& shape, int h, int level, StemLayout stemLayout);

    // Under the caller's matrix, s the window's scale: the stem below rank r's answer with its fork to the
    // next rank (r 0 or 1), route n whole, and node k's face and mark on rank r.
    void DrawStem(const Platform::Gpu::Matrix& screen, float s, int r, uint32_t color);
    void DrawRoute(const Platform::Gpu::Matrix& screen, float s, int n, uint32_t color);
    void DrawFace(const Platform::Gpu::Matrix& screen, float s, int r, int k, uint32_t color);
    void DrawMark(const Platform::Gpu::Matrix& screen, float s, int r, int k, uint32_t color);

    // Per rank: the node buttons, the locked rank's button and the faces (with their grid of four cells).
    std::array<CTextureMulti, kTreeRankCount> nodes;
    std::array<CTextureMulti, kTreeRankCount> locked;
    std::array<CTextureMulti, kTreeRankCount> faces;
    std::array<CDivideTexture, kTreeRankCount> faceGrids;
    CTextureMulti obtained;
    CTextureMulti stem;
    std::array<CTextureMulti, 2> branches;
    std::array<CTextureMulti, kTreeRouteCount> routes;
    CTextureMulti mark;
    // One cell a day.
    CTextureMulti dayStamp;
    CDivideTexture dayStampGrid;

    std::array<std::array<TreePoint, kTreeNodeSlots>, kTreeRankCount> facePos;
    std::array<std::array<TreePoint, kTreeNodeSlots>, kTreeRankCount> markPos;
    std::array<TreePoint, 2> stemPos{};
    std::array<TreePoint, 2> branchPos{};
    std::array<TreePoint, kTreeRouteCount> routePos{};
};
