// The test button.
#include "tests/e2e/scenehost/TestScene.h"

#include "engine/base/graphics3d/D3DTexture.h"

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

CTestButtonLayer::CTestButtonLayer() {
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
