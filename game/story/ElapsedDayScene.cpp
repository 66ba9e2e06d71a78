// The day change's table, steps, ending and draws.
#include "game/story/ElapsedDayScene.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"
#include "game/app/SoundLevels.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// One day's pictures and the values it brings. Init uses everything but the chapter, which _End
// writes when the scene closes.
struct DayEntry {
    const char* rippling;
    const char* newDay;
    // Null on the first day: there is no old picture to shatter.
    const char* oldDay;
    int32_t hour;
    // Goes into scenario value 2002, the slot CElapsedTimeScene counts down as the hours left, so
    // day 0 starts with 18 of them.
    int32_t dayValue;
    int32_t chapter;
};

// Indexed by the day as it stood before Init raised it. Each row's old picture is the new picture
// of the row above, so a changed name has to be changed in both rows.
constexpr DayEntry kDayTable[CElapsedDayScene::kDays] = {
    {"obj\\p000_000.bmp", "obj\\p002_000.bmp", nullptr, 8, 18, 1},
    {"obj\\p000_001.bmp", "obj\\p002_001.bmp", "obj\\p002_000.bmp", 8, 17, 100},
    {"obj\\p000_002.bmp", "obj\\p002_002.bmp", "obj\\p002_001.bmp", 8, 15, 200},
    {"obj\\p000_003.bmp", "obj\\p002_003.bmp", "obj\\p002_002.bmp", 8, 14, 300},
    {"obj\\p000_004.bmp", "obj\\p002_004.bmp", "obj\\p002_003.bmp", 7, 12, 400},
};

constexpr int kFadeFrames = 60;
constexpr int kWaitFrames = 300;
constexpr int kBreakFrames = 30;
constexpr float kDropStart = 5.0f;
// Going from 5.0 to 1.0 in steps of 0.2 makes the drop about 20 updates long.
constexpr float kDropStep = 0.2f;
constexpr float kDayX = 432.0f;
constexpr float kDayY = 264.0f;
constexpr int kPointFilter = 1;
constexpr int32_t kSenPlayViewAfterDay = 4;
constexpr int32_t kSubStepChapter = 3;

// Guards each index into kDayTable, since the day comes from the game data and can hold any value.
bool IsTableDay(int32_t day) {
    return day >= 0 && day < CElapsedDayScene::kDays;
}

// The left matrix acts first, so Product(place, screen) moves in layout units and then scales the
// result to the window.
Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix out;
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &a, &b);
    return out;
}

} // namespace

CApp& CElapsedDayScene::_App() {
    return *GetOwner()->GetOwner();
}

// Positions are laid out for a width of 1280, so a window 640 wide gives 0.5.
float CElapsedDayScene::_Scale() {
    return static_cast<float>(m_BulbOwner.GetWindowWidth()) / 1280.0f;
}

void CElapsedDayScene::Init() {
    CApp& app = _App();
    CGameData& data = app.GetGameData();
    m_Bulb.SetOwner(&m_BulbOwner);
    m_Bulb.Load();
    LoadScreenPicture(&m_Band, "obj\\k000_000.bmp");

    // m_Day keeps the day before the raise, and the table, the crash and the chapter all go by it:
    // a stored 2 becomes 3 in the game data while row 2 is played. Running Init again would move
    // the story on another day.
    m_Day = data.GetLocalSenarioData(kDay);
    // Wide, so a day a damaged save brings wraps instead of overflowing.
    data.SetLocalSenarioData(kDay, static_cast<int32_t>(static_cast<uint32_t>(m_Day) + 1u));
    if (IsTableDay(m_Day)) {
        const DayEntry& entry = kDayTable[m_Day];
        m_Raster.Init(entry.rippling);
        LoadScreenPicture(&m_NewDay, entry.newDay);
        m_OldDay.Release();
        if (entry.oldDay != nullptr) {
            LoadScreenPicture(&m_OldDay, entry.oldDay);
        }
        data.SetLocalSenarioData(kHour, entry.hour);
        data.SetLocalSenarioData(kDayValue, entry.dayValue);
    }
    LoadScreenPicture(&m_UpperPicture, "obj\\p001_000.bmp");
    LoadScreenPicture(&m_LowerPicture, "obj\\p003_000.bmp");

    m_DropScale = kDropStart;
    m_Break.SetOwner(&app);
    m_Step = kFadeIn;
    m_FadeCounter.Set(0, 255, kFadeFrames);
    m_Finished = 0;
    _LoadSound("se\\se_175.ogg");
}

void CElapsedDayScene::_LoadSound(const char* name) {
    m_Sound.Load(name);
    m_Sound.SetVolumeLevel(SoundEffectLevel(_App().GetConfigData()));
}

