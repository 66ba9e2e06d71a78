/*
 * Shows one stage of a sixteen-cell picture strip, fades it in and out, and plays a break in which
 * the picture shakes, moves on to its next stage and drops loose pieces. SetPicture loads the
 * strips, the stage number and the sounds, and the texture pointer in m_BackCells then tells both
 * it and Draw that a picture is present. Update steps two separate machines, the fade and the
 * break, and Draw only reads their state. The break runs while m_BreakActive is set and raises
 * m_BreakDone at its end. Both strips and the choice of pieces share m_nNowScNum, so the order in
 * which the break reads and advances it matters.
 */
#include "game/story/DevilScControl.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"

#include <cstdio>
#include <string>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Auxiliary::DebugTrace;
using QuonGameSDK4th::Base::Math::MatrixMultiply;

namespace {

constexpr int32_t kStages = 16;
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kShakeFrames = 15;
constexpr int32_t kShakeAmplitude = 3;
// From this count of shake frames on, the front strip is drawn over the back one.
constexpr int32_t kFrontOverBack = 15;
constexpr int32_t kFlashFrames[] = {12, 14};
constexpr int32_t kDelaySteps = 15;
constexpr int32_t kFallDistance = 700;
// The stage is stored per heroine, at this entry plus her index.
constexpr int32_t kStageEntry = 2070;
constexpr int32_t kLevelEntry = 2003;
constexpr int32_t kVoices = 5;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Single precision of 3.141592 / 180, as the authored turns were tuned with.
constexpr float kDegree = 0.017453288659453392f;

constexpr const char* kVoicePrefixes[kDevilScHeroines] = {"kln", "tvl", "psr"};

enum ConfigEntry : int {
    kMasterVolume = 20,
    kEffectVolume = 22,
    kVoiceVolume = 24,
    kEffectOn = 32,
    kVoiceOn = 34,
    kMasterOn = 36,
    kHeroineVoiceOn = 100,
};

std::string StripName(int32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\l006_%03d.bmp", number);
    return name;
}

// A null picture clears the cell counts together with the pointer, which is how a strip is marked
// as not loaded.
void SetCells(QuonGameSDK4th::GameBase::CDivideTexture* cells, G3D::ITexture* picture) {
    cells->m_pTexture = picture;
    cells->m_Cols = picture != nullptr ? kStages : 0;
    cells->m_Rows = picture != nullptr ? 1 : 0;
}

// The stage comes from save data: a damaged one may hold any value, and the next one wraps rather than
// overflowing.
int32_t NextStage(int32_t stage) {
    return static_cast<int32_t>(static_cast<uint32_t>(stage) + 1u);
}

} // namespace

CDevilScControl::CDevilScControl() {
    m_PiecePositions.fill({-9999, -9999});
    for (int j = 0; j < kDevilScPieceSlots; ++j) {
        m_Fall[j].Set(0, 0, 0);
        m_ZTurn[j].Set(0, 0, 0);
        m_XTurn[j].Set(0, 0, 0);
        m_YTurn[j].Set(0, 0, 0);
    }
    m_Alpha.Set(0, 0, 0);
    m_Delay.Set(0, 0, 0);
}

// Release frees only the strips, so that pieces and sounds outlast a fade-out; they are freed
// here.
CDevilScControl::~CDevilScControl() {
    Release();
    for (G3D::CTextureMulti& piece : m_PiecePictures) {
        piece.Release();
    }
    m_BreakSound.Release();
    m_BreakVoice.Release();
}

// Does nothing while a back strip is bound, even for another h. Changing heroine therefore needs
// Release first, or the old strips, stage, sounds and m_Heroine all stay.
void CDevilScControl::SetPicture(int32_t h) {
    if (m_BackCells.m_pTexture != nullptr) {
        return;
    }
    // A missing strip stays empty and draws nothing; the cells still count it as loaded.
    if (m_SinglePicture) {
        LoadScreenPicture(&m_Back, StripName(2 * h));
    } else {
        LoadScreenPicture(&m_Front, StripName(2 * h + 1));
        LoadScreenPicture(&m_Back, StripName(2 * h));
        SetCells(&m_FrontCells, &m_Front);
    }
    SetCells(&m_BackCells, &m_Back);

    // Any other h keeps the stage number already held.
    if (h >= 0 && h < kDevilScHeroines) {
        m_nNowScNum = GetOwner()->GetGameData().GetLocalSenarioData(kStageEntry + h);
    }
    DebugTrace("m_nNowScNum:%02d", m_nNowScNum);
    m_Heroine = h;
    _LoadSounds(h);
}

