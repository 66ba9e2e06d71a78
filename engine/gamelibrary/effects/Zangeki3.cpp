// Slash kind 2's timeline.
#include "engine/gamelibrary/effects/Zangeki3.h"

#include "engine/gamelibrary/effects/SlashPicture.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// The slash of each cut and its shake, at steps 1, 4 and 7.
struct Cut {
    // Index handed to LoadSlashPicture.
    int32_t picture;
    int32_t shake;
};

constexpr Cut kCuts[] = {{3, 1}, {4, 1}, {2, 2}};

} // namespace

void CZangeki3::Start(int32_t a, int32_t) {
    _LoadSound(0, a != 0 ? "se\\se_nuke25.ogg" : "se\\se_bun02.ogg");
    m_Step = 1;
}

// Three rounds of load, wipe and flash share their cases, and the closing zoom follows from step
// 10. Loading happens here rather than in Start because all the cuts use the one m_Picture.
void CZangeki3::Step() {
    switch (m_Step) {
    case 1:
    case 4:
    case 7: {
        // Steps 1, 4 and 7 give entries 0, 1 and 2.
        const Cut& cut = kCuts[(m_Step - 1) / 3];
        PlaySe(0, 100);
        LoadSlashPicture(cut.picture, &m_Picture, &m_CounterA, &m_Direction);
        StartShake(cut.shake);
        ++m_Step;
        Step();
        break;
    }
    case 2:
    case 5:
    case 8:
        if (WipeSlashPicture(m_Direction, &m_Picture, &m_CounterA)) {
            ++m_Step;
        }
        break;
    case 3:
    case 6:
    case 9:
        m_Flash = 4;
        m_Delay = 12;
        ++m_Step;
        break;
    case 10:
        // The wipe counter is reused for the zoom, which acts on the third cut's picture, still
        // loaded.
        m_CounterA.Set(0, 400, 30);
        m_CounterB.Set(0, 300, 30);
        m_CounterC.Set(255, 0, 30);
        m_Step = 11;
        break;
    case 11:
        if (ZoomSlashPicture(&m_Picture, &m_CounterA, &m_CounterB, &m_CounterC, kHeight)) {
            m_Step = 12;
        }
        break;
    case 12:
        End();
        break;
    default:
        break;
    }
}

void CZangeki3::DrawPictures() {
    // Step 9 already moves on to 10, so the screen turns white before the zoom's counters are set.
    DrawOverFill(m_Step == 10 || m_Step == 11 ? 0xFFFFFFFFu : 0xFF000000u);
}

} // namespace QuonGameSDK4th::GameLibrary
