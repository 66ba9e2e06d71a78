// The logo's steps and draw.
#include "game/app/LogoScene.h"

#include "engine/base/input/VirtualKey.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/MenuBarParts.h"
#include "game/app/SceneFactory.h"
#include "game/app/ScreenDraw.h"

namespace {

// One step number drives both halves of the scene: Update advances the counter that belongs to the
// step, and Draw picks the pictures and their opacity from the same number. Even steps run the
// wait counter and odd steps the alpha counter. Each counter is armed by the call that enters its
// step, so a step must be entered through _FadeIn, _FadeOut or _Wait. The last step hands over to
// the title.
constexpr const char* kPictureFiles[CLogoScene::kPictureCount] = {"obj\\b000_000.bmp", "obj\\k000_000.bmp",
                                                                  "obj\\b000_001.bmp", "obj\\b001_000.bmp",
                                                                  "obj\\c000_000.bmp", "obj\\c000_002.bmp"};
// These values index m_Pictures, so their order must match kPictureFiles.
enum Picture { kBase, kBand, kStrip, kFirstHold, kSecondHoldTop, kSecondHold };
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kPauseFrames = 30;
constexpr int32_t kHoldFrames = 300;
constexpr int kFadeTransition = 1;
constexpr int kFilterPoint = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

} // namespace

void CLogoScene::Init() {
    for (int i = 0; i < kPictureCount; ++i) {
        LoadMenuBarPicture(&m_Pictures[i], kPictureFiles[i]);
    }
    // Step 0 has no step before it to arm its counter, so Init does it.
    m_Wait.Set(0, 1, kPauseFrames);
    m_Step = 0;
}

void CLogoScene::_FadeIn(int32_t next) {
    m_Alpha.Set(0, 255, kFadeFrames);
    m_Step = next;
}

void CLogoScene::_FadeOut(int32_t next) {
    m_Alpha.Set(255, 0, kFadeFrames);
    m_Step = next;
}

void CLogoScene::_Wait(int32_t frames, int32_t next) {
    m_Wait.Set(0, 1, frames);
    m_Step = next;
}

void CLogoScene::Update() {
    UpdateWith(GetOwner()->GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK));
}

void CLogoScene::UpdateWith(bool ok) {
    CApp& app = *GetOwner();
    if (app.IsTransition()) {
        return;
    }
    // The fades and the pauses end by their counters only; the holds (steps 4 and 8) also by OK.
    switch (m_Step) {
    // Each of these pauses leads to a fade-in: the strip after step 0, the first hold's picture
    // after 2 and the second hold's pair after 6.
    case 0:
    case 2:
    case 6:
        m_Wait.Next();
        if (m_Wait.IsEnd()) {
            _FadeIn(m_Step + 1);
        }
        break;
    // Step 1 ends the strip's fade-in and step 5 the first hold's fade-out; both lead into a short
    // pause.
    case 1:
    case 5:
        m_Alpha.Next();
        if (m_Alpha.IsEnd()) {
            _Wait(kPauseFrames, m_Step + 1);
        }
        break;
    // The same fade-in end as step 1, but followed by a hold of 300 frames instead of a pause of
    // 30.
    case 3:
    case 7:
        m_Alpha.Next();
        if (m_Alpha.IsEnd()) {
            _Wait(kHoldFrames, m_Step + 1);
        }
        break;
    case 4:
    case 8:
        m_Wait.Next();
        if (m_Wait.IsEnd() || ok) {
            _FadeOut(m_Step + 1);
        }
        break;
    case 9:
        m_Alpha.Next();
        if (m_Alpha.IsEnd()) {
            _Wait(kPauseFrames, 10);
        }
        break;
    // Step 10 has no case of its own and arrives here. The step does not advance, so it is the
    // transition check at the top that keeps the jump from being queued again.
    default:
        app.JumpScene(CSceneFactory::kTitleScene, kFadeTransition, kFadeFrames);
        break;
    }
}

void CLogoScene::Draw() {
    CApp& app = *GetOwner();
    // The positions below are laid out for a width of 1280; a width of 1920 gives a factor of 1.5.
    // The base picture alone is drawn with a factor of 1.
    const Platform::Gpu::Matrix screen =
        ScreenScaling(static_cast<float>(app.GetConfigData().GetScreenWidth()) / 1280.0f);
    const uint32_t faded = WhiteWithAlpha(m_Alpha.GetValue());
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    DrawPictureAt(m_Pictures[kBase], ScreenScaling(1.0f), 0.0f, 0.0f, kWhite);
    // Fade-in, hold and fade-out share one test, because during the hold the alpha counter rests
    // at the 255 its fade-in reached.
    if (m_Step >= 3 && m_Step <= 5) {
        DrawPictureAt(m_Pictures[kFirstHold], screen, 496.0f, 332.0f, faded);
    }
    // The alpha counter is shared with the two holds. The strip ignores it from step 2 to 8, or it
    // would fade in and out along with them.
    const bool stripFading = m_Step <= 1 || m_Step >= 9;
    DrawPictureAt(m_Pictures[kStrip], screen, 0.0f, 407.0f, stripFading ? faded : kWhite);
    if (m_Step >= 7 && m_Step <= 9) {
        DrawPictureAt(m_Pictures[kSecondHoldTop], screen, 489.0f, 20.0f, faded);
        DrawPictureAt(m_Pictures[kSecondHold], screen, 148.0f, 106.0f, faded);
    }
    DrawPictureAt(m_Pictures[kBand], screen, 0.0f, 720.0f, kWhite);
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}
