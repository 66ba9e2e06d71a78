// The aura layer: a standard picture with flame columns rising behind it and an outline pulsing over it,
// both drawn unscaled while the screen effects are on, and always in the save thumbnail.
#pragma once

#include "engine/gamelibrary/effects/Aura.h"
#include "engine/gamelibrary/effects/AuraOutline.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageAura : public CTalkCgImage {
public:
    // The picture's update, then the outline position and pulse, and the flames' new update.
    void Update() override;
    void Draw() override;
    // Rebuilds the columns from the kept side file.
    void Refresh() override;
    bool DrawSmall() override;
    void Release() override;
    int32_t GetType() override { return 4; }

    // The picture, then its outline and, only with the outline, its flame columns of the colour kind (0, 1,
    // 2). False only when the picture cannot be loaded.
    virtual bool LoadAura(const std::string& fileName, int32_t kind);

    CAura& GetAura() { return m_Aura; }
    CAuraOutline& GetOutline() { return m_Outline; }
    int32_t GetPulseLevel() const { return m_PulseLevel; }

private:
    CAura m_Aura;
    CAuraOutline m_Outline;
    int32_t m_OutlineX = 0;
    int32_t m_OutlineY = 0;
    int32_t m_PulsePhase = 0;
    int32_t m_PulseLevel = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