// Volumes are percentages and the switches are factors, so a switch at 0 silences the sound. With
// all switches at 1, a master of 50 and an effect volume of 80 give 0.5 * 0.8 * 1000 = 400.
void CDevilScControl::_LoadSounds(int32_t h) {
    const auto& config = GetOwner()->GetConfigData();
    const auto entry = [&config](int n) { return static_cast<float>(config.GetConfigData(n)); };
    const float master = entry(kMasterVolume) / 100.0f * entry(kMasterOn);

    m_BreakSound.Load("se\\se_537c.ogg");
    m_BreakSound.SetVolumeLevel(
        static_cast<int32_t>(entry(kEffectOn) * master * (entry(kEffectVolume) / 100.0f) * 1000.0f));

    const int32_t v = GetOwner()->GetGameData().GetLocalSenarioData(kLevelEntry);
    // Both numbers select the voice file, and h also indexes the prefix table, so they are checked
    // before use. The break sound is already loaded by then.
    if (h < 0 || h >= kDevilScHeroines || v < 0 || v >= kVoices) {
        return;
    }
    char name[32];
    // For h = 1 and v = 3 the name is voice\tvl0_9003.ogg.
    std::snprintf(name, sizeof name, "voice\\%s0_900%d.ogg", kVoicePrefixes[h], v);
    m_BreakVoice.Load(name);
    m_BreakVoice.SetVolumeLevel(static_cast<int32_t>(
        entry(kVoiceOn) * master * (entry(kVoiceVolume) / 100.0f) * 1000.0f * entry(kHeroineVoiceOn + h)));
}

void CDevilScControl::ShowFadeIn(int32_t h) {
    SetPicture(h);
    m_Shown = true;
    m_Fading = true;
    m_Alpha.Set(0, 255, kFadeFrames);
}

// m_Alpha is left alone because Draw ignores it unless m_Fading is set.
void CDevilScControl::Show(int32_t h) {
    SetPicture(h);
    m_Shown = true;
    m_Fading = false;
}

void CDevilScControl::FadeOut() {
    if (!m_Shown) {
        return;
    }
    m_Fading = true;
    m_Alpha.Set(255, 0, kFadeFrames);
}

// Puts the heroine's odd-numbered strip in the back's place and keeps the stage. The cells are
// unbound before the texture is released, so they do not refer to it while it is being replaced.
void CDevilScControl::ChangeBackPicture(int32_t h) {
    SetCells(&m_BackCells, nullptr);
    m_Back.Release();
    LoadScreenPicture(&m_Back, StripName(2 * h + 1));
    SetCells(&m_BackCells, &m_Back);
}

void CDevilScControl::Release() {
    SetCells(&m_FrontCells, nullptr);
    SetCells(&m_BackCells, nullptr);
    m_Front.Release();
    m_Back.Release();
}

void CDevilScControl::Update() {
    _UpdateFade();
    _UpdateBreak();
}

void CDevilScControl::_UpdateFade() {
    if (!m_Fading) {
        return;
    }
    // The end value tells the two fades apart. Zero means a fade-out, which frees the strips;
    // otherwise SetPicture is called, which returns at once if the strip is still bound.
    if (m_Alpha.IsEnd()) {
        if (m_Alpha.GetValue() != 0) {
            SetPicture(m_Heroine);
        } else {
            Release();
            m_Shown = false;
        }
        m_Fading = false;
    }
    m_Alpha.Next();
}

