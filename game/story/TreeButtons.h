// The node buttons of a relationship tree, built alike by both trees from the level's pictures.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "game/story/TreeData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary {
class CGameData;
} // namespace QuonGameSDK4th::GameLibrary

struct TreeNodePictures {
    // The rank's node buttons, 4 x 5: column k is node k.
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* node = nullptr;
    // The locked rank's button and the obtained node's, 1 x 5.
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* locked = nullptr;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* obtained = nullptr;
};

// The node buttons of one level and the nodes' values in the running game.
struct TreeNodeButtons {
    // As many buttons a rank as the four slots hold of its count, not yet created, and the values of all four
    // slots of heroine h's level.
    void Make(const QuonGameSDK4th::GameLibrary::CGameData& data, const TreeLevelShape& shape, int h,
              int level);
    void Release();
    // Null past the rank's count.
    QuonGameSDK4th::GameBase::CButton* Get(int r, int k);

    std::array<std::unique_ptr<QuonGameSDK4th::GameBase::CButton[]>, kTreeRankCount> buttons;
    std::array<int, kTreeRankCount> counts{};
    std::array<std::array<int32_t, kTreeNodeSlots>, kTreeRankCount> values{};
};

// Node k of rank r: a locked rank's button takes no hits and is disabled; a node not yet obtained is also
// disabled once the rank is passed. No button pushes itself up, and a pushed one takes no hits.
void CreateTreeNodeButton(QuonGameSDK4th::GameBase::CButton& button, const TreeNodePictures& pictures,
                          bool rankLocked, int k, int r, int32_t nodeValue, int32_t ranksPassed);

// Puts the button at (x, y) in window pixels, its hit rectangle its cell at the window's scale.
void PlaceTreeNodeButton(QuonGameSDK4th::GameBase::CButton& button, int x, int y, float scale);

// Loads a picture of the trees in A8R8G8B8; a missing file or an empty name leaves it without tiles.
void LoadTreePicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture,
                     const std::string& name);
