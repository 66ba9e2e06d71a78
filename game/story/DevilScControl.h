// A heroine's devil picture: the cell of her current stage from a 16-stage strip, faded in and out, and its
// break: the picture shakes, flashes white, advances a stage with a sound and her voice, and fragments of
// it fall away turning about three axes.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/ScriptData.h"
#include "game/story/DevilScPieces.h"

#include <array>
#include <cstdint>

class CApp;

// Embedded in the rank-up and interrogation scenes, which store the owner (and single-picture mode) before
// the first SetPicture and call Update and Draw every frame. A break starts when the host sets break allowed
// and then break active; break done stays set until the host clears it.
class CDevilScControl : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    enum BreakState : int32_t {
        kBreakSetUp = 0,
        kBreakCheck = 1,
        kBreakShake = 2,
        kBreakFall = 3,
        kBreakEnd = 4,
        kBreakNoPieces = 10,
    };

    CDevilScControl();
    CDevilScControl(const CDevilScControl&) = delete;
    CDevilScControl& operator=(const CDevilScControl&) = delete;
    ~CDevilScControl() override;

    // Loads the strips, the stage and the two sounds of heroine h (0 Kelune, 1 Tovala, 2 Pesri); does
    // nothing while the back strip is loaded, even when its file was missing.
    void SetPicture(int32_t h);
    // A second call keeps the pictures and restarts the fade-in from alpha 0.
    void ShowFadeIn(int32_t h);
    void Show(int32_t h);
    // Only while shown; a fade-in under way is restarted as a fade-out from full alpha.
    void FadeOut();
    // The heroine's second strip (2h + 1) in place of the back strip.
    void ChangeBackPicture(int32_t h);
    void Release();
    void Update();
    void Draw();

    void SetSinglePicture(bool single) { m_SinglePicture = single; }
    bool IsShown() const { return m_Shown; }
    void SetShown(bool shown) { m_Shown = shown; }
    bool IsFading() const { return m_Fading; }
    void SetFading(bool fading) { m_Fading = fading; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetAlphaCounter() { return m_Alpha; }
    void SetBreakAllowed(bool allowed) { m_BreakAllowed = allowed; }
    void SetBreakActive(bool active) { m_BreakActive = active; }
    bool IsBreakActive() const { return m_BreakActive; }
    bool IsBreakDone() const { return m_BreakDone; }
    void SetBreakDone(bool done) { m_BreakDone = done; }
    int32_t GetNowScNum() const { return m_nNowScNum; }
    int32_t GetHeroine() const { return m_Heroine; }

    // What the tests and the tools watch.
    int32_t GetBreakState() const { return m_BreakState; }
    int32_t GetShakeAmplitude() const { return m_ShakeAmplitude; }
    int32_t GetShakePhase() const { return m_ShakePhase; }
    int32_t GetShakeFrames() const { return m_ShakeFrames; }
    QuonGameSDK4th::GameBase::CDivideTexture& GetFrontCells() { return m_FrontCells; }
    QuonGameSDK4th::GameBase::CDivideTexture& GetBackCells() { return m_BackCells; }
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& GetPiecePicture(int j) {
        return m_PiecePictures[j];
    }
    int32_t GetPieceX(int j) const { return m_PiecePositions[j].x; }
    int32_t GetPieceY(int j) const { return m_PiecePositions[j].y; }
    QuonGameSDK4th::Base::Math::CQuadraticCounter& GetFallCounter(int j) { return m_Fall[j]; }
    QuonGameSDK4th::Base::Math::CQuadraticCounter& GetXCounter(int j) { return m_XTurn[j]; }
    QuonGameSDK4th::Base::Math::CQuadraticCounter& GetYCounter(int j) { return m_YTurn[j]; }
    QuonGameSDK4th::Base::Math::CQuadraticCounter& GetZCounter(int j) { return m_ZTurn[j]; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetDelayCounter() { return m_Delay; }
    const DevilScPieceParams& GetPieceParams() const { return m_Params; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetBreakSound() { return m_BreakSound; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetBreakVoice() { return m_BreakVoice; }

private:
    struct Position {
        int32_t x;
        int32_t y;
    };

    void _UpdateFade();
    void _UpdateBreak();
    void _SetUpPieces(int32_t h);
    void _LoadSounds(int32_t h);
    void _DrawPieces(const Platform::Gpu::Matrix& screen, float s);
    float _ScreenScale();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Front;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Back;
    QuonGameSDK4th::GameBase::CDivideTexture m_FrontCells;
    QuonGameSDK4th::GameBase::CDivideTexture m_BackCells;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Alpha;
    bool m_Shown = false;
    bool m_Fading = false;
    int32_t m_Heroine = -1;
    int32_t m_nNowScNum = 0;
    std::array<QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti, kDevilScPieceSlots> m_PiecePictures;
    std::array<Position, kDevilScPieceSlots> m_PiecePositions;
    std::array<QuonGameSDK4th::Base::Math::CQuadraticCounter, kDevilScPieceSlots> m_Fall;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Delay;
    std::array<QuonGameSDK4th::Base::Math::CQuadraticCounter, kDevilScPieceSlots> m_ZTurn;
    std::array<QuonGameSDK4th::Base::Math::CQuadraticCounter, kDevilScPieceSlots> m_XTurn;
    std::array<QuonGameSDK4th::Base::Math::CQuadraticCounter, kDevilScPieceSlots> m_YTurn;
    int32_t m_BreakState = kBreakSetUp;
    int32_t m_ShakeAmplitude = 0;
    int32_t m_ShakePhase = 0;
    int32_t m_ShakeFrames = 0;
    bool m_BreakDone = false;
    bool m_BreakActive = false;
    DevilScPieceParams m_Params;
    bool m_BreakAllowed = false;
    QuonGameSDK4th::Base::Sound::CSoundEx m_BreakSound;
    QuonGameSDK4th::Base::Sound::CSoundEx m_BreakVoice;
    bool m_SinglePicture = false;
    CScriptData m_PieceReader;
};
