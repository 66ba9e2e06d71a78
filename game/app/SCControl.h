// The picture panel on the right of the picture gallery and the replay list: one of five pictures, faded in
// and out.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/template/Mediator.h"

#include <cstdint>

class CApp;

// Not a task: the owning screen calls it directly. To switch pictures the screen fades out, waits until the
// panel is neither changing nor visible, then changes the picture.
class CSCControl : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kPictureCount = 5;

    CSCControl() = default;
    CSCControl(const CSCControl&) = delete;
    CSCControl& operator=(const CSCControl&) = delete;
    ~CSCControl() override = default;

    // Shows picture 0 at once.
    void Init();
    // Fades picture i (0..4) in; a picture still loaded is the one that fades in again. Any other i shows
    // nothing.
    void ChangePicture(int32_t i);
    // Picture i shown at once, without a fade.
    void ShowNow(int32_t i);
    // Only while visible.
    void FadeOut();
    void Update();
    // At (850, 0) of the 1280-wide screen; nothing without a picture.
    void Draw();

    bool IsVisible() const { return m_Visible; }
    bool IsChanging() const { return m_Changing; }
    int32_t GetPictureIndex() const { return m_PictureIndex; }
    bool IsPictureLoaded() { return m_Picture.IsCreated(); }

private:
    void _Load(int32_t i);

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
    bool m_Visible = false;
    bool m_Changing = false;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Fade;
    int32_t m_PictureIndex = 0;
};
