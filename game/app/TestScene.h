// The scenes of the program until the game's own shell replaces them: the two test pictures over a dark
// blue, coming and going with every motion kind in turn, the reel that changes between them through every
// transition in turn, and a test button over them.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/MotionTextureFactory.h"
#include "engine/gamebase/SceneTaskControl.h"
#include "engine/gamebase/SparkTexture.h"
#include "engine/gamebase/Task.h"

#include <string>

inline constexpr int kTestPictureScene = 0;
inline constexpr int kSecondPictureScene = 1;

// The picture shows with a motion kind, stays a while, hides with it and shows again with the next kind; the
// kinds run from 1 to 43 and round again across the scenes.
class CTestPictureScene : public QuonGameSDK4th::GameBase::ITask {
public:
    static constexpr int kMotionFrames = 30;
    static constexpr int kShownFrames = 45;

    explicit CTestPictureScene(std::string file) : m_File(std::move(file)) {}
    ~CTestPictureScene() override;
    // Loads the picture, which run.sh puts beside the program; without it only the background shows.
    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    void _ShowNextKind();

    std::string m_File;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
    QuonGameSDK4th::GameBase::CMotionTextureFactory m_Motions;
    QuonGameSDK4th::GameBase::CMotionTextureBase* m_pMotion = nullptr;
    int m_ShownFrames = 0;
};

// Makes the scene of either test picture for its kind and nothing for any other.
class CTestSceneFactory : public QuonGameSDK4th::GameBase::ITaskFactory {
public:
    QuonGameSDK4th::GameBase::ITask* Create(int kind) override;
    void Release(QuonGameSDK4th::GameBase::ITask* scene) override { delete scene; }
};

// Every three seconds the screen changes to the other picture through the next transition number, -1 to 56
// and round again, over one second; 56, the fading flash, in the fade form.
class CTransitionReel {
public:
    static constexpr int kPeriodFrames = 180;
    static constexpr int kTransitionFrames = 60;

    // Once a frame, before the scenes update.
    void Step(QuonGameSDK4th::GameBase::CSceneTaskControl& scenes);

private:
    int m_Frame = 0;
    int m_Number = -1;
    int m_Kind = kTestPictureScene;
    bool m_FadeNext = false;
};

// The button of "testbutton.bmp", which run.sh puts beside the test picture, over whichever scene shows: a
// click toggles it, so it shows its pointer-over and pushed cells, and every click adds a spark where it
// landed. Without the sheet no button shows; without the spark pictures the sparks draw nothing.
class CTestButtonLayer {
public:
    static constexpr int kX = 40;
    static constexpr int kY = 40;

    // Needs the window's device.
    CTestButtonLayer();
    // Once a frame with the pointer in client coordinates.
    void Update(int mouseX, int mouseY, bool clicked);
    void Draw();
    // After the device was restored.
    void Refresh();

private:
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Sheet;
    QuonGameSDK4th::GameBase::CButton m_Button;
    QuonGameSDK4th::GameLibrary::CSparkTexture m_Sparks;
};
