// A script frame whose talk managers have a message window with buttons, compiled talk scripts written by
// the test, and an application base that counts its forced closes.
#pragma once

#include "engine/gameframe/ExecuteTalkScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "tests/engine/gameframe/FrameFixture.h"
#include "tests/support/FakeAppBase.h"
#include "tools/talkscript/TalkScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript::Test {

class CountingAppBase : public CorvelTest::CFakeAppBase {
public:
    // The window's handle, by which the thread finds its device.
    explicit CountingAppBase(HWND handle) : CFakeAppBase(handle) {}
    void ForceClose() override { ++m_ForceCloses; }
    int m_ForceCloses = 0;
};

class TalkSceneTest : public FrameTest {
protected:
    static constexpr int kEsc = 0x1B;
    static constexpr int kEnter = 0x0D;

    void SetUp() override {
        FrameTest::SetUp();
        m_VirtualKey.Bind(Base::Input::GK_NO, &m_Keyboard, kEsc);
        m_Counting.emplace(Application().Handle());
        m_App.emplace(&*m_Counting);
    }
    void TearDown() override {
        m_Frame.reset();
        m_App.reset();
        Application().Enter();
        FrameTest::TearDown();
    }

    // Compiles "start" and the text into the game folder under the name.
    void Script(const std::string& name, const std::string& text) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(Tools::TalkScript::Compile("start\n" + text, name, &bytes, &error)) << error;
        m_Folder.Write(name, bytes);
    }
    // The frame with window buttons of these names in a row of the window, each 8x8 on the small screen
    // (the layout scales from 1280 wide; a name ending in '*' lets itself go, one ending in '^' is let go
    // by a second click), with the screen effects off so that the window stands at once.
    CGameFrameWithScript& StartTalkFrame(const std::vector<std::string>& buttons,
                                         std::vector<std::string> initLines = {}) {
        WriteBmp("pic/button", 80, 80, std::vector<uint32_t>(80 * 80, 0xFFFF0000));
        const std::string picture = "pic\\button.bmp";
        std::string decl;
        int x = 0;
        for (std::string name : buttons) {
            char type = '0';
            if (name.back() == '*' || name.back() == '^') {
                type = name.back() == '*' ? '1' : '2';
                name.pop_back();
            }
            decl += "#inner " + name + "\n" + picture + "\n" + type + "\n" + std::to_string(x) +
                    ",0\n1,1\n0,0\n0,0\n0,0\n0,0\n0,0\n##\n";
            x += 100;
        }
        m_Folder.Write("decl.txt", decl);
        initLines.push_back("MsgButtonDeclFilename decl.txt");
        CGameFrameWithScript& frame = StartFrame(initLines);
        frame.GetConfigData().SetConfigData(1, 0);
        return frame;
    }
    // The title and quit questions of "cfg\MessageBox.ini": a 20x20 box at (30, 30), yes at (34, 40) and no
    // at (50, 40), each 8x8.
    void WriteQuestionBoxes() {
        WriteBmp("box", 40, 20, std::vector<uint32_t>(40 * 20, 0xFF00FF00));
        WriteBmp("btn", 40, 8, std::vector<uint32_t>(40 * 8, 0xFF0000FF));
        std::string body = "box.bmp\n30,30\n2,1\n1,0\n";
        for (int x : {34, 50}) {
            body += "btn.bmp\n" + std::to_string(x) + ",40\n5,1\n0 0\n1 0\n2 0\n3 0\n4 0\n";
        }
        m_Folder.Write("cfg/MessageBox.ini",
                       "#msgbox_exit\n" + body + "##\n#msgbox_gototitle\n" + body + "##\n");
    }
    // One frame with the OK key pushed at (x, y).
    void ClickAt(int x, int y) {
        m_Mouse.SetPos(x, y);
        Press(kEnter);
        m_Mouse.SetPos(-100, -100);
    }

    // The live talk scene of either kind (a scene's id in the queue is its kind); null without one.
    CExecuteTalkScene* TalkScene() {
        auto& tasks = m_Frame->GetSceneTaskControl().GetTaskControl();
        for (int kind : {kSceneTalk, kSceneTalkPlayView}) {
            if (auto* scene = dynamic_cast<CExecuteTalkScene*>(tasks.GetTask(kind))) {
                return scene;
            }
        }
        return nullptr;
    }
    // One frame with the OK key pushed over the middle of the window button of this id.
    void ClickButton(int id) {
        GameLibrary::CTalkMessageManager* messages = m_Frame->GetTalkManager(false)->GetMessageManager();
        const int slot = messages->GetButtonSlot(id);
        ASSERT_GE(slot, 0) << id;
        const auto rect = messages->GetWinTask().GetButton(slot)->GetRect();
        m_Mouse.SetPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Press(kEnter);
        m_Mouse.SetPos(-100, -100);
    }
    // One frame with the key pushed, and one more with it let go.
    void Press(int code) {
        m_Keyboard.m_Next = {code};
        Frames(1);
        m_Keyboard.m_Next.clear();
        Frames(1);
    }

    std::optional<CountingAppBase> m_Counting;
    std::optional<CorvelTest::AppThread> m_App;
};

} // namespace QuonGameSDK4th::GameFrameWithScript::Test
