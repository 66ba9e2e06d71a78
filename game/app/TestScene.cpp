// The test picture scene and its factory.
#include "game/app/TestScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

void CTestPictureScene::Init() {
    m_Picture.LoadFile("testpicture.bmp", 21, kPoolManaged, false);
}

void CTestPictureScene::Draw() {
    if (CD3DDevice* device = CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(0xFF202040);
    }
    m_Picture.Draw(0, 0, 0xFFFFFFFF);
}

QuonGameSDK4th::GameBase::ITask* CTestSceneFactory::Create(int kind) {
    return kind == kTestPictureScene ? new CTestPictureScene : nullptr;
}
