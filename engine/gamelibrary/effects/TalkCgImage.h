// The standard picture layer: one picture (a file from the texture pool, or an empty one of its own) drawn
// at the window's scale with every layer property, shown and hidden through motion textures.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/MotionTexture.h"
#include "engine/gamebase/MotionTextureFactory.h"
#include "engine/gamelibrary/effects/TalkCgImagePlaced.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImage : public CTalkCgImagePlaced {
public:
    using ITexture = Base::Graphics::Graphics3D::ITexture;

    // Display states.
    enum : int32_t { kHidden = 0, kShowing = 1, kShown = 2, kHiding = 3 };

    CTalkCgImage();
    // Releases the picture, ends the motion at its end values and gives the motion textures back.
    ~CTalkCgImage() override;

    // The wave's phase, both motion textures, the end of a show or hide, then the keyframe motion.
    void Update() override;
    // Nothing unless a picture is loaded.
    void Draw() override;

    int32_t GetType() override { return 0; }
    void SetPosZ(int32_t z) override { m_Z = z; }
    int32_t GetPosZ() override { return m_Z; }
    SIZE GetSize(SIZE* size) override;
    void SetWave(bool on) override;
    void SetWaveParam1(int32_t speed) override { m_WaveSpeed = speed; }
    void SetWaveParam2(int32_t frequency) override { m_WaveFrequency = frequency; }
    void SetWaveParam3(int32_t amplitude) override { m_WaveAmplitude = amplitude; }
    bool IsWave() override { return m_bWave; }
    int32_t GetWaveParam1() override { return m_WaveSpeed; }
    int32_t GetWaveParam2() override { return m_WaveFrequency; }
    int32_t GetWaveParam3() override { return m_WaveAmplitude; }
    // A new motion texture of the kind with the picture current now; a later load does not reach it.
    void SetShowMotion(int32_t kind, int32_t frames) override;
    void SetHideMotion(int32_t kind, int32_t frames) override;
    void StartShowMotion() override;
    void ShowNow() override;
    void StartHideMotion() override;
    void ResetMotion() override;
    // The miniature from "obj\small\" (inside the picture's pack folder) in place of the picture, unblurred
    // and unwaved, in the showing, shown and hiding states; the normal draw when it cannot be loaded.
    bool DrawSmall() override;

    // An empty A8R8G8B8 picture of its own; blur, blend mode, wave and shake stay. False when it cannot be
    // made, with nothing loaded.
    virtual bool Create(int32_t width, int32_t height);
    // The picture from the manager's texture pool; false, with nothing loaded, when the pool gives none.
    virtual bool Load(const std::string& fileName);
    // Gives a pool picture back and drops the own one; the motion textures let go of it too.
    virtual void Release();
    virtual bool IsLoaded();

    int32_t GetDisplayState() const { return m_DisplayState; }
    const std::string& GetFileName() const { return m_FileName; }

protected:
    // The standard placement: T1 R T2 S M T3 in window pixels for the window ratio, the extra matrix
    // reset to the identity when it is all zeros.
    Matrix _MakeWorld(float ratio, int32_t x, int32_t y);
    void _DrawWave(const Matrix& world, uint32_t color);
    // The picture blurred into the second of two half-size pool textures, which the caller gives back;
    // false (nothing taken) when the device cannot blur or the pool has no room.
    bool _Blur(Base::Graphics::Graphics3D::CD3DTexture** first,
               Base::Graphics::Graphics3D::CD3DTexture** second);
    // The shown, unblurred picture under the window-scaled placement.
    virtual void _DrawShown(const Matrix& scaled, uint32_t color);
    // The draw of the blend mode; nothing for an unknown mode.
    void _DrawBlended(ITexture* texture, const Matrix& matrix, uint32_t color);

    ITexture* m_pTexture = nullptr;
    bool m_bOwnTexture = false;
    Base::Graphics::Graphics3D::CTextureMulti m_OwnTexture;
    GameBase::CMotionTextureBase* m_pShowMotion = nullptr;
    GameBase::CMotionTextureBase* m_pHideMotion = nullptr;
    GameBase::CMotionTextureFactory m_MotionFactory;
    int32_t m_DisplayState = kHidden;
    std::string m_FileName;
    int32_t m_Z = 0;
    bool m_bWave = false;
    int32_t m_WaveSpeed = 0;
    int32_t m_WaveFrequency = 0;
    int32_t m_WaveAmplitude = 0;
    int32_t m_WavePhase = 0;

private:
    // Picture placement back to the top-left corner, natural size, unturned, opaque.
    void _ResetPlacement();
    void _ReplaceMotion(GameBase::CMotionTextureBase** motion, int32_t kind, int32_t frames);
};

} // namespace QuonGameSDK4th::GameLibrary
