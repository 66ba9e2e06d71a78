// The staff roll's timeline, pictures, music and draws.
#include "game/story/StaffRollScene.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/story/StaffFile.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

const char* const kFrameNames[CStaffRollScene::kFramePictures] = {"obj\\s000_000.bmp", "obj\\k000_000.bmp",
                                                                  "obj\\s000_001.bmp", "obj\\s000_002.bmp"};
// Indexes into kFrameNames, and so into m_Frame; the two orders must agree.
enum FramePicture { kFrameOver = 0, kBand = 1, kTitle = 2, kBoard = 3 };
const char* const kStaffFiles[] = {"cfg\\staff1.ini", "cfg\\staff2.ini", "cfg\\staff3.ini",
                                   "sys_1\\cfg\\staff4.ini"};
const char* const kMusic = "bgm\\bgm11.ogg";

constexpr int kRow = 27;
constexpr int kLastPostBottom = 670;
constexpr int kShortWaitFrames = 20;
constexpr int kPostFrames = 240;
constexpr int kLastWaitFrames = 240;
constexpr int kLastWaitAfterScroll = 180;
constexpr int kScrollFrames = 5;
constexpr int kPictureFadeFrames = 120;
constexpr int kPictureAmplitude = 20;
constexpr int kEndingFrames = 240;
constexpr int kMusicFadeMs = 2000;
constexpr int32_t kMasterVolumeEntry = 20;
constexpr int32_t kMusicVolumeEntry = 21;
constexpr int32_t kMusicOnEntry = 31;
constexpr int32_t kMasterOnEntry = 36;
constexpr float kMusicScale = 700.0f;
constexpr int kPointFilter = 1;

// Single precision, left to right.
int32_t MusicLevel(const CConfigData& config) {
    // The on entries are multiplied in as well, so either one at 0 gives silence. Both volumes at
    // 50 with both on entries at 1 give 0.5 x 0.5 x 700 = 175.
    float level = static_cast<float>(config.GetConfigData(kMasterVolumeEntry)) / 100.0f;
    level = level * static_cast<float>(config.GetConfigData(kMasterOnEntry));
    level = level * static_cast<float>(config.GetConfigData(kMusicOnEntry));
    level = level * (static_cast<float>(config.GetConfigData(kMusicVolumeEntry)) / 100.0f);
    level = level * kMusicScale;
    return static_cast<int32_t>(level);
}

Matrix Placed(float s, float x, float y) {
    Matrix scaling;
    Matrix translation;
    Matrix matrix;
    G3D::MatrixScaling(&scaling, s, s, 1.0f);
    // The move comes after the scaling, so the place has to be scaled here too: at s = 1.5 an x of
    // 42 becomes 63.
    G3D::MatrixTranslation(&translation, s * x, s * y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&matrix, &scaling, &translation);
    return matrix;
}

void DrawAt(G3D::CTextureMulti& picture, float s, float x, float y) {
    const Matrix matrix = Placed(s, x, y);
    picture.DrawMatrix(&matrix, 0.0f, 0.0f, 0xFFFFFFFFu);
}

} // namespace

CApp& CStaffRollScene::_App() {
    return *GetOwner()->GetOwner();
}

void CStaffRollScene::Init() {
    for (int n = 0; n < kFramePictures; ++n) {
        m_Frame[n].LoadFile(kFrameNames[n], QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                            G3D::kPoolManaged, false);
    }
    for (int n = 0; n < kPictures; ++n) {
        m_Pictures[n].Init(QuonGameSDK4th::Base::Auxiliary::FormatString("obj\\s001_%03d.bmp", n));
        // Hidden until its turn.
        m_Pictures[n].m_Wobble = 0;
        // The effect's Init sets a fade from 0 to 255, so this has to come after it. With the
        // wobble off and the alpha at 0, the picture is drawn fully transparent.
        m_Pictures[n].m_AlphaCounter.Set(0, 0, 0);
    }
    _LoadStaff();
    const int32_t pictures = CountStaffPictures(m_Posts);
    m_PostCount = static_cast<int32_t>(m_Posts.size());
    // The eleven pictures, each with its fades, last as long as the thread.
    m_HoldLength = (m_PostCount * kPostFrames + pictures * 300 - 11 * 2 * kPictureFadeFrames) / kPictures;

    m_StepTimer.Set(0, 1, kShortWaitFrames);
    m_PostX = 106.0f;
    m_NextY = 100.0f;
    m_CurrentPicture = 0;
    m_PicturePhase = kFadeIn;
    m_Phase = kShortWait;
    m_NextPost = 0;
    m_NextSlot = 0;
    m_Done = 0;

    CConfigData& config = _App().GetConfigData();
    m_Music.Load(kMusic);
    m_Music.SetVolumeLevel(MusicLevel(config));
    m_Music.Play(true, 0.0);
    config.SetSoundHeard(kMusic);

    m_FadeCounter.Set(0, 0, 0);
    m_Ending = 0;
    m_PostsOnScreen = 0;
    m_Scrolled = 0;
}

