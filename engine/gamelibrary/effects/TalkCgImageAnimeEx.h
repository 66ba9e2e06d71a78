// The strip animation layer: one horizontal strip cut into equal frames, each a standard picture, shown in
// turn by switching or by cross-fading from one frame to the next.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

// The properties go to every frame; the getters read the first frame (the neutral forms without frames).
// No depth and no wave.
class CTalkCgImageAnimeEx : public ITalkCgImageTaskBase {
public:
    CTalkCgImageAnimeEx();
    ~CTalkCgImageAnimeEx() override;

    // Every frame's own update, the frame change, then the keyframe motion.
    void Update() override;
    // Only the first frame with the screen effects off; the current one when switching; when cross-fading,
    // the previous frame over what lay under it with the current one fading in on top.
    void Draw() override;
    // The strip cut again into the frames after a device reset.
    void Refresh() override;

    int32_t GetType() override { return 1; }
    void SetPos(int32_t x, int32_t y) override;
    void SetScale(float sx, float sy, int32_t cx, int32_t cy) override;
    void SetRotate(int32_t angle, int32_t cx, int32_t cy) override;
    void SetMatrix(const Matrix& matrix) override;
    void SetAlpha(int32_t alpha) override;
    void SetBlur(int32_t blur) override;
    void SetBlendMode(int32_t mode) override;
    POINT GetPos(POINT* pos) override;
    void GetScale(float* sx, float* sy, POINT* centre) override;
    void GetRotate(int32_t* angle, POINT* centre) override;
    Matrix GetMatrix(Matrix* matrix) override;
    int32_t GetAlpha() override;
    int32_t GetBlur() override;
    int32_t GetBlendMode() override;
    SIZE GetSize(SIZE* size) override;
    void SetShakeOffset(int32_t x, int32_t y) override;
    POINT GetShakeOffset(POINT* offset) override;
    void SetShowMotion(int32_t kind, int32_t frames) override;
    void SetHideMotion(int32_t kind, int32_t frames) override;
    void StartShowMotion() override;
    void ShowNow() override;
    void StartHideMotion() override;
    void ResetMotion() override;
    // The miniature "obj\small\" + strip name seen as one row of frames, its first cell drawn in the
    // frame's place unscaled by the window; the normal draw when it cannot be loaded.
    bool DrawSmall() override;

    // A frame count of 0 or below counts as 1. False, with nothing loaded, when the strip cannot be loaded or
    // is narrower than the frame count.
    virtual bool Load(const std::string& fileName, int32_t frameCount, bool crossFade);
    virtual void Release();
    virtual bool IsLoaded() { return !m_Frames.empty(); }
    // Updates per frame; below 1 counts as 1.
    virtual void SetInterval(int32_t interval);

    int32_t GetFrameCount() const { return static_cast<int32_t>(m_Frames.size()); }
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    // 0..255: the opacity of the current frame over the previous one while cross-fading.
    int32_t GetCrossFadeValue() { return m_CrossFade.GetValue(); }

private:
    class CFrame;

    // Fills every frame with transparent black and copies its rectangle of the strip into it.
    bool _CutStrip(bool makeFrames);
    void _Advance();
    void _DrawCrossFade();
    CFrame* _First() { return m_Frames.front().get(); }

    int32_t m_FrameCount = 0;
    int32_t m_Interval = 1;
    bool m_bCrossFade = false;
    int32_t m_ShakeX = 0;
    int32_t m_ShakeY = 0;
    int32_t m_UpdateCount = 0;
    std::vector<std::unique_ptr<CFrame>> m_Frames;
    std::string m_FileName;
    int32_t m_CurrentFrame = 0;
    Base::Math::CLinearCounter m_CrossFade;
};

} // namespace QuonGameSDK4th::GameLibrary
