// What both button managers do alike over their records: the input in list order, the hover and its hints,
// and the hint draws.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/gamebase/MotionTexture.h"
#include "platform/gpu/Matrix.h"

#include <algorithm>
#include <vector>

class CApp;

// Whether the hint setting is on for that owner; off without one.
bool IsButtonHintOn(CApp* owner);

// A shown record not yet covered gets the pointer; the rest get (-9999, -9999, false). A record's rectangle
// covers every later one whether or not it got the pointer.
template <class Record, class IsShown>
void FeedButtonRecords(std::vector<Record>& records, IsShown isShown, bool clicked, int x, int y) {
    constexpr int kNoPointer = -9999;
    bool taken = false;
    for (Record& record : records) {
        if (isShown(record) && !taken) {
            record.button->UpdateInput(x, y, clicked);
        } else {
            record.button->UpdateInput(kNoPointer, kNoPointer, false);
        }
        const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT rect = record.button->GetRect();
        if (rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom) {
            taken = true;
        }
    }
}

// The buttons' own step, the newly hovered button's hint shown and the others hidden, each distinct hint
// updated once, and every hint hidden when nothing is hovered.
template <class Record>
void UpdateButtonHovers(std::vector<Record>& records) {
    using QuonGameSDK4th::GameBase::CMotionTextureBase;
    std::vector<CMotionTextureBase*> hints;
    bool hovered = false;
    for (Record& record : records) {
        record.button->UpdateAutoPushUp();
        if (record.hint != nullptr && std::find(hints.begin(), hints.end(), record.hint) == hints.end()) {
            hints.push_back(record.hint);
        }
        if (record.button->IsIntersectFirst()) {
            hovered = true;
            if (record.hint != nullptr) {
                record.hint->Show();
                for (Record& other : records) {
                    if (other.hint != nullptr && other.hint != record.hint && other.hint->IsVisible()) {
                        other.hint->Hide();
                    }
                }
            }
        }
        if (record.button->IsIntersect()) {
            hovered = true;
        }
    }
    for (CMotionTextureBase* hint : hints) {
        hint->Update();
    }
    if (!hovered) {
        for (CMotionTextureBase* hint : hints) {
            if (hint->IsVisible()) {
                hint->Hide();
            }
        }
    }
}

// Each record's hint, so a shared hint once per record; with the hint setting on only. Without a matrix the
// hints draw themselves as tasks.
template <class Record>
void DrawButtonHints(std::vector<Record>& records, CApp* owner, const Platform::Gpu::Matrix* m) {
    if (!IsButtonHintOn(owner)) {
        return;
    }
    for (Record& record : records) {
        if (record.hint == nullptr) {
            continue;
        }
        if (m != nullptr) {
            record.hint->DrawWithMatrix(m);
        } else {
            record.hint->Draw();
        }
    }
}

// Every button built again and every hint refreshed.
template <class Record>
void RefreshButtonRecords(std::vector<Record>& records) {
    for (Record& record : records) {
        record.button->Recreate();
        if (record.hint != nullptr) {
            record.hint->Refresh();
        }
    }
}