// A route outside the table, or a file that cannot be opened, leaves no posts; the first _Append
// then goes straight to the last wait, and the roll still ends.
void CStaffRollScene::_LoadStaff() {
    m_Posts.clear();
    const int32_t selector = _App().GetGameData().GetLocalSenarioData(CGameMainScene::kEndingRoute);
    if (selector >= 0 && selector < static_cast<int32_t>(std::size(kStaffFiles))) {
        ReadStaffFile(kStaffFiles[selector], &m_Posts);
    }
}

void CStaffRollScene::_LastWait(int32_t frames) {
    m_Phase = kLastWait;
    m_StepTimer.Set(0, 1, frames);
}

// Puts the next post into a slot, right under the last one. True means that no post is left and
// the last wait has begun on the step timer, so the caller must then leave the phase and the timer
// alone. lastWait is the length of that wait when the post added here is the final one.
bool CStaffRollScene::_Append(int32_t lastWait) {
    if (m_NextPost >= m_PostCount) {
        _LastWait(kLastWaitFrames);
        return true;
    }
    CBBSThreadTexture& slot = m_Slots[m_NextSlot];
    const BBSPost& post = m_Posts[m_NextPost];
    slot.Create(post);
    slot.m_X = m_PostX;
    slot.m_Y = m_NextY;
    slot.m_PostsAbove = m_PostsOnScreen;
    slot.m_AppearState = CBBSThreadTexture::kAppearing;
    slot.ShowNow();
    slot.m_Rows = post.rows;
    ++m_NextPost;
    ++m_PostsOnScreen;
    // Moves the free place to the bottom of the new post: three rows add 81.
    m_NextY += static_cast<float>(kRow * post.rows);
    if (m_NextPost >= m_PostCount) {
        _LastWait(lastWait);
        return true;
    }
    // The lowest place where the next post still ends by 670: one of 9 rows takes 243, so it must
    // start at 427 or higher up.
    m_AppendLimit = kLastPostBottom - kRow * m_Posts[m_NextPost].rows;
    // The slots are used in a ring, so a post takes the slot that was filled longest ago.
    m_NextSlot = m_NextSlot + 1 < kSlots ? m_NextSlot + 1 : 0;
    return false;
}

// The distance is the height of the top post, so the posts move up by just enough to take its
// place: three rows give 81 pixels in 5 frames.
void CStaffRollScene::_StartScroll() {
    for (CBBSThreadTexture& slot : m_Slots) {
        if (slot.m_PostsAbove == 0) {
            m_ScrollStep = kRow * slot.m_Rows;
            break;
        }
    }
    for (CBBSThreadTexture& slot : m_Slots) {
        // A slot already moving keeps its counter, so a call during a scroll does not start it
        // over.
        if (slot.m_Header[0].IsCreated() && slot.m_ScrollState == CBBSThreadTexture::kIdle) {
            slot.m_ScrollCounter.Set(0, m_ScrollStep, kScrollFrames);
            slot.m_ScrollAmount = m_ScrollStep;
            slot.m_ScrollState = CBBSThreadTexture::kScrolling;
        }
    }
}