void CDevilScControl::_UpdateBreak() {
    if (!m_BreakActive) {
        return;
    }
    switch (m_BreakState) {
    case kBreakSetUp:
        m_ShakePhase = 0;
        m_ShakeFrames = 0;
        // The pieces are chosen here, before the shake ends, because _SetUpPieces needs the stage
        // number that is about to be left.
        _SetUpPieces(m_Heroine);
        m_Delay.Set(0, 10, kDelaySteps);
        m_BreakState = kBreakCheck;
        break;
    // A break that is not allowed still goes through kBreakEnd, so m_BreakDone is raised although
    // the stage has not changed.
    case kBreakCheck:
        if (m_BreakAllowed) {
            m_ShakeAmplitude = kShakeAmplitude;
            m_BreakState = kBreakShake;
        } else {
            m_BreakState = kBreakEnd;
        }
        break;
    case kBreakShake:
        // The count runs from 0 through 15, so the shake lasts sixteen updates and the stage
        // changes on the seventeenth.
        if (m_ShakeFrames <= kShakeFrames) {
            m_ShakePhase = (m_ShakePhase + 1) % 3;
            ++m_ShakeFrames;
            break;
        }
        m_nNowScNum = NextStage(m_nNowScNum);
        m_ShakeAmplitude = 0;
        m_BreakSound.Play(false, 0.0);
        m_BreakVoice.Play(false, 0.0);
        // The first slot stands for all of them: without its picture there is nothing to drop and
        // only the voice is waited for.
        m_BreakState = m_PiecePictures[0].IsCreated() ? kBreakFall : kBreakNoPieces;
        break;
    case kBreakFall:
        // The delay advances only in this state, so the pieces hang in their starting places for a
        // moment before they fall.
        m_Delay.Next();
        if (!m_Delay.IsEnd()) {
            break;
        }
        {
            // The fall is over when the voice has stopped and all the slots have ended. Unused
            // slots were given zero steps so that they do not prolong it.
            bool landed = !m_BreakVoice.IsPlay();
            for (auto& fall : m_Fall) {
                landed = landed && fall.IsEnd();
            }
            if (landed) {
                m_BreakState = kBreakEnd;
            }
        }
        for (int j = 0; j < kDevilScPieceSlots; ++j) {
            m_Fall[j].Next();
            m_ZTurn[j].Next();
            m_XTurn[j].Next();
            m_YTurn[j].Next();
        }
        break;
    case kBreakEnd:
        m_BreakActive = false;
        m_BreakDone = true;
        // Back to the first state, so that setting m_BreakActive again starts a new break.
        m_BreakState = kBreakSetUp;
        break;
    case kBreakNoPieces:
        if (!m_BreakVoice.IsPlay()) {
            m_BreakState = kBreakEnd;
        }
        break;
    default:
        break;
    }
}

void CDevilScControl::_SetUpPieces(int32_t h) {
    for (int j = 0; j < kDevilScPieceSlots; ++j) {
        m_Fall[j].Set(0, 0, 0);
        m_ZTurn[j].Set(0, 0, 0);
        m_XTurn[j].Set(0, 0, 0);
        m_YTurn[j].Set(0, 0, 0);
    }
    LoadDevilScParameters(&m_PieceReader, h);
    // The parameters are read under the number after the current stage, but the pieces below under
    // the current stage itself.
    m_Params = ReadDevilScParameters(m_PieceReader, NextStage(m_nNowScNum));

    const std::span<const DevilScPiece> pieces = DevilScPieces(h, m_nNowScNum);
    // j indexes the per-slot arrays, so the list may not be longer than kDevilScPieceSlots.
    for (size_t j = 0; j < pieces.size(); ++j) {
        LoadScreenPicture(&m_PiecePictures[j], DevilScPiecePicture(h, pieces[j].number));
        m_PiecePositions[j] = {pieces[j].x, pieces[j].y};
        // One step count serves the fall and all three turns, so a piece stops turning as it
        // lands.
        const int32_t steps = m_Params.fallTime[j];
        m_Fall[j].Set(0, kFallDistance, steps);
        m_XTurn[j].Set(0, m_Params.xTurn[j], steps);
        m_YTurn[j].Set(0, m_Params.yTurn[j], steps);
        m_ZTurn[j].Set(0, m_Params.zTurn[j], steps);
    }
}

