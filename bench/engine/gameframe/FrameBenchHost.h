// A script frame on a headless device of the bench's size, in a game folder and a user data folder of its own
// that the bench fills before it makes the frame.
#pragma once

#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <optional>

namespace QuonGameSDK4th::GameFrameWithScript {

class CFrameBenchHost {
public:
    CFrameBenchHost(int width, int height)
        : m_Width(width), m_Height(height), m_Window(width, height),
          m_DataHome("XDG_DATA_HOME", m_Data.Host().c_str()) {}
    ~CFrameBenchHost() {
        m_Frame.reset();
        m_Here.reset();
    }

    CorvelTest::TempFolder& Folder() { return m_Folder; }
    // The game folder becomes the current folder, as it is for the program.
    void EnterFolder() {
        if (!m_Here) {
            m_Here.emplace(m_Folder.Host());
        }
    }
    // Once the game folder's files are written.
    CGameFrameWithScript& MakeFrame() {
        EnterFolder();
        m_Frame.emplace();
        m_Frame->GetConfigData().SetScreenSize(m_Width, m_Height);
        return *m_Frame;
    }
    bool HasDevice() { return m_Window.Device() != nullptr; }
    Base::Graphics::Graphics3D::CD3DDevice* Device() { return m_Window.Device(); }
    CGameFrameWithScript& Frame() { return *m_Frame; }

private:
    int m_Width;
    int m_Height;
    Base::Graphics::Graphics3D::CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    CorvelTest::TempFolder m_Data;
    CorvelTest::ScopedVariable m_DataHome;
    std::optional<CorvelTest::CurrentFolder> m_Here;
    std::optional<CGameFrameWithScript> m_Frame;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