void CStaffRollScene::Update() {
    if (GetOwner()->IsTransition()) {
        return;
    }
    if (m_Ending != 0) {
        if (m_FadeCounter.IsEnd()) {
            GetOwner()->UpdateStep();
        } else {
            m_FadeCounter.Next();
        }
        return;
    }
    CConfigData& config = _App().GetConfigData();
    // OK ends the roll early only when the global is already 1, which is written here at each
    // ending; until then the roll has to run to its end.
    if (m_Done != 0 || (config.GetGlobalData(kRollEndedGlobal) == 1 &&
                        _App().GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK))) {
        config.SetGlobalData(kRollEndedGlobal, 1);
        m_Music.FadeOut(kMusicFadeMs);
        m_FadeCounter.Set(0, 255, kEndingFrames);
        m_Ending = 1;
        return;
    }

    for (CBBSThreadTexture& slot : m_Slots) {
        slot.Update();
    }
    for (CBBSThreadTexture& slot : m_Slots) {
        if (slot.m_ScrollFinished == 0 || !slot.m_Header[0].IsCreated()) {
            continue;
        }
        if (slot.m_PostsAbove == 0) {
            // At the top: the post leaves.
            slot.Reset();
        }
        // The post under the one that left goes from 1 to 0 and will be the next to leave.
        --slot.m_PostsAbove;
        slot.EndScroll();
        // The slots scroll with equal counters, so they finish together; the flag makes the shared
        // values below change once a scroll, not once a slot.
        m_Scrolled = 1;
    }
    if (m_Scrolled != 0) {
        m_StepTimer.SetStep(0);
        // Follows the posts up by the distance they moved, so that the next one lands right under
        // the last.
        m_NextY -= static_cast<float>(m_ScrollStep);
        --m_PostsOnScreen;
        m_Scrolled = 0;
        // When the next post still does not fit, kFull scrolls again after another wait.
        if (m_NextY > static_cast<float>(m_AppendLimit) || _Append(kLastWaitAfterScroll)) {
            return;
        }
    }

    switch (m_Phase) {
    case kShortWait:
        if (m_StepTimer.IsEnd()) {
            m_Phase = kFirstPost;
            return;
        }
        m_StepTimer.Next();
        break;
    case kFirstPost:
        if (!_Append(kLastWaitFrames)) {
            m_StepTimer.Set(0, 1, kPostFrames);
            m_Phase = kFilling;
        }
        break;
    // Adds a post each time the timer has run out, until the next one no longer fits; from then on
    // kFull scrolls to make room.
    case kFilling:
        if (!m_StepTimer.IsEnd()) {
            m_StepTimer.Next();
        } else if (m_NextY < static_cast<float>(m_AppendLimit)) {
            if (!_Append(kLastWaitFrames)) {
                m_StepTimer.SetStep(0);
            }
        } else {
            m_Phase = kFull;
        }
        break;
    case kFull:
        if (!m_StepTimer.IsEnd()) {
            m_StepTimer.Next();
        } else if (m_NextY <= static_cast<float>(m_AppendLimit)) {
            if (!_Append(kLastWaitFrames)) {
                m_StepTimer.SetStep(0);
            }
        } else {
            _StartScroll();
            m_StepTimer.Next();
        }
        break;
    case kLastWait:
        if (m_StepTimer.IsEnd()) {
            m_Phase = kDone;
            m_Done = 1;
        } else {
            m_StepTimer.Next();
        }
        break;
    default:
        break;
    }
    _UpdatePictures();
}

void CStaffRollScene::_UpdatePictures() {
    // The effects step first, so the state read below is this frame's.
    for (CRasterEffect& picture : m_Pictures) {
        picture.Update();
    }
    if (m_PicturePhase == kNoMore) {
        return;
    }
    CRasterEffect& current = m_Pictures[m_CurrentPicture];
    switch (m_PicturePhase) {
    case kFadeIn:
        current.m_AlphaCounter.Set(0, 255, kPictureFadeFrames);
        current.m_AmplitudeCounter.Set(kPictureAmplitude, 0, kPictureFadeFrames);
        current.m_Wobble = 1;
        // The effect raises this to kShown by itself once both counters have ended, which is what
        // kWaitShown looks for; kFadeOut waits for kGone in the same way.
        current.m_State = CRasterEffect::kFadingIn;
        m_PicturePhase = kWaitShown;
        break;
    case kWaitShown:
        if (current.m_State == CRasterEffect::kShown) {
            m_HoldTimer.Set(0, 1, m_HoldLength);
            m_PicturePhase = kHold;
        }
        break;
    case kHold:
        if (m_HoldTimer.IsEnd()) {
            current.FadeOut();
            m_PicturePhase = kFadeOut;
        } else {
            m_HoldTimer.Next();
        }
        break;
    case kFadeOut:
        if (current.m_State == CRasterEffect::kGone) {
            if (++m_CurrentPicture < kPictures) {
                m_PicturePhase = kFadeIn;
            } else {
                // Draw still uses the index, so it must stay valid; picture 0 has faded to alpha 0
                // by now and does not show.
                m_CurrentPicture = 0;
                m_PicturePhase = kNoMore;
            }
        }
        break;
    default:
        break;
    }
}

// Draws from back to front: the board, the posts and the current picture, then the frame and the
// title over them, and the ending's black on top. Places are for a 1280 by 720 screen and scaled
// by s.
void CStaffRollScene::Draw() {
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    const float s = static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
    DrawAt(m_Frame[kBoard], s, 42.0f, 98.0f);
    for (CBBSThreadTexture& slot : m_Slots) {
        if (slot.m_Header[0].IsCreated()) {
            slot.Draw(s);
        }
    }
    m_Pictures[m_CurrentPicture].Draw(Placed(s, 880.0f, 96.0f));
    DrawAt(m_Frame[kFrameOver], s, 0.0f, 0.0f);
    DrawAt(m_Frame[kTitle], s, 42.0f, 34.0f);
    if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice()) {
        G3D::DrawFillRect(device, static_cast<uint32_t>(std::clamp(m_FadeCounter.GetValue(), 0, 255)) << 24,
                          0.0f, 0.0f, 1280.0f * s, 720.0f * s);
    }
    // Drawn after the black and below the 720 rows it covers, so the ending does not darken it.
    DrawAt(m_Frame[kBand], s, 0.0f, 720.0f);
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}
