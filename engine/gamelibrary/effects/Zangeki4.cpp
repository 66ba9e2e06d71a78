// Slash kind 3's timeline.
#include "engine/gamelibrary/effects/Zangeki4.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Drives two pictures through a chain of numbered steps. Picture A is reloaded for the black
// slash, the three cuts and the first closing picture; B holds only the second. Step changes
// files, alpha and rectangles and chooses the next step, while DrawPictures picks the background
// from that same number.
void Show(GameBase::CSpriteTexture& picture, const char* file) {
    picture.Load(file);
    picture.SetPos(0, 0);
    picture.SetAlpha(255);
}

// The picture's destination spread by the two counters, its bottom edge staying on the area's.
void Spread(GameBase::CSpriteTexture& picture, Base::Math::CLinearCounter& x, Base::Math::CLinearCounter& y) {
    // With the counters at 50 and 75 the rectangle becomes {-50, -75, kWidth + 50, kHeight}: it
    // grows to the left, right and top only.
    x.Next();
    y.Next();
    picture.m_DstRect = {-x.GetValue(), -y.GetValue(), x.GetValue() + CZangekiBase::kWidth,
                         CZangekiBase::kHeight};
}

} // namespace

void CZangeki4::Start(int32_t, int32_t) {
    _LoadSound(0, "se\\se_bun02.ogg");
    _LoadSound(1, "se\\se_gusya.ogg");
    m_Step = 1;
}

void CZangeki4::UpdatePictures() {
    m_PictureA.Update();
    m_PictureB.Update();
    m_PictureA.m_OffsetX = m_PictureB.m_OffsetX = m_ShakeX;
    m_PictureA.m_OffsetY = m_PictureB.m_OffsetY = m_ShakeY;
}

void CZangeki4::Step() {
    switch (m_Step) {
    case 1:
        PlaySe(0, 100);
        Show(m_PictureA, "zanobj\\zan007-000.bmp");
        m_CounterX.Set(0, kHeight, 10);
        m_Step = 2;
        // Step 2 sets the first wipe rectangle in this same call, so the slash is not left uncut
        // for a frame.
        Step();
        break;
    case 2:
        m_CounterX.Next();
        m_PictureA.m_DstRect = {0, 0, kWidth, m_CounterX.GetValue()};
        // Equal source and destination reveal the picture from the top down without stretching it.
        m_PictureA.m_SrcRect = m_PictureA.m_DstRect;
        if (m_CounterX.IsEnd()) {
            m_Step = 3;
        }
        break;
    case 3:
        m_Delay = 4;
        // Hides the slash, leaving the plain background for the two flashes of steps 4 and 5.
        m_PictureA.SetAlpha(0);
        m_Step = 4;
        break;
    case 4:
    case 5:
        m_Flash = 4;
        m_Delay = 6;
        ++m_Step;
        break;
    case 6:
        PlaySe(1, 100);
        Show(m_PictureA, "zanobj\\zan002-000.bmp");
        m_Delay = 10;
        StartShake(1);
        m_Step = 8;
        break;
    case 8:
        Show(m_PictureA, "zanobj\\zan002-001.bmp");
        m_Delay = 10;
        StartShake(1);
        m_Step = 9;
        break;
    case 9:
        Show(m_PictureA, "zanobj\\zan002-002.bmp");
        m_Delay = 10;
        StartShake(1);
        m_Step = 10;
        break;
    case 10:
        StopShake();
        Show(m_PictureA, "zanobj\\zan002-003.bmp");
        // B is drawn after A and covers it until step 11 hides B again.
        Show(m_PictureB, "zanobj\\zan001-003.bmp");
        m_Step = 11;
        break;
    case 11:
        m_PictureB.SetAlpha(0);
        m_CounterX.Set(0, 50, 84);
        m_CounterY.Set(0, 75, 84);
        m_Step = 12;
        break;
    case 12:
        Spread(m_PictureA, m_CounterX, m_CounterY);
        // X alone decides the end, as Y is set with the same length of 84.
        if (m_CounterX.IsEnd()) {
            m_Step = 13;
        }
        break;
    case 13:
        m_PictureA.SetAlpha(0);
        m_PictureB.SetAlpha(255);
        // These start where step 12's counters stopped, 50 and 75, so B takes over at the spread A
        // had reached.
        m_CounterX.Set(50, 210, 20);
        m_CounterY.Set(75, 200, 20);
        m_CounterZ.Set(256, 0, 20);
        m_Step = 14;
        // Applies the spread at once; otherwise B would appear unspread for one frame.
        Step();
        break;
    case 14:
        Spread(m_PictureB, m_CounterX, m_CounterY);
        m_CounterZ.Next();
        // The counter starts at 256, one above the highest alpha, so it is clamped.
        m_PictureB.SetAlpha(std::clamp(m_CounterZ.GetValue(), 0, 255));
        if (m_CounterX.IsEnd()) {
            m_Step = 15;
        }
        break;
    case 15:
        End();
        break;
    default:
        break;
    }
}

void CZangeki4::DrawPictures() {
    // m_Step already names the following step while a picture shows: the first cut, set by step 6,
    // is drawn under number 8 and so over white. The spread of A in step 12 is white too.
    const bool white = m_Step == 7 || m_Step == 8 || m_Step == 12;
    FillScreen(white ? 0xFFFFFFFFu : 0xFF000000u);
    m_PictureA.Draw();
    m_PictureB.Draw();
}

void CZangeki4::RefreshPictures() {
    m_PictureA.Refresh();
    m_PictureB.Refresh();
}

void CZangeki4::SuspendPictures() {
    m_PictureA.OnSuspend();
    m_PictureB.OnSuspend();
}

void CZangeki4::ResumePictures() {
    m_PictureA.OnResume();
    m_PictureB.OnResume();
}

} // namespace QuonGameSDK4th::GameLibrary
