// The relationship tree's buttons: each appears with a pop (growing past full size, then settling) or all
// appear at once. The buttons stay the tree's; it feeds them the pointer itself.
#pragma once

#include "game/app/ButtonManager.h"

#include <cstdint>
#include <vector>

struct RankUpButtonRecord : ButtonRecord {
    // 0 hidden, 1 popping in, 2 shown.
    int32_t state = 0;
};

class CRankUpButtonManager : public QuonGameSDK4th::GameBase::ITask,
                             public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    using IButton = QuonGameSDK4th::GameBase::IButton;
    using Matrix = Platform::Gpu::Matrix;

    enum RecordState : int32_t { kHidden = 0, kPopping = 1, kShown = 2 };

    void Init() override {}
    // The hover and hint steps, then the pop.
    void Update() override;
    // The popping and shown buttons at their places with their alpha, then the hints.
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    void AddButton(IButton* button);
    // Every record shown at once; a pop under way keeps its scale.
    void ShowAll();
    // Pops record i in from half its size, also when it is shown already; nothing past the end.
    void ShowButton(int i);
    // Popping or shown; false past the end.
    bool IsButtonVisible(int i);
    // Popping; false past the end.
    bool IsButtonShowing(int i);
    // A popping button is scaled about its cell's centre before m; the caller's colour as given.
    void DrawWithMatrix(const Matrix& m, uint32_t color);
    void DrawHints(const Matrix& m);

    int32_t GetState() const { return m_State; }
    float GetPopScale() const { return m_PopScale; }

private:
    std::vector<RankUpButtonRecord> m_Records;
    int32_t m_State = 0;
    // One scale for every popping record.
    float m_PopScale = 0.0f;
    int32_t m_PopPhase = 0;
};