void CElapsedDayScene::Update() {
    if (GetOwner()->IsTransition()) {
        return;
    }
    m_Bulb.Update();
    m_Raster.Update();
    // The shatter runs beside the steps. _Drop starts it further down in this same update, so its
    // counter first moves in the next one. The end is tested before Next, so the break's finished
    // flag is set one update after the counter gets there.
    if (m_Break.m_Running != 0) {
        if (m_Break.m_Counter.IsEnd()) {
            m_Break.m_Finished = 1;
        }
        m_Break.m_Counter.Next();
    }
    QuonGameSDK4th::Base::Input::CVirtualKey& keys = _App().GetVirtualKey();
    // A key press and the natural end both leave through _End, whatever the step. The kFinished
    // step only raises m_Finished, so the natural end comes an update later.
    if (keys.IsPush(QuonGameSDK4th::Base::Input::GK_OK) || keys.IsPush(QuonGameSDK4th::Base::Input::GK_NO) ||
        m_Finished != 0) {
        _End();
        return;
    }
    switch (m_Step) {
    case kFadeIn:
        if (m_FadeCounter.IsEnd()) {
            m_Sound.Play(false, 0.0);
            m_Step = kDrop;
        } else {
            m_FadeCounter.Next();
        }
        break;
    case kDrop:
        _Drop();
        break;
    case kWait:
        // The wait of 300 frames outlasts the 30 of the shatter, which is over long before the
        // scene closes.
        if (m_WaitCounter.IsEnd()) {
            m_Step = kFinished;
        } else {
            m_WaitCounter.Next();
        }
        break;
    case kFinished:
        m_Finished = 1;
        break;
    default:
        break;
    }
}

void CElapsedDayScene::_Drop() {
    m_DropScale -= kDropStep;
    if (m_DropScale > 1.0f) {
        return;
    }
    // Repeated subtraction of 0.2 need not land exactly on 1.0, so the last step is clamped to
    // leave the new picture at its true size.
    m_DropScale = 1.0f;
    m_WaitCounter.Set(0, 1, kWaitFrames);
    m_Break.m_Counter.Set(0, CTriangleBreak::kFullProgress, kBreakFrames);
    m_Break.m_Running = 1;
    m_Break.m_Finished = 0;
    // Day 0 has no old picture to break, so it gets no crash, though the break's counter still
    // runs.
    if (m_Day != 0) {
        _LoadSound("se\\se_crash.ogg");
        m_Sound.Play(false, 0.0);
    }
    m_Step = kWait;
}

void CElapsedDayScene::_End() {
    // Everything jumps to its final look, because the scene may still be drawn after a skip: full
    // alpha, the new day at true size, and a step late enough for Draw to show it even if the skip
    // came during the fade-in.
    m_FadeCounter.Set(255, 255, 0);
    m_DropScale = 1.0f;
    m_Step = kFinished;
    m_Break.m_Counter.Set(CTriangleBreak::kFullProgress, CTriangleBreak::kFullProgress, 0);
    m_Break.m_Running = 0;
    CGameData& data = _App().GetGameData();
    // Day 3 gives chapter 300. These writes depend only on m_Day and constants, so ending again
    // repeats the same values, and they come before UpdateStep so that the story's step finds them
    // in place.
    data.SetChapter(IsTableDay(m_Day) ? kDayTable[m_Day].chapter : 0);
    data.SetLocalSenarioData(CGameMainScene::kSenPlayView, kSenPlayViewAfterDay);
    data.SetLocalSenarioData(CGameMainScene::kSubStep, kSubStepChapter);
    GetOwner()->UpdateStep();
}

void CElapsedDayScene::Draw() {
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    const float s = _Scale();
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    m_Bulb.Draw();
    m_Raster.Draw(screen);

    // The counter becomes the top byte over white, so 128 gives 0x80FFFFFF. The clamp keeps a
    // value outside 0 to 255 from spoiling the alpha.
    const uint32_t faded =
        static_cast<uint32_t>(std::clamp(m_FadeCounter.GetValue(), 0, 255)) << 24 | 0xFFFFFFu;
    m_LowerPicture.DrawMatrix(&screen, 859.0f, 689.0f, faded);
    m_UpperPicture.DrawMatrix(&screen, 350.0f, 152.0f, faded);
    Matrix place;
    G3D::MatrixTranslation(&place, kDayX, kDayY, 0.0f);
    const Matrix placed = Product(place, screen);
    // The old day goes through the break in every step, not just while shattering, so it fades in
    // with the other two pictures.
    m_Break.Draw(&m_OldDay, placed, faded);

    // Relies on the order of the Step values: the new day is missing during the fade-in and stays
    // from the drop on, drawn over the old one.
    if (m_Step >= kDrop) {
        int w = 0;
        int h = 0;
        m_NewDay.GetSize(&w, &h);
        Matrix drop;
        // Scaling about the picture's centre makes it shrink onto its place instead of sliding
        // towards a corner: at 5.0 a picture 400 wide starts 800 to the left of its final edge.
        G3D::MatrixScalingCentre(&drop, m_DropScale, m_DropScale, 1.0f, w, h);
        const Matrix dropped = Product(drop, placed);
        m_NewDay.DrawMatrix(&dropped, 0.0f, 0.0f, 0xFFFFFFFFu);
    }
    m_Band.DrawMatrix(&screen, 0.0f, 720.0f, 0xFFFFFFFFu);
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}
