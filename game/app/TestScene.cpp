// The test picture scenes, their factory, the transition reel and the test button.
#include "game/app/TestScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

namespace {

// Shows test pictures that cycle through motion kinds, swaps between two such scenes on a timer
// with changing transitions, and lays a test button with sparks on top. The factory turns the kind
// that the reel jumps to into a new picture scene. The motion counter is shared by all picture
// scenes, so a new scene continues where the last one stopped.
int NextMotionKind() {
    constexpr int kKinds = 43;
    static int kind = 0;
    // The remainder is taken before the addition, so 0 gives 1, 42 gives 43 and 43 gives 1 again.
    kind = kind % kKinds + 1;
    return kind;
}

} // namespace

CTestPictureScene::~CTestPictureScene() {
    m_Motions.Release(m_pMotion);
}

void CTestPictureScene::Init() {
    m_Picture.LoadFile(m_File, 21, kPoolManaged, false);
    _ShowNextKind();
}

void CTestPictureScene::Update() {
    if (m_pMotion == nullptr) {
        return;
    }
    m_pMotion->Update();
    // Show was called when the motion was created, so an invisible motion here has finished hiding
    // and the next kind can start.
    if (!m_pMotion->IsVisible()) {
        // Frames count only while the picture is visible and at rest, so the motion's own frames
        // do not shorten the stay.
        _ShowNextKind();
    } else if (!m_pMotion->IsMoving() && ++m_ShownFrames == kShownFrames) {
        m_ShownFrames = 0;
        m_pMotion->Hide();
    }
}

void CTestPictureScene::Draw() {
    if (CD3DDevice* device = CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(0xFF202040);
    }
    if (m_pMotion != nullptr) {
        m_pMotion->Draw();
    }
}

void CTestPictureScene::_ShowNextKind() {
    m_Motions.Release(m_pMotion);
    m_pMotion = m_Motions.Create(NextMotionKind());
    if (m_pMotion != nullptr) {
        m_pMotion->SetTexture(&m_Picture);
        m_pMotion->SetMotionTime(kMotionFrames);
        m_pMotion->Show();
    }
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
    // The first 179 calls stop here and the 180th makes the change.
    if (++m_Frame < kPeriodFrames) {
        return;
    }
    m_Frame = 0;
    m_Kind = m_Kind == kTestPictureScene ? kSecondPictureScene : kTestPictureScene;
    scenes.JumpScene(m_Kind);
    // This must test the number before it advances below. For 56 the jump goes without a
    // transition, and the next Step starts the fade in three parts of 20 frames.
    if (m_Number == kFadingFlash) {
        m_FadeNext = true;
    } else {
        scenes.SetTransition(m_Number, kTransitionFrames);
    }
    m_Number = m_Number == kFadingFlash ? -1 : m_Number + 1;
}

CTestButtonLayer::CTestButtonLayer() {
    // The button is created only after its sheet has loaded, and is placed only when both
    // succeeded.
    if (m_Sheet.LoadFile("testbutton.bmp", 21, kPoolManaged, false) &&
        m_Button.Create(&m_Sheet, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4)) {
        m_Button.SetPos(kX, kY);
        m_Button.SetEnablePushIntersect(true);
    }
}

void CTestButtonLayer::Update(int mouseX, int mouseY, bool clicked) {
    m_Button.UpdateInput(mouseX, mouseY, clicked);
    m_Button.UpdateAutoPushUp();
    if (clicked) {
        m_Sparks.AddSpark(mouseX, mouseY);
    }
    m_Sparks.Update();
}

void CTestButtonLayer::Draw() {
    m_Button.DrawColor(0xFFFFFFFF);
    m_Sparks.Draw();
}

void CTestButtonLayer::Refresh() {
    m_Button.Recreate();
    m_Sparks.Refresh();
}
