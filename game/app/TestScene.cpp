// The test picture scenes, their factory and the transition reel.
#include "game/app/TestScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

void CTestPictureScene::Init() {
    m_Picture.LoadFile(m_File, 21, kPoolManaged, false);
}

void CTestPictureScene::Draw() {
    if (CD3DDevice* device = CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(0xFF202040);
    }
    m_Picture.Draw(0, 0, 0xFFFFFFFF);
}

QuonGameSDK4th::GameBase::ITask* CTestSceneFactory::Create(int kind) {
    switch (kind) {
    case kTestPictureScene:
        return new CTestPictureScene("testpicture.bmp");
    case kSecondPictureScene:
        return new CTestPictureScene("testpicture2.bmp");
    default:
        return nullptr;
    }
}

void CTransitionReel::Step(QuonGameSDK4th::GameBase::CSceneTaskControl& scenes) {
    constexpr int kFadingFlash = 56;
    if (m_FadeNext) {
        // The jump was taken in the last update and waits for a transition to show it.
        m_FadeNext = false;
        scenes.GetTaskControl().StartFadeTransition(kFadingFlash, 0, kTransitionFrames / 3,
                                                    kTransitionFrames / 3, kTransitionFrames / 3);
    }
    if (++m_Frame < kPeriodFrames) {
        return;
    }
    m_Frame = 0;
    m_Kind = m_Kind == kTestPictureScene ? kSecondPictureScene : kTestPictureScene;
    scenes.JumpScene(m_Kind);
    if (m_Number == kFadingFlash) {
        m_FadeNext = true;
    } else {
        scenes.SetTransition(m_Number, kTransitionFrames);
    }
    m_Number = m_Number == kFadingFlash ? -1 : m_Number + 1;
}
