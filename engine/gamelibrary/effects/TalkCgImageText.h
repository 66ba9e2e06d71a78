// The text layer: a line of text rendered once into a standard picture of its own, which then answers every
// layer property.
#pragma once

#include "engine/gamelibrary/effects/RenderedText.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Every property operation and the draws pass to the picture; the keyframe motion plays on the layer's own
// tracks and reaches the picture through the layer's setters.
class CTalkCgImageText : public ITalkCgImageTaskBase {
public:
    using ITexture = Base::Graphics::Graphics3D::ITexture;

    // The picture's update, then one frame of the layer's motion.
    void Update() override;
    void Draw() override { m_Picture.Draw(); }
    // Renders the kept text again into the picture (its texture comes back empty after a device reset);
    // size and properties stay. Nothing when no text is loaded or it cannot be rendered.
    void Refresh() override;
    void OnSuspend() override { m_Picture.OnSuspend(); }
    void OnResume() override { m_Picture.OnResume(); }

    int32_t GetType() override { return 14; }
    void SetPos(int32_t x, int32_t y) override { m_Picture.SetPos(x, y); }
    void SetPosZ(int32_t z) override { m_Picture.SetPosZ(z); }
    void SetScale(float sx, float sy, int32_t cx, int32_t cy) override { m_Picture.SetScale(sx, sy, cx, cy); }
    void SetRotate(int32_t angle, int32_t cx, int32_t cy) override { m_Picture.SetRotate(angle, cx, cy); }
    void SetMatrix(const Matrix& matrix) override { m_Picture.SetMatrix(matrix); }
    void SetAlpha(int32_t alpha) override { m_Picture.SetAlpha(alpha); }
    void SetBlur(int32_t blur) override { m_Picture.SetBlur(blur); }
    void SetBlendMode(int32_t mode) override { m_Picture.SetBlendMode(mode); }
    POINT GetPos(POINT* pos) override { return m_Picture.GetPos(pos); }
    int32_t GetPosZ() override { return m_Picture.GetPosZ(); }
    void GetScale(float* sx, float* sy, POINT* centre) override { m_Picture.GetScale(sx, sy, centre); }
    void GetRotate(int32_t* angle, POINT* centre) override { m_Picture.GetRotate(angle, centre); }
    Matrix GetMatrix(Matrix* matrix) override { return m_Picture.GetMatrix(matrix); }
    int32_t GetAlpha() override { return m_Picture.GetAlpha(); }
    int32_t GetBlur() override { return m_Picture.GetBlur(); }
    int32_t GetBlendMode() override { return m_Picture.GetBlendMode(); }
    SIZE GetSize(SIZE* size) override { return m_Picture.GetSize(size); }
    void SetWave(bool on) override { m_Picture.SetWave(on); }
    void SetWaveParam1(int32_t speed) override { m_Picture.SetWaveParam1(speed); }
    void SetWaveParam2(int32_t frequency) override { m_Picture.SetWaveParam2(frequency); }
    void SetWaveParam3(int32_t amplitude) override { m_Picture.SetWaveParam3(amplitude); }
    bool IsWave() override { return m_Picture.IsWave(); }
    int32_t GetWaveParam1() override { return m_Picture.GetWaveParam1(); }
    int32_t GetWaveParam2() override { return m_Picture.GetWaveParam2(); }
    int32_t GetWaveParam3() override { return m_Picture.GetWaveParam3(); }
    void SetShakeOffset(int32_t x, int32_t y) override { m_Picture.SetShakeOffset(x, y); }
    POINT GetShakeOffset(POINT* offset) override { return m_Picture.GetShakeOffset(offset); }
    void SetShowMotion(int32_t kind, int32_t frames) override { m_Picture.SetShowMotion(kind, frames); }
    void SetHideMotion(int32_t kind, int32_t frames) override { m_Picture.SetHideMotion(kind, frames); }
    void StartShowMotion() override { m_Picture.StartShowMotion(); }
    void ShowNow() override { m_Picture.ShowNow(); }
    void StartHideMotion() override { m_Picture.StartHideMotion(); }
    void ResetMotion() override { m_Picture.ResetMotion(); }
    // The picture has no file, so no miniature: it draws as Draw does.
    bool DrawSmall() override { return m_Picture.DrawSmall(); }

    // Renders the Shift-JIS text with the font face (0..3, any other the default face), font width (0: from
    // the height) and height, the colours and the text style (0..8) into a new picture of the rendered size
    // at (0, 0), unscaled, unturned and opaque; the display state stays. False, with nothing loaded and
    // nothing kept, when the text cannot be rendered or the picture not made.
    virtual bool Create(const std::string& text, uint32_t textColor, uint32_t secondColor, int32_t style,
                        int32_t fontType, int32_t fontWidth, int32_t fontHeight);
    virtual void Release() { m_Picture.Release(); }
    virtual bool IsLoaded() { return m_Picture.IsLoaded(); }

    // What the last successful Create rendered.
    const std::string& GetText() const { return m_Text; }
    const TextLook& GetLook() const { return m_Look; }

protected:
    // The standard picture with its own texture within reach, to copy the rendered text into.
    class CPicture : public CTalkCgImage {
    public:
        ITexture* GetTexture() { return m_pTexture; }
    };

    CPicture m_Picture;

private:
    std::string m_Text;
    TextLook m_Look;
};

} // namespace QuonGameSDK4th::GameLibrary
