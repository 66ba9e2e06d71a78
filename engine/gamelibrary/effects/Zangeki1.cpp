// Slash kind 0's timeline.
#include "engine/gamelibrary/effects/Zangeki1.h"

#include "engine/gamelibrary/effects/SlashPicture.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Plays its slash as a chain of numbered steps. Start loads four hidden pictures and the sounds;
// each Step call then acts on m_Step, sets up any flash or delay and picks the next step. Pictures
// are switched by alpha, not by loading, except the last, which is loaded when its step comes.
struct Placed {
    const char* file;
    int x;
    int y;
};

// In the order of m_Pictures: three cuts, then the slash that wipes down.
constexpr Placed kCuts[] = {
    {"zanobj\\zan005-002.bmp", 39, -11},
    {"zanobj\\zan005-000.bmp", 139, 339},
    {"zanobj\\zan005-001.bmp", 513, 49},
    {"zanobj\\zan007-000.bmp", 0, 0},
};

// The spark of each cut, at the step that strikes it.
struct Cut {
    int32_t step;
    int sparkX;
    int sparkY;
    int32_t delay;
};

// Steps 3, 6 and 9 are handled from this table and so have no case in Step's switch.
constexpr Cut kStrikes[] = {{3, 200, 150, 14}, {6, 300, 500, 12}, {9, 650, 200, 14}};

} // namespace

void CZangeki1::Start(int32_t, int32_t) {
    // One pass for each entry of kCuts; the fifth picture stays unloaded until step 15.
    for (int i = 0; i < 4; ++i) {
        m_Pictures[i].Load(kCuts[i].file);
        m_Pictures[i].SetPos(kCuts[i].x, kCuts[i].y);
        m_Pictures[i].SetAlpha(0);
    }
    _LoadSound(0, "se\\se_kin01.ogg");
    _LoadSound(1, "se\\se_kin02.ogg");
    _LoadSound(2, "se\\se_bun01.ogg");
    m_Step = 1;
}

void CZangeki1::UpdatePictures() {
    // The offsets are set before the updates, so sparks and pictures are updated with the current
    // shake.
    m_Sparks.m_OffsetX = m_ShakeX;
    m_Sparks.m_OffsetY = m_ShakeY;
    for (GameBase::CSpriteTexture& picture : m_Pictures) {
        picture.m_OffsetX = m_ShakeX;
        picture.m_OffsetY = m_ShakeY;
    }
    m_Sparks.Update();
    for (GameBase::CSpriteTexture& picture : m_Pictures) {
        picture.Update();
    }
}

void CZangeki1::Step() {
    for (const Cut& cut : kStrikes) {
        if (m_Step == cut.step) {
            PlaySe(0, 50);
            m_Sparks.AddSpark(cut.sparkX, cut.sparkY);
            StartShake(1);
            m_Delay = cut.delay;
            ++m_Step;
            // Without this return the switch would run the next step in the same call: after
            // strike 3, step 4 would already swap the pictures.
            return;
        }
    }
    switch (m_Step) {
    case 1:
        m_Pictures[0].SetAlpha(255);
        m_Step = 2;
        break;
    case 2:
    // Adding one leads to the strike of each cut: 2 to 3, 5 to 6, 8 to 9.
    case 5:
    case 8:
        m_Flash = 2;
        m_Delay = 6;
        ++m_Step;
        break;
    case 4:
        m_Pictures[0].SetAlpha(0);
        m_Pictures[1].SetAlpha(255);
        m_Step = 5;
        break;
    case 7:
        m_Pictures[1].SetAlpha(0);
        m_Pictures[2].SetAlpha(255);
        m_Step = 8;
        break;
    case 10:
        m_Pictures[2].SetAlpha(0);
        PlaySe(2, 100);
        StopShake();
        m_Pictures[3].SetAlpha(255);
        m_CounterA.Set(0, kHeight, 10);
        m_Step = 11;
        // Runs step 11 at once, so the wipe starts in the same call that makes the picture
        // visible.
        Step();
        break;
    case 11:
        if (WipeSlashPicture(0, &m_Pictures[3], &m_CounterA)) {
            m_Step = 12;
        }
        break;
    case 12:
        m_Delay = 4;
        m_Step = 13;
        break;
    case 13:
        m_Flash = 3;
        m_Delay = 12;
        m_Step = 14;
        break;
    case 14:
        PlaySe(1, 100);
        m_Flash = 4;
        m_Delay = 12;
        m_Step = 15;
        break;
    case 15:
        m_Pictures[4].Load("zanobj\\zan003-000.bmp");
        m_Pictures[4].SetPos(0, 0);
        m_Pictures[4].SetAlpha(255);
        StartShake(2);
        // Counters A and B drive the zoom and C the fade from 255 to 0, all over the same length
        // of 30. A is free again because the wipe has ended.
        m_CounterA.Set(0, kWidth, 30);
        m_CounterB.Set(0, kHeight, 30);
        m_CounterC.Set(255, 0, 30);
        m_Step = 17;
        break;
    case 17:
        // The bottom edge runs 800 below the counter, not 600.
        if (ZoomSlashPicture(&m_Pictures[4], &m_CounterA, &m_CounterB, &m_CounterC, kWidth)) {
            m_Step = 18;
        }
        break;
    case 18:
        End();
        break;
    default:
        break;
    }
}

void CZangeki1::DrawPictures() {
    // Step 15 moves straight to 17, so the white is there from the first draw of the zoom and
    // lasts through 18.
    if (m_Step == 17 || m_Step == 18) {
        FillScreen(0xFFFFFFFFu);
    }
    m_Pictures[0].Draw();
    m_Pictures[1].Draw();
    m_Pictures[2].Draw();
    // Drawn between the cuts and the later pictures, so sparks lie over the cuts but under the
    // slash and the closing picture.
    m_Sparks.Draw();
    m_Pictures[3].Draw();
    m_Pictures[4].Draw();
}

void CZangeki1::RefreshPictures() {
    m_Sparks.Refresh();
    for (GameBase::CSpriteTexture& picture : m_Pictures) {
        picture.Refresh();
    }
}

void CZangeki1::SuspendPictures() {
    m_Sparks.OnSuspend();
    for (GameBase::CSpriteTexture& picture : m_Pictures) {
        picture.OnSuspend();
    }
}

void CZangeki1::ResumePictures() {
    m_Sparks.OnResume();
    for (GameBase::CSpriteTexture& picture : m_Pictures) {
        picture.OnResume();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