void CDevilScControl::Draw() {
    if (m_BackCells.m_pTexture == nullptr) {
        return;
    }
    const float s = _ScreenScale();
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    if (m_Fading) {
        const uint32_t alpha = static_cast<uint32_t>(m_Alpha.GetValue()) & 0xFFu;
        const uint32_t color = alpha << 24 | 0x00FFFFFFu;
        m_BackCells.DrawMatrix(&screen, 0.0f, 0.0f, color, m_nNowScNum, 0);
        m_FrontCells.DrawMatrix(&screen, 0.0f, 0.0f, color, m_nNowScNum, 0);
    } else {
        // Phase 0 shifts the picture three units right and phases 1 and 2 three units left.
        // Outside the shake the amplitude is 0 after a completed break, so the strips stand still.
        const int32_t d = m_ShakePhase == 0 ? m_ShakeAmplitude : -m_ShakeAmplitude;
        const float x = static_cast<float>(d) * s;
        // The back strip is on top until frame 15. m_ShakeFrames keeps its final 16 after the
        // break, so the front strip stays on top until the next set-up clears the count.
        QuonGameSDK4th::GameBase::CDivideTexture& under =
            m_ShakeFrames < kFrontOverBack ? m_FrontCells : m_BackCells;
        QuonGameSDK4th::GameBase::CDivideTexture& over =
            m_ShakeFrames < kFrontOverBack ? m_BackCells : m_FrontCells;
        under.DrawMatrix(&screen, x, 0.0f, kWhite, m_nNowScNum, 0);
        over.DrawMatrix(&screen, x, 0.0f, kWhite, m_nNowScNum, 0);
        // This depends on the order of the states in the enum, so moving one changes when the
        // pieces are drawn.
        if (m_BreakState > kBreakShake) {
            _DrawPieces(screen, s);
        }
    }
    // Frames 12 and 14 cover the whole screen in white, with frame 13 clear between them; the
    // strips change places right after the second flash.
    if (m_BreakState == kBreakShake &&
        (m_ShakeFrames == kFlashFrames[0] || m_ShakeFrames == kFlashFrames[1])) {
        if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice()) {
            const auto& config = GetOwner()->GetConfigData();
            G3D::DrawFillRect(device, kWhite, 0.0f, 0.0f, static_cast<float>(config.GetScreenWidth()),
                              static_cast<float>(config.GetScreenHeight()));
        }
    }
}

void CDevilScControl::_DrawPieces(const Matrix& screen, float s) {
    for (int j = 0; j < kDevilScPieceSlots; ++j) {
        G3D::CTextureMulti& piece = m_PiecePictures[j];
        if (!piece.IsCreated()) {
            continue;
        }
        int w = 0, h = 0;
        piece.GetSize(&w, &h);
        // Half the size in window pixels: a piece 100 wide at s = 0.5 has its centre at 25.
        const float cx = static_cast<float>(w / 2) * s;
        const float cy = static_cast<float>(h / 2) * s;
        Matrix centre, turn, back, place, a, b;
        G3D::MatrixTranslation(&centre, -cx, -cy, 0.0f);
        Platform::Gpu::MatrixRotationYawPitchRoll(&turn, static_cast<float>(m_YTurn[j].GetValue()) * kDegree,
                                                  static_cast<float>(m_XTurn[j].GetValue()) * kDegree,
                                                  static_cast<float>(m_ZTurn[j].GetValue()) * kDegree);
        G3D::MatrixTranslation(&back, cx, cy, 0.0f);
        // The fall is added in layout units before scaling, so the full 700 is 350 pixels at s =
        // 0.5.
        G3D::MatrixTranslation(&place, static_cast<float>(m_PiecePositions[j].x) * s,
                               static_cast<float>(m_PiecePositions[j].y + m_Fall[j].GetValue()) * s, 0.0f);
        // The order matters: scale, move the centre to the origin, turn, move back, then place.
        // Without the two centre moves the piece would swing about its top-left corner.
        MatrixMultiply(&a, &screen, &centre);
        MatrixMultiply(&b, &a, &turn);
        MatrixMultiply(&a, &b, &back);
        MatrixMultiply(&b, &a, &place);
        piece.DrawMatrix(&b, 0.0f, 0.0f, kWhite);
    }
}

// The layout is 1280 wide, so a 1920-wide screen gives 1.5, and the height uses the same factor.
float CDevilScControl::_ScreenScale() {
    return static_cast<float>(GetOwner()->GetConfigData().GetScreenWidth()) / 1280.0f;
}
