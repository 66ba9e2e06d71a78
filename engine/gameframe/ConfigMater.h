// A slider of the settings screen: a frame, a bar filled from its left edge up to the value, and a knob at
// the fill's end; dragged with the OK key held.
#pragma once

#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// Coordinates are screen pixels. Game thread only.
class CConfigMater : public GameBase::ITask {
public:
    static constexpr int32_t kDefaultMax = 100;

    struct Layout {
        std::string frameFile;
        std::string barFile;
        std::string knobFile;
        int32_t frameX = 0;
        int32_t frameY = 0;
        int32_t barX = 0;
        int32_t barY = 0;
        int32_t knobX = 0;
        int32_t knobY = 0;
        int32_t max = kDefaultMax;
    };

    explicit CConfigMater(GameBase::CTexturePool* pool) : m_Pool(pool) {}
    CConfigMater(const CConfigMater&) = delete;
    CConfigMater& operator=(const CConfigMater&) = delete;
    ~CConfigMater() override { Release(); }

    // The three pictures from the pool with the colour key on; one that does not load is left out. A maximum
    // of 0 or less reads as 100: every conversion divides by it.
    void Load(const Layout& layout);
    void Release();
    void SetValue(int32_t value);
    int32_t GetValue() const { return m_Value; }
    int32_t GetMax() const { return m_Layout.max; }
    const Layout& GetLayout() const { return m_Layout; }
    // With OK held and the pointer over the bar (20 beyond each end, 5 above, 10 below) the value follows
    // the pointer.
    void UpdateInput(bool okHeld, int x, int y);
    // The bar's picture size; (0, 0) without one.
    void GetBarSize(int* width, int* height);

    void Init() override {}
    void Update() override {}
    // Only with the frame and bar pictures; the knob only with its own.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    GameBase::CTexturePool* m_Pool;
    Layout m_Layout;
    GameBase::CTexturePool::CTextureMulti* m_Frame = nullptr;
    GameBase::CTexturePool::CTextureMulti* m_Bar = nullptr;
    GameBase::CTexturePool::CTextureMulti* m_Knob = nullptr;
    int32_t m_Value = 0;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
