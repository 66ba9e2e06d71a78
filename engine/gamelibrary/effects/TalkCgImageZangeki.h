// The slash layer: owns one slash effect of a kind 0..4 and passes the task operations to it.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::GameLibrary {

// Every property operation takes the neutral form.
class CTalkCgImageZangeki : public ITalkCgImageTaskBase {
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

    // The running effect (null before a successful Create); the slash wait asks its IsEnd.
    CZangekiBase* GetZangeki() { return m_pZangeki.get(); }

private:
    std::unique_ptr<CZangekiBase> m_pZangeki;
};

} // namespace QuonGameSDK4th::GameLibrary
