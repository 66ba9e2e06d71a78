// Help pictures that show while the pointer is inside their screen rectangles, drawn only with the hint
// setting on. The pictures stay the owner's, which creates, places and textures them.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/MotionTexture.h"
#include "engine/gamebase/Task.h"
#include "platform/gpu/Matrix.h"

#include <vector>

class CApp;

class CTutorialManager : public QuonGameSDK4th::GameBase::ITask,
                         public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    using CMotionTextureBase = QuonGameSDK4th::GameBase::CMotionTextureBase;
    using Matrix = Platform::Gpu::Matrix;

    void Init() override {}
    // Every step happens in UpdateInput.
    void Update() override {}
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // In screen pixels; the right and bottom edges are outside.
    void AddArea(CMotionTextureBase* help, int left, int top, int right, int bottom);
    // Once a frame: each picture shown or hidden by the pointer, then moved on, also with the setting off.
    void UpdateInput(int x, int y);
    void DrawWithMatrix(const Matrix& m);

private:
    struct HelpArea {
        CMotionTextureBase* help = nullptr;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    std::vector<HelpArea> m_Areas;
};
