// The picture viewer: which category, entry and picture it shows over tables of seen flags (the searches that
// used to run forever included), its buttons, auto mode, the sliding window, the counter and the hand-off.
#include "tests/engine/gameframe/GalleryFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::GalleryTest;
using Test::TableEntry;
using Inner = CExecuteCgViewInnerScene;

constexpr uint32_t kPlateColor = 0xFFC0C0C0;

// Four categories: 0 holds a (two pictures) and b; 1 holds c; 2 holds d (three pictures); 3 holds e.
const std::vector<TableEntry> kFour = {{0, "t", "h", {"a0", "a1"}},
                                       {0, "t", "h", {"b0"}},
                                       {1, "t", "h", {"c0"}},
                                       {2, "t", "h", {"d0", "d1", "d2"}},
                                       {3, "t", "h", {"e0"}}};

class ViewerTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        WriteBmp("plate", 128, 16, std::vector<uint32_t>(128 * 16, kPlateColor));
        std::vector<uint32_t> digits(11 * 4 * 4);
        for (size_t i = 0; i < digits.size(); ++i) {
            digits[i] = 0xFF000000u | static_cast<uint32_t>(i % 44 / 4 * 20);
        }
        WriteBmp("digits", 44, 4, digits);
    }
    void TearDown() override {
        if (m_Viewer != nullptr) {
            m_Viewer->OnRemove();
            m_Viewer.reset();
        }
        GalleryTest::TearDown();
    }

    // The window's layout: the plate along the bottom from y 80, the five buttons on it from x 0 in steps of
    // 10, the counter's five places from (100, 84) leftwards.
    void WriteLayout(bool plate = true) {
        std::string text = plate ? "#plate\nplate.bmp\n0,80\n1,1\n0,0\n##\n" : "";
        text += "#number\n";
        for (int glyph = 0; glyph < 11; ++glyph) {
            text += "digits.bmp," + std::to_string(11) + ",1," + std::to_string(glyph) + ",0\n";
        }
        text += "100,84\n95,84\n90,84\n85,84\n80,84\n##\n";
        const char* tags[] = {"#button_auto", "#button_nextsub", "#button_nextcg", "#button_win",
                              "#button_exit"};
        for (int i = 0; i < 5; ++i) {
            text += Button(tags[i], i * 10, 82);
        }
        m_Folder.Write("cfg/CgViewSceneInner.ini", text);
    }
    // A viewer of the frame on its own, for the entry of the hand-off, after the pictures named were seen.
    Inner& Open(const std::vector<TableEntry>& table, const std::set<std::string>& seen, int category,
                int entry) {
        WriteCgTable(table);
        MakeFrame();
        // The frame before kept its seen flags in "cfg.sav".
        m_Frame->GetConfigData().Initialize();
        for (const std::string& name : seen) {
            m_Frame->GetConfigData().SetCgViewed(name);
        }
        GetCgViewHandOff() = {category, entry, 0, false};
        m_Viewer = std::make_unique<Inner>();
        m_Viewer->SetOwner(m_Frame.get());
        m_Viewer->Init();
        return *m_Viewer;
    }
    void Updates(int count) {
        for (int i = 0; i < count; ++i) {
            m_Keyboard.Update();
            m_Mouse.Update();
            m_Viewer->Update();
        }
    }
    // One update with OK pushed over button id, one more with it let go, the pointer then away.
    void Click(int id) {
        m_Mouse.SetPos(id * 10 + 4, 86);
        m_Keyboard.m_Next = {kEnter};
        Updates(1);
        m_Keyboard.m_Next.clear();
        Updates(1);
        m_Mouse.SetPos(120, 10);
    }
    // Long enough for a button that pushes itself up to have done so.
    void Settle() { Updates(8); }
    std::array<int, 3> Shown() const {
        return {m_Viewer->GetCategory(), m_Viewer->GetEntry(), m_Viewer->GetPicture()};
    }
    uint32_t Drawn(int x, int y) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(0xFF000000);
        m_Viewer->Draw();
        Device()->EndScene();
        return TargetPixel(x, y);
    }

    std::unique_ptr<Inner> m_Viewer;
};

