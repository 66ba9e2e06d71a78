/*
 * Builds and places the node buttons of one tree level. Make allocates each rank's buttons and
 * reads the node values; CreateTreeNodeButton then gives a button its picture and input flags, and
 * PlaceTreeNodeButton its position and hit rectangle. Creation comes before placing, which asks
 * the button for its size.
 */
#include "game/story/TreeButtons.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamelibrary/talk/GameData.h"

void TreeNodeButtons::Make(const QuonGameSDK4th::GameLibrary::CGameData& data, const TreeLevelShape& shape,
                           int h, int level) {
    for (int r = 0; r < kTreeRankCount; ++r) {
        counts[r] = TreeSlotCount(shape.num[r]);
        // The assignment frees the rank's former buttons, so a manager holding their addresses has
        // to be cleared first.
        buttons[r] = std::make_unique<QuonGameSDK4th::GameBase::CButton[]>(static_cast<size_t>(counts[r]));
        for (int k = 0; k < kTreeNodeSlots; ++k) {
            values[r][k] = ReadNodeValue(data, h, level, r, k);
        }
    }
}

void TreeNodeButtons::Release() {
    for (int r = 0; r < kTreeRankCount; ++r) {
        buttons[r].reset();
        counts[r] = 0;
    }
}

QuonGameSDK4th::GameBase::CButton* TreeNodeButtons::Get(int r, int k) {
    // The rank is checked before it indexes counts; after Release the counts are 0 and every
    // lookup gives null.
    if (r < 0 || r >= kTreeRankCount || k < 0 || k >= counts[r]) {
        return nullptr;
    }
    return &buttons[r][k];
}

void CreateTreeNodeButton(QuonGameSDK4th::GameBase::CButton& button, const TreeNodePictures& pictures,
                          bool rankLocked, int k, int r, int32_t nodeValue, int32_t ranksPassed) {
    if (rankLocked) {
        button.Create(pictures.locked, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
        button.SetAutoPushUp(false);
        button.SetEnableIntersect(false);
        button.SetEnablePushIntersect(false);
        button.Disable();
        return;
    }
    if (!IsTreeObtained(nodeValue)) {
        button.Create(pictures.node, 4, 5, k, 0, k, 1, k, 2, k, 3, k, 4);
    } else {
        button.Create(pictures.obtained, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
    }
    button.SetAutoPushUp(false);
    button.SetEnableIntersect(true);
    button.SetEnablePushIntersect(false);
    // With ranksPassed 1, rank 0 gives 1 >= 1 and its unobtained nodes are disabled; rank 1 gives
    // 1 >= 2 and stays enabled.
    if (!IsTreeObtained(nodeValue) && ranksPassed >= r + 1) {
        button.Disable();
    }
}

void PlaceTreeNodeButton(QuonGameSDK4th::GameBase::CButton& button, int x, int y, float scale) {
    int width = 0;
    int height = 0;
    button.GetSize(&width, &height);
    button.SetPos(x, y);
    // A 100 x 40 cell at (10, 20) and scale 1.5 gets the rectangle 10, 20, 160, 80; fractions are
    // cut off.
    button.SetRect(x, y, x + static_cast<int>(static_cast<float>(width) * scale),
                   y + static_cast<int>(static_cast<float>(height) * scale));
}

void LoadTreePicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture,
                     const std::string& name) {
    namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
    // A level without the file draws nothing where an earlier level drew its picture.
    picture.Release();
    if (!name.empty()) {
        picture.LoadFile(name, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, G3D::kPoolManaged,
                         false);
    }
}
