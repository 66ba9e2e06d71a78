// Slash kind 4's timeline.
#include "engine/gamelibrary/effects/Zangeki5.h"

#include "engine/gamelibrary/effects/SlashPicture.h"

namespace QuonGameSDK4th::GameLibrary {

// Wipes in one slash, hides it for a second sound and a long flash, then brings the same picture
// back to zoom out and fade. Start only loads sounds and keeps b, since the picture is loaded in
// step 1.
void CZangeki5::Start(int32_t, int32_t b) {
    _LoadSound(0, "se\\se_bun01.ogg");
    _LoadSound(1, "se\\se_bun02.ogg");
    _LoadSound(2, "se\\se_bakin.ogg");
    m_SlashIndex = b;
    m_Step = 1;
}

void CZangeki5::Step() {
    switch (m_Step) {
    case 1:
        PlaySe(0, 100);
        LoadSlashPicture(m_SlashIndex, &m_Picture, &m_CounterA, &m_Direction);
        StartShake(1);
        m_Step = 2;
        // Begins the wipe in the call that loaded the picture.
        Step();
        break;
    case 2:
        if (WipeSlashPicture(m_Direction, &m_Picture, &m_CounterA)) {
            m_Step = 3;
        }
        break;
    case 3:
        // Only hidden, not released: step 6 shows it again for the zoom.
        m_Picture.SetAlpha(0);
        m_Flash = 4;
        m_Delay = 6;
        m_Step = 4;
        break;
    case 4:
        PlaySe(2, 100);
        m_Delay = 6;
        m_Step = 5;
        break;
    case 5:
        m_Flash = 12;
        m_Step = 6;
        break;
    case 6:
        StartShake(2);
        m_Picture.SetAlpha(255);
        m_CounterA.Set(0, 400, 30);
        m_CounterB.Set(0, 300, 30);
        m_CounterC.Set(255, 0, 30);
        m_Step = 8;
        break;
    case 8:
        if (ZoomSlashPicture(&m_Picture, &m_CounterA, &m_CounterB, &m_CounterC, kHeight)) {
            m_Step = 9;
        }
        break;
    case 9:
        End();
        break;
    default:
        break;
    }
}

void CZangeki5::DrawPictures() {
    // Step 6 moves straight to 8, so white begins with the zoom and goes back to black at step 9.
    DrawOverFill(m_Step == 7 || m_Step == 8 ? 0xFFFFFFFFu : 0xFF000000u);
}

} // namespace QuonGameSDK4th::GameLibrary
