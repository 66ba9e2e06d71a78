// What the fuzz targets of the frame's laid-out screens share: a frame with fake input on the screen size,
// and a screen built by the frame's scene factory, updated with the pointer sweeping the screen and OK and
// the cancel key pushed now and then, drawn on the headless device, and removed; every picture it took from
// the pool must be back.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameFrameInnerTaskFactory.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <initializer_list>

namespace CorvelFuzz {

class LayoutSceneHost {
public:
    static constexpr int kEnter = 0x0D;
    static constexpr int kEsc = 0x1B;

    // Tutorial pictures on; the frame is made in the current folder.
    LayoutSceneHost(int width, int height) : m_Width(width), m_Height(height) {
        m_Keys.Bind(QuonGameSDK4th::Base::Input::GK_OK, &m_Keyboard, kEnter);
        m_Keys.Bind(QuonGameSDK4th::Base::Input::GK_NO, &m_Keyboard, kEsc);
        m_Frame.GetConfigData().SetScreenSize(width, height);
        m_Frame.GetConfigData().SetConfigData(10, 1);
        m_Frame.SetKeyboard(&m_Keyboard);
        m_Frame.SetMouse(&m_Mouse);
        m_Frame.SetVirtualKey(&m_Keys);
    }

    QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript& Frame() { return m_Frame; }

    // The cancel key goes down in the updates listed.
    void Run(QuonGameSDK4th::Base::Graphics::Graphics3D::CD3DDevice* device, int kind, int updates,
             std::initializer_list<int> escapes) {
        QuonGameSDK4th::GameBase::CTexturePool& pool = m_Frame.GetTexturePool();
        const int entries = pool.GetEntryCount();
        QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript_InnerTaskFactory factory(&m_Frame);
        QuonGameSDK4th::GameBase::ITask* scene = factory.Create(kind);
        Check(scene != nullptr);
        scene->Init();
        for (int i = 0; i < updates; ++i) {
            m_Keyboard.m_Next.clear();
            if (i % 3 == 1) {
                m_Keyboard.m_Next.insert(kEnter);
            }
            if (std::find(escapes.begin(), escapes.end(), i) != escapes.end()) {
                m_Keyboard.m_Next.insert(kEsc);
            }
            m_Mouse.SetPos(i * 37 % m_Width, i * 23 % m_Height);
            m_Keyboard.Update();
            m_Mouse.Update();
            scene->Update();
            if (i % 16 == 15 && device->BeginScene()) {
                device->ClearTarget(0xFF000000);
                scene->Draw();
                device->EndScene();
            }
        }
        scene->OnSuspend();
        scene->OnResume();
        scene->OnRemove();
        factory.Release(scene);
        Check(pool.GetEntryCount() == entries);
    }

private:
    int m_Width;
    int m_Height;
    QuonGameSDK4th::GameFrameWithScript::Test::FakeKeyboard m_Keyboard;
    CorvelTest::FakeMouse m_Mouse;
    QuonGameSDK4th::Base::Input::CVirtualKey m_Keys;
    QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript m_Frame;
};

} // namespace CorvelFuzz
