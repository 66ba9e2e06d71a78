// The slash layer: owns one slash effect of a kind 0..4 and passes the task operations to it.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"
#include "engine/gamelibrary/talk/TalkLayerWaits.h"

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::GameLibrary {

// Every property operation takes the neutral form. The slash wait asks it for its effect's end.
class CTalkCgImageZangeki : public ITalkCgImageTaskBase, public ITalkSlashWaitLayer {
public:
    void Update() override;
    void Draw() override;
    void Draw2() override { Draw(); }
    bool DrawSmall() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;

    int32_t GetType() override { return 12; }

    // A new effect of the kind (0..4) in place of the current one, started with (a, b); false, with no
    // effect, for any other kind.
    virtual bool Create(int32_t kind, int32_t a, int32_t b);

    // The running effect; null before a successful Create.
    CZangekiBase* GetZangeki() { return m_pZangeki.get(); }
    bool HasSlashEffect() override { return m_pZangeki != nullptr; }
    // True without an effect.
    bool IsSlashEnd() override { return m_pZangeki == nullptr || m_pZangeki->IsEnd(); }

private:
    std::unique_ptr<CZangekiBase> m_pZangeki;
};

} // namespace QuonGameSDK4th::GameLibrary
