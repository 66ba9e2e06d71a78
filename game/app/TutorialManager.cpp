/*
 * Tests the pointer against each area once a frame and moves its picture on; only drawing asks for
 * the hint setting.
 */
#include "game/app/TutorialManager.h"

#include "game/app/ButtonRecords.h"

void CTutorialManager::AddArea(CMotionTextureBase* help, int left, int top, int right, int bottom) {
    // A null picture is stored too; each loop skips it.
    m_Areas.push_back({help, left, top, right, bottom});
}

void CTutorialManager::UpdateInput(int x, int y) {
    for (HelpArea& area : m_Areas) {
        if (area.help == nullptr) {
            continue;
        }
        // With left 10 and right 20, x = 19 is inside and x = 20 is not, so adjoining areas never
        // both match.
        if (area.left <= x && x < area.right && area.top <= y && y < area.bottom) {
            area.help->Show();
        } else {
            area.help->Hide();
        }
        // Comes after Show or Hide, so it works on this frame's choice.
        area.help->Update();
    }
}

void CTutorialManager::Draw() {
    if (!IsButtonHintOn(GetOwner())) {
        return;
    }
    for (HelpArea& area : m_Areas) {
        if (area.help != nullptr) {
            area.help->Draw();
        }
    }
}

void CTutorialManager::DrawWithMatrix(const Matrix& m) {
    if (!IsButtonHintOn(GetOwner())) {
        return;
    }
    for (HelpArea& area : m_Areas) {
        if (area.help != nullptr) {
            area.help->DrawWithMatrix(&m);
        }
    }
}

void CTutorialManager::Refresh() {
    for (HelpArea& area : m_Areas) {
        if (area.help != nullptr) {
            area.help->Refresh();
        }
    }
}
