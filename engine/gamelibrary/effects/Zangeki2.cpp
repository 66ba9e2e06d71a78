// Slash kind 1's timeline.
#include "engine/gamelibrary/effects/Zangeki2.h"

#include "engine/gamelibrary/effects/SlashPicture.h"

namespace QuonGameSDK4th::GameLibrary {

// Plays a single slash. Start chooses the sound by a and has picture, counter and direction set up
// for index b; Step then wipes the picture in, flashes and ends.
void CZangeki2::Start(int32_t a, int32_t b) {
    _LoadSound(0, a != 0 ? "se\\se_nuke25.ogg" : "se\\se_bun02.ogg");
    LoadSlashPicture(b, &m_Picture, &m_CounterA, &m_Direction);
    m_Step = 1;
}

void CZangeki2::Step() {
    switch (m_Step) {
    case 1:
        PlaySe(0, 100);
        StartShake(1);
        m_Step = 2;
        // The wipe's first move belongs to the same call as the sound and shake.
        Step();
        break;
    case 2:
        if (WipeSlashPicture(m_Direction, &m_Picture, &m_CounterA)) {
            m_Step = 3;
        }
        break;
    case 3:
        m_Flash = 4;
        m_Delay = 6;
        m_Step = 4;
        break;
    case 4:
        End();
        break;
    default:
        break;
    }
}

void CZangeki2::DrawPictures() {
    DrawOverFill(0xFF000000u);
}

} // namespace QuonGameSDK4th::GameLibrary
