// The help pictures of a screen's controls: one slot per control, shown while the pointer rests on it; two
// slots naming the same picture at the same place share one picture and its motion.
#pragma once

#include "engine/gamebase/MotionTexture.h"
#include "engine/gamebase/TexturePool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// The motion of help kind 0 (at once), 1 (fade) or 2 to 5 (zoom from the top, bottom, left or right edge
// while fading); null for any other kind.
std::unique_ptr<GameBase::CMotionTextureBase> CreateHelpMotion(int kind);

// Game thread only. Slots outside 0..kSlotCount-1 are ignored by every call.
class CHelpPictureTable {
public:
    static constexpr int kSlotCount = 110;
    static constexpr int kMotionTime = 20;

    explicit CHelpPictureTable(GameBase::CTexturePool* pool) : m_Pool(pool) {}
    CHelpPictureTable(const CHelpPictureTable&) = delete;
    CHelpPictureTable& operator=(const CHelpPictureTable&) = delete;
    ~CHelpPictureTable() { Release(); }

    // Gives back what the slot held, then shares the last slot whose own picture has this name and whose
    // motion stands at (x, y); else loads the picture from the pool without the colour key into a new
    // motion of the kind, placed at (x, y), alpha 255, 20 frames, hidden. A picture that does not load or a
    // kind without a motion leaves the slot without help.
    void Set(int slot, const std::string& file, int x, int y, int motionKind);
    // The motion the slot's help is drawn by: its own or the one it shares; null without help.
    GameBase::CMotionTextureBase* GetMotion(int slot);
    // The slot whose picture this one uses, or -1.
    int GetShare(int slot) const;
    // The slot's help comes in (a hiding one turns round unless told not to); every other visible help that
    // is not hiding goes.
    void Show(int slot, bool turnBackHiding = true);
    // Every visible help that is not hiding goes.
    void HideAll();

    // Over every motion, whatever the slot's state.
    void Update();
    void Draw();
    void Refresh();
    void OnSuspend();
    void OnResume();
    // Deletes every motion and gives every picture back.
    void Release();

private:
    struct Slot {
        std::string file;
        GameBase::CTexturePool::CTextureMulti* picture = nullptr;
        // Only a slot with a picture of its own has one: a motion left behind would draw a picture given
        // back.
        std::unique_ptr<GameBase::CMotionTextureBase> motion;
        int32_t share = -1;
    };

    void _Forget(Slot& slot);
    template <typename Action>
    void _ForEachMotion(Action action);

    GameBase::CTexturePool* m_Pool;
    std::array<Slot, kSlotCount> m_Slots;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