TEST_F(ViewerTest, OpensOnTheFirstSeenPictureFromTheHandOffAndEveryDeadEndEnds) {
    const struct {
        std::set<std::string> seen;
        int category;
        int entry;
        bool found;
        std::array<int, 3> shown;
    } cases[] = {
        {{"d2"}, 0, 0, true, {2, 0, 2}},
        {{"a1", "b0"}, 0, 1, true, {0, 1, 0}},
        // Nothing seen after category 1: the search goes on from category 0.
        {{"a1"}, 1, 0, true, {0, 0, 1}},
        // The last category holds a seen picture: a category past the end stands on it.
        {{"e0"}, 7, 0, true, {3, 0, 0}},
        {{"c0"}, 0, 5, true, {1, 0, 0}},
        {{"a0", "d1"}, 2, 0, true, {2, 0, 1}},
        {{}, 2, 0, false, {0, 0, 0}},
    };
    WriteLayout();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.category * 10 + test.entry);
        Inner& viewer = Open(kFour, test.seen, test.category, test.entry);
        EXPECT_EQ(viewer.HasPicture(), test.found);
        EXPECT_EQ(Shown(), test.shown);
        if (!test.found) {
            // The buttons that search find nothing, and end.
            Click(Inner::kNextPicture);
            Click(Inner::kNextEntry);
            EXPECT_FALSE(viewer.HasPicture());
        }
        m_Viewer->OnRemove();
        m_Viewer.reset();
        m_Frame.reset();
    }
}

TEST_F(ViewerTest, TheNextPictureButtonStaysInTheEntryAndTheCounterShowsPlaceAndTotal) {
    for (int i = 0; i < 4; ++i) {
        WriteBmp("q" + std::to_string(i), 4, 4, std::vector<uint32_t>(16, 0xFF000000u | (0x10u * (i + 1))));
    }
    WriteLayout();
    Inner& viewer =
        Open({{0, "t", "h", {"q0.bmp", "q1.bmp", "q2.bmp", "q3.bmp"}}}, {"q1.bmp", "q3.bmp"}, 0, 0);
    EXPECT_EQ(viewer.GetPicture(), 1);
    EXPECT_EQ(viewer.GetCounterGlyphs(), (std::array<int, 5>{4, 0, 10, 2, 0}));
    EXPECT_EQ(Drawn(1, 1), 0xFF000020);
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 3);
    EXPECT_EQ(viewer.GetCounterGlyphs(), (std::array<int, 5>{4, 0, 10, 4, 0}));
    EXPECT_EQ(Drawn(1, 1), 0xFF000040);
    Settle();
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 1);
    // The counter's glyphs at their places, with the window's alpha.
    EXPECT_EQ(Drawn(101, 85), 0xFF000000u | 4 * 20);
    EXPECT_EQ(Drawn(86, 85), 0xFF000000u | 2 * 20);
    EXPECT_EQ(Drawn(91, 85), 0xFF000000u | 10 * 20);
}

TEST_F(ViewerTest, TheNextEntryButtonGoesOnAndComesBackWithinTheLastCategory) {
    const std::vector<TableEntry> table = {
        {0, "t", "h", {"x0"}}, {1, "t", "h", {"y0"}}, {1, "t", "h", {"y1"}}, {1, "t", "h", {"y2a", "y2b"}}};
    WriteLayout();
    Open(table, {"x0", "y0", "y2b"}, 0, 0);
    Click(Inner::kNextEntry);
    EXPECT_EQ(Shown(), (std::array<int, 3>{1, 0, 0}));
    Settle();
    Click(Inner::kNextEntry);
    EXPECT_EQ(Shown(), (std::array<int, 3>{1, 2, 1}));
    // At the last seen entry of the last category: its first seen entry again.
    Settle();
    Click(Inner::kNextEntry);
    EXPECT_EQ(Shown(), (std::array<int, 3>{1, 0, 0}));
}

