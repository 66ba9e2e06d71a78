// The manager whose buttons flip in one by one, each once in its life. The buttons stay the screen's.
#pragma once

#include "game/app/ButtonManager.h"

#include <cstdint>
#include <vector>

struct ButtonRecordEx : ButtonRecord {
    ButtonRecordEx() { flip.Set(100, 0, 20); }

    // From edge-on (100) to flat (0).
    QuonGameSDK4th::Base::Math::CLinearCounter flip;
    // 0 hidden, 1 flipping in, 2 shown.
    int32_t state = 0;
};

class CButtonManagerEx : public QuonGameSDK4th::GameBase::ITask,
                         public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    using IButton = QuonGameSDK4th::GameBase::IButton;
    using Matrix = Platform::Gpu::Matrix;

    enum RecordState : int32_t { kHidden = 0, kFlipping = 1, kShown = 2 };

    void Init() override {}
    void Update() override;
    // The flipping and shown buttons flat at their places, then the hints.
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    void AddButton(IButton* button);
    // Starts record i's flip; nothing for an index past the end.
    void ShowButton(int i);
    // Record i is flipping in; false past the end.
    bool IsButtonShowing(int i);
    // Only shown records take the pointer, but every record's rectangle covers the later ones.
    void UpdateInput(bool clicked, int x, int y);
    // A flipping button turns about the vertical axis through its cell's centre before m.
    void DrawWithMatrix(const Matrix& m);
    void DrawHints(const Matrix& m);
    // No records; nothing is released.
    void Clear();

private:
    std::vector<ButtonRecordEx> m_Records;
};
