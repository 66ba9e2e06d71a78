// A page of the configuration screen: shown and hidden with a 20-step fade, loaded when shown and released
// once faded out, taking input only while shown and still.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "game/app/GameTask.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

class CConfigPage : public IGameTask {
public:
    static constexpr int kFadeSteps = 20;

    explicit CConfigPage(CApp* app);

    void Init() override {}
    // The fade, then the page's own step while shown and still.
    void Update() override;
    // The background at (214, 128), then the page's widgets, with the fade colour; nothing without it.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Builds everything and syncs; nothing while built.
    void Load();
    // Releases everything the page built.
    void Release();
    // The page's buttons from the settings.
    virtual void Sync() {}
    // The frame's input: pushed this frame, held, pointer.
    virtual void UpdateInput(bool pushed, bool held, int x, int y) = 0;

    // Loads, then fades in from nothing (again when shown already).
    void FadeIn();
    // A shown page fades out.
    void FadeOut();
    // Loaded and shown without a fade.
    void ShowNow();
    // Hidden without a fade, and released.
    void HideNow();

    bool IsVisible() const { return m_Visible; }
    bool IsFading() const { return m_Fading; }
    bool IsLoaded() const { return m_Loaded; }
    int32_t GetFadeValue() { return m_Fade.GetValue(); }
    uint32_t FadeColor();

protected:
    virtual void _Load() = 0;
    virtual void _Release() = 0;
    virtual void _UpdateShown() = 0;
    virtual void _DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) = 0;

    float _Scale();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Background;

private:
    QuonGameSDK4th::Base::Math::CLinearCounter m_Fade;
    bool m_Visible = false;
    bool m_Fading = false;
    bool m_Loaded = false;
};
