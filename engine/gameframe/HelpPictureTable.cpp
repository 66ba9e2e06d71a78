// The help pictures of a screen's controls.
#include "engine/gameframe/HelpPictureTable.h"

#include "engine/gamebase/HoverMotion.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

// Help pictures take the hover motions up to the zooms; the rotation is the message window's alone.
constexpr int kLastHelpMotionKind = 5;

} // namespace

std::unique_ptr<GameBase::CMotionTextureBase> CreateHelpMotion(int kind) {
    // The limit is tested from above only; a kind below 0 is passed on to CreateHoverMotion.
    return kind <= kLastHelpMotionKind ? GameBase::CreateHoverMotion(kind) : nullptr;
}

void CHelpPictureTable::Set(int slot, const std::string& file, int x, int y, int motionKind) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    Slot& target = m_Slots[static_cast<size_t>(slot)];
    // Emptying the slot before the search keeps it from matching its own former picture and
    // sharing with itself.
    _Forget(target);
    for (int other = 0; other < kSlotCount; ++other) {
        Slot& candidate = m_Slots[static_cast<size_t>(other)];
        // Slots without a motion of their own are passed over, so a share found here leads
        // straight to an owner and GetMotion needs to follow just one link.
        if (candidate.motion == nullptr || candidate.file != file) {
            continue;
        }
        GameBase::CMotionTextureBase::POINT pos;
        candidate.motion->GetPos(&pos);
        // The motion's current position is compared, not the one first given to Set. There is no
        // break, so the last match wins. The kind is not compared: a sharing slot gets the owner's
        // motion, whatever motionKind says.
        if (pos.x == x && pos.y == y) {
            target.share = other;
        }
    }
    if (target.share >= 0 || m_Pool == nullptr || file.empty()) {
        return;
    }
    // The motion is made before the picture is loaded, so a kind without a motion returns without
    // having taken anything from the pool.
    std::unique_ptr<GameBase::CMotionTextureBase> motion = CreateHelpMotion(motionKind);
    if (motion == nullptr) {
        return;
    }
    target.picture = m_Pool->Load(file, false);
    if (target.picture == nullptr) {
        return;
    }
    target.file = file;
    target.motion = std::move(motion);
    target.motion->SetTexture(target.picture);
    target.motion->SetPos(x, y);
    target.motion->SetAlpha(255);
    target.motion->SetMotionTime(kMotionTime);
    // The help starts hidden and comes in when Show is called for its slot.
    target.motion->HideNow();
}

GameBase::CMotionTextureBase* CHelpPictureTable::GetMotion(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return nullptr;
    }
    const Slot& own = m_Slots[static_cast<size_t>(slot)];
    if (own.share >= 0) {
        return m_Slots[static_cast<size_t>(own.share)].motion.get();
    }
    return own.motion.get();
}

int CHelpPictureTable::GetShare(int slot) const {
    if (slot < 0 || slot >= kSlotCount) {
        return -1;
    }
    return m_Slots[static_cast<size_t>(slot)].share;
}

void CHelpPictureTable::Show(int slot, bool turnBackHiding) {
    GameBase::CMotionTextureBase* shown = GetMotion(slot);
    // Motions are compared by address, not by slot, so going from one slot to another that shares
    // its picture leaves the picture standing. A slot without help, or out of range, gives null
    // here, and then every visible help is sent away.
    _ForEachMotion([shown](GameBase::CMotionTextureBase& motion) {
        if (&motion != shown && motion.IsVisible() && !motion.IsHiding()) {
            motion.Hide();
        }
    });
    // A help that is fully in, or still coming in, is not started again. One on its way out is
    // turned round only when turnBackHiding is set; otherwise it finishes hiding, and a later call
    // can bring it in.
    if (shown != nullptr && (!shown->IsVisible() || (turnBackHiding && shown->IsHiding()))) {
        shown->Show();
    }
}

void CHelpPictureTable::HideAll() {
    _ForEachMotion([](GameBase::CMotionTextureBase& motion) {
        // A motion already on its way out is left to finish.
        if (motion.IsVisible() && !motion.IsHiding()) {
            motion.Hide();
        }
    });
}

void CHelpPictureTable::Update() {
    _ForEachMotion([](GameBase::CMotionTextureBase& motion) { motion.Update(); });
}

void CHelpPictureTable::Draw() {
    _ForEachMotion([](GameBase::CMotionTextureBase& motion) { motion.Draw(); });
}

void CHelpPictureTable::Refresh() {
    _ForEachMotion([](GameBase::CMotionTextureBase& motion) { motion.Refresh(); });
}

void CHelpPictureTable::OnSuspend() {
    _ForEachMotion([](GameBase::CMotionTextureBase& motion) { motion.OnSuspend(); });
}

void CHelpPictureTable::OnResume() {
    _ForEachMotion([](GameBase::CMotionTextureBase& motion) { motion.OnResume(); });
}

void CHelpPictureTable::Release() {
    for (Slot& slot : m_Slots) {
        _Forget(slot);
    }
}

void CHelpPictureTable::_Forget(Slot& slot) {
    // The motion was handed the picture through SetTexture, so it is deleted before the picture
    // goes back to the pool. On a slot that is already empty this does nothing, which lets Set and
    // Release call it freely.
    slot.motion.reset();
    if (slot.picture != nullptr && m_Pool != nullptr) {
        m_Pool->Release(slot.picture);
    }
    slot.picture = nullptr;
    slot.file.clear();
    slot.share = -1;
}

template <typename Action>
void CHelpPictureTable::_ForEachMotion(Action action) {
    // A sharing slot has no motion of its own, so a shared one is visited once per pass. Visiting
    // it through each sharer would update it several times a frame. Draw follows slot order, so
    // higher slots are drawn later.
    for (Slot& slot : m_Slots) {
        if (slot.motion != nullptr) {
            action(*slot.motion);
        }
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
