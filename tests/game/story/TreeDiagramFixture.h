// The tree diagram on the application inside a story frame: the trees' pictures, the diagram's own frame
// pictures and tree files written by the test, the running game's values set by it, and frames of the diagram
// driven with the pointer and OK as the scenes drive it (input first, then the update).
#pragma once

#include "game/story/TreeDiagram.h"
#include "tests/game/story/RankUpTreeFixture.h"
#include "tests/game/story/StorySceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace CorvelTest {

inline constexpr uint32_t kCloseColour = 0xFF30A070u;
inline constexpr uint32_t kArrowColour = 0xFFA03070u;
inline constexpr uint32_t kFrameColour = 0xFF705030u;
// Tabs: column and state row give the colour.
inline uint32_t TabColour(int base, int col, int row) {
    return 0xFF000000u | static_cast<uint32_t>(base) << 16 | static_cast<uint32_t>(40 * col + 30) << 8 |
           static_cast<uint32_t>(30 * row + 40);
}

class TreeDiagramTest : public StorySceneTest {
protected:
    static constexpr int kTabWidth = 40;
    static constexpr int kTabHeight = 20;

    void SetUp() override {
        StorySceneTest::SetUp();
        WriteTreePictures(m_Folder);
        WriteGamePicture(m_Folder, "obj/m000_001", 20, 5 * kTabHeight, kCloseColour);
        WriteGamePicture(m_Folder, "obj/l002_003", 3 * kTabWidth, 5 * kTabHeight,
                         [](int x, int y) { return TabColour(0x60, x / kTabWidth, y / kTabHeight); });
        WriteGamePicture(m_Folder, "obj/m000_005", 5 * kTabWidth, 5 * kTabHeight,
                         [](int x, int y) { return TabColour(0xA0, x / kTabWidth, y / kTabHeight); });
        for (const char* name : {"obj/m000_002", "obj/m000_003", "obj/m000_004", "obj/m000_006"}) {
            WriteGamePicture(m_Folder, name, 16, 16, kFrameColour);
        }
        WriteGamePicture(m_Folder, "obj/m002_000", 16, 16, kArrowColour);
        // Three nodes a rank, the answers in the middle, for every level of every heroine.
        const std::vector<TreeLevelText> levels(5, TreeLevelText{{3, 3, 3}, {1, 1, 1}, {1, 1}});
        for (int h = 0; h < 3; ++h) {
            WriteTreeFile(m_Folder, h, levels);
        }
    }

    // The body inside a story frame with a diagram of the application, reset on the day given.
    void WithDiagram(int day, const std::function<void(CTreeDiagram&)>& body) {
        InStory([&](CGameMainScene&) {
            Set(2003, day);
            CTreeDiagram tree;
            tree.SetOwner(m_App.get());
            tree.Reset();
            body(tree);
        });
    }
    // One frame: the pointer at (x, y), OK pushed or not; the input locks lifted first.
    void Frame(CTreeDiagram& tree, bool ok = false, int x = -9999, int y = -9999) {
        namespace Win = Platform::Window;
        m_App->GetMouse().LockTime(0);
        m_App->GetKeyboard().LockTime(0);
        Win::SetKeyDown(Win::VK_SPACE, ok);
        m_App->GetKeyboard().Update();
        tree.UpdateInput(m_App->GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK), x, y);
        tree.Update();
        Win::SetKeyDown(Win::VK_SPACE, false);
        m_App->GetKeyboard().Update();
    }
    void Frames(CTreeDiagram& tree, int n) {
        for (int i = 0; i < n; ++i) {
            Frame(tree);
        }
    }
    static TreePoint Centre(QuonGameSDK4th::GameBase::IButton& button) {
        const auto rect = button.GetRect();
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void Point(CTreeDiagram& tree, QuonGameSDK4th::GameBase::IButton& button) {
        const TreePoint c = Centre(button);
        Frame(tree, false, c.x, c.y);
    }
    // The pointer onto the button, then a push there.
    void Click(CTreeDiagram& tree, QuonGameSDK4th::GameBase::IButton& button) {
        const TreePoint c = Centre(button);
        Frame(tree, false, c.x, c.y);
        Frame(tree, true, c.x, c.y);
    }

    void Set(int index, int32_t value) { Data().SetLocalSenarioData(index, value); }
    int32_t Get(int index) { return Data().GetLocalSenarioData(index); }
    // The message window's Exit button sits in slot 20 only in the play-view layout.
    bool PlayViewLayout() { return m_App->GetTalkManager()->GetMessageManager()->GetButtonSlot(11) == 20; }
};

} // namespace CorvelTest