TEST_F(ViewerTest, AutoModeCrossesEntriesAndCategoriesEvery301Updates) {
    WriteLayout();
    Inner& viewer = Open(kFour, {"a0", "a1", "c0"}, 0, 0);
    Click(Inner::kAuto);
    EXPECT_TRUE(viewer.IsAuto());
    // The push was the first of the 301.
    Updates(298);
    EXPECT_EQ(Shown(), (std::array<int, 3>{0, 0, 0}));
    Updates(1);
    EXPECT_EQ(Shown(), (std::array<int, 3>{0, 0, 1}));
    Updates(301);
    EXPECT_EQ(Shown(), (std::array<int, 3>{1, 0, 0}));
    Updates(301);
    EXPECT_EQ(Shown(), (std::array<int, 3>{0, 0, 0}));
    // A second push lets the button go and stops it.
    Click(Inner::kAuto);
    EXPECT_FALSE(viewer.IsAuto());
    Updates(400);
    EXPECT_EQ(Shown(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ViewerTest, TheWindowSlidesAwayAndBackAndTakesNoInputWhileItIsNotFullyShown) {
    WriteLayout();
    Inner& viewer = Open(kFour, {"a0", "a1", "b0"}, 0, 0);
    EXPECT_EQ(Drawn(60, 90), kPlateColor);
    Click(Inner::kWindow);
    EXPECT_EQ(viewer.GetWindowStep(), 1);
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 0);
    Updates(8);
    EXPECT_EQ(viewer.GetWindowStep(), 10);
    // Fully hidden: moved down and transparent.
    EXPECT_EQ(Drawn(60, 90), 0xFF000000);
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 0);

    m_Mouse.SetPos(60, kHeight - 1);
    Updates(1);
    m_Mouse.SetPos(120, 10);
    Updates(7);
    EXPECT_EQ(viewer.GetWindowStep(), 2);
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 0);
    EXPECT_EQ(viewer.GetWindowStep(), 0);
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 1);
}

TEST_F(ViewerTest, WithoutAPlateTheWindowIsInvisibleButItsButtonsStillWork) {
    WriteLayout(false);
    Inner& viewer = Open(kFour, {"a0", "a1"}, 0, 0);
    EXPECT_EQ(Drawn(4, 86), 0xFF000000);
    EXPECT_EQ(Drawn(101, 85), 0xFF000000);
    Click(Inner::kNextPicture);
    EXPECT_EQ(viewer.GetPicture(), 1);
}

TEST_F(ViewerTest, LeavingHandsBackWhatWasShown) {
    WriteLayout();
    Open(kFour, {"a1", "d1"}, 0, 0);
    Click(Inner::kNextEntry);
    ASSERT_EQ(Shown(), (std::array<int, 3>{2, 0, 1}));
    Click(Inner::kExit);
    const CgViewHandOff& handOff = GetCgViewHandOff();
    EXPECT_EQ(handOff.category, 2);
    EXPECT_EQ(handOff.entry, 0);
    EXPECT_EQ(handOff.picture, 1);
    EXPECT_TRUE(handOff.returned);

    // Without the layout nothing shows; the cancel key hands back the start.
    std::filesystem::remove(m_Folder.Host() / "cfg/CgViewSceneInner.ini");
    m_Viewer->OnRemove();
    m_Viewer.reset();
    m_Frame.reset();
    Inner& bare = Open(kFour, {"d1"}, 2, 0);
    EXPECT_FALSE(bare.HasPicture());
    m_Keyboard.m_Next = {kEsc};
    Updates(1);
    EXPECT_EQ(handOff.category, 0);
    EXPECT_EQ(handOff.entry, 0);
    EXPECT_EQ(handOff.picture, 0);
    EXPECT_TRUE(handOff.returned);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
