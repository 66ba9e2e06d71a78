// The one scene of the program until the game's own shell replaces it: the test picture over a dark blue.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Task.h"

inline constexpr int kTestPictureScene = 0;

class CTestPictureScene : public QuonGameSDK4th::GameBase::ITask {
public:
    // Loads "testpicture.bmp", which run.sh puts beside the program; without it only the background shows.
    void Init() override;
    void Update() override {}
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
};

// Makes the test picture scene for its kind and nothing for any other.
class CTestSceneFactory : public QuonGameSDK4th::GameBase::ITaskFactory {
public:
    QuonGameSDK4th::GameBase::ITask* Create(int kind) override;
    void Release(QuonGameSDK4th::GameBase::ITask* scene) override { delete scene; }
};
