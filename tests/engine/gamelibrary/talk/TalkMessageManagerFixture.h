// The message manager in a game folder of the test's own: an init.ini, declaration files and pictures written
// by the test, on the headless device with the sound layer's null output.
#pragma once

#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gamelibrary/talk/TalkMessageManager.h"
#include "platform/audio/Output.h"
#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary::Test {

class TalkMessageManagerTest : public TalkDrawTest {
protected:
    void SetUp() override {
        TalkDrawTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(Base::Sound::CDirectSoundManager::Initialize(Application().Handle()));
        m_Current = std::make_unique<CorvelTest::CurrentFolder>(m_Folder.Host());
    }
    void TearDown() override {
        m_Manager.reset();
        m_Current.reset();
        Base::Sound::CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        TalkDrawTest::TearDown();
    }

    void WriteIni(const std::string& text) { m_Folder.Write("cfg/init.ini", text); }
    CTalkMessageManager& Make(bool playView = false) {
        m_Manager.reset();
        m_Manager = std::make_unique<CTalkMessageManager>(m_Config, playView);
        return *m_Manager;
    }
    // Header, image, type, position, a 1x1 grid, its five cells, then the hover lines or an early "##".
    static std::string Block(const std::string& kind, const std::string& name, const std::string& file,
                             int type = 0, int x = 0, int y = 0, const std::string& hover = "##\n") {
        return kind + " " + name + "\n" + file + "\n" + std::to_string(type) + "\n" + std::to_string(x) +
               "," + std::to_string(y) + "\n1,1\n0,0\n0,0\n0,0\n0,0\n0,0\n" + hover;
    }
    static MSG_INFO Message(const std::string& text) {
        MSG_INFO info;
        info.m_Name = "n";
        info.m_Text = text;
        return info;
    }

    std::unique_ptr<CorvelTest::CurrentFolder> m_Current;
    std::unique_ptr<CTalkMessageManager> m_Manager;
};

} // namespace QuonGameSDK4th::GameLibrary::Test
