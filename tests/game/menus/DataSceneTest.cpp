// The save and load screen under the application, in a user data folder of the test's own: the opening page,
// the slot buttons by mode, saving and loading through the question or without it, the comment typed through
// the input method, the page slide frame by frame, leaving, the slot files that must not change, and the
// slots read back in pixels.
#include "game/menus/DataScene.h"

#include "engine/base/appframe/Window.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/GameMainScene.h"
#include "game/app/SceneFactory.h"
#include "platform/ime/InputContext.h"
#include "tests/game/app/MenuBarFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CGameData;

// Fills the picture of the last-saved marker, so one pixel tells whether the marker was drawn.
constexpr uint32_t kMarker = 0xFFC000C0u;

// Runs the save and load screen one update at a time. WithScene builds the scene inside the loop,
// a test passes input through Frame, and the results are read from the scene's getters, the scene
// changes it posted (Drop), the slot files on disk (Files, ReadPrimary) and the drawn pixels
// (DrawnAt). Slots are written by number from 1, while the scene counts the six slots of a page
// from 0, so WriteSlot(7) is index 0 of page 1.
class DataSceneTest : public MenuBarTestBase {
protected:
    void SetUp() override {
        MenuBarTestBase::SetUp();
        // The base's application is dropped and a new one made, because the two size lines are
        // handed over when it is made; 16 x 12 is also the size of the thumbnails that WriteSlot
        // puts down.
        m_App.reset();
        MakeApp({"SaveSmallImageSizeW 16", "SaveSmallImageSizeH 12"});
        WriteButtons("obj/e003_001", 10);
        WriteButtons("obj/e003_000", 2);
        WriteButtons("obj/e004_000", 1);
        WriteButtons("obj/e004_002", 1);
        // A strip of 13 cells, 10 pixels wide, each with its own blue: cell 7 gets 7 * 16 + 8 =
        // 120. Cells 0 to 9 are the digits, 10 the slash, 11 the colon and 12 the placeholder, so
        // a pixel read back names the cell that was drawn.
        WriteGamePicture(m_Folder, "obj/e004_001", 13 * 10, 10,
                         [](int x, int) { return Rgb(200, 0, x / 10 * 16 + 8); });
        WriteGamePicture(m_Folder, "obj/e005_000", 8, 8, kMarker);
        WriteGamePicture(m_Folder, "obj/e001_000", 6 * 10, 10,
                         [](int x, int) { return Rgb(x / 10 * 40 + 20, 90, 0); });
    }
    // The scene made inside one frame; save mode has a story scene unless told otherwise.
    void WithScene(bool load, const std::function<void()>& body, bool story = true,
                   int width = kScaledWidth) {
        InLoop(width, m_Ask, [&](CSceneTaskControl& scenes) {
            m_Scenes = &scenes;
            // The width class goes in before the scene is made, because the comment's font size
            // must follow it straight after Init.
            m_App->GetConfigData().SetConfigData(53, m_WidthClass);
            std::unique_ptr<CGameMainScene> main;
            if (story) {
                main = std::make_unique<CGameMainScene>(false, false, false, false, false);
                main->SetOwner(m_App.get());
                m_App->SetGameMainScene(main.get());
            }
            m_Scene = std::make_unique<CDataScene>(load);
            m_Scene->SetOwner(m_App.get());
            m_Scene->Init();
            body();
            // The screen goes first, while the story scene it works with and the application are
            // still there.
            m_Scene.reset();
            main.reset();
        });
    }
    // One update of the scene with just this input, so what is pressed in one frame is released in
    // the next unless it is passed again.
    void Frame(const MenuBarInput& input = {}, bool enter = false) { m_Scene->UpdateWith(input, enter); }
    static MenuBarInput ClickOn(CButton& button) {
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        // 5/16 is half of 0.625, the scale the tests draw at: a size of 16 gives a point 5 in, the
        // middle of 10 drawn pixels. It hits the middle at that scale only.
        return {true, false, x + w * 5 / 16, y + h * 5 / 16};
    }
    static MenuBarInput Cancel() {
        MenuBarInput input;
        input.no = true;
        return input;
    }
    // Frames until the question is open, then a click on Yes (0) or No (1), then one frame for the answer.
    void Answer(int button) {
        CConfirmationWindow& window = *m_Scene->GetConfirmationWindow();
        // The limit of 60 frames turns a question that never opens into a failed check instead of
        // an endless loop.
        for (int n = 0; n < 60 && window.GetState() != CConfirmationWindow::kOpen; ++n) {
            Frame();
        }
        ASSERT_EQ(window.GetState(), CConfirmationWindow::kOpen);
        Frame(ClickOn(window.GetButton(button)));
        Frame();
    }
    std::string Slot(const std::string& name) { return "Corvel/save/" + name; }
    // Slot n's two records, the primary with the comment, the date and a marker value; and a thumbnail.
    void WriteSlot(int n, const std::string& comment, int32_t marker = 1) {
        const DataSlot::SlotFiles files = DataSlot::GetSlotFiles(n);
        CGameData primary;
        primary.SetComment(comment);
        const int32_t date[6] = {2026, 1, 5, 9, 7, 30};
        for (int i = 0; i < 6; ++i) {
            primary.SetLocalSystemData(i, date[i]);
        }
        // The two records differ by one, which lets a test tell which of them was loaded: a marker
        // of 40 puts 40 in the primary and 41 in the second.
        primary.SetLocalSenarioData(7, marker);
        ASSERT_TRUE(primary.Save(files.primary, false));
        CGameData second;
        second.SetLocalSenarioData(7, marker + 1);
        ASSERT_TRUE(second.Save(files.second, false));
        char name[16];
        std::snprintf(name, sizeof name, "save%03d", n);
        WriteGamePicture(m_Data, Slot(name), 16, 12, kThumbnail);
    }
    // The save folder's slot files (the settings and read marks are the application's own).
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        const std::filesystem::path folder = m_Data.Host() / "Corvel/save";
        if (!std::filesystem::exists(folder)) {
            return files;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string name = std::filesystem::relative(entry.path(), m_Data.Host()).string();
            // A slot file's path contains save/save, as in Corvel/save/save001.sav; other names in
            // the folder are left out.
            if (name.find("save/save") != std::string::npos) {
                // A folder has no content to read but still belongs in the comparison, so it gets
                // a fixed text.
                files[name] = entry.is_directory() ? "<folder>" : m_Data.Read(name);
            }
        }
        return files;
    }
    std::unique_ptr<CGameData> ReadPrimary(int n) {
        auto record = std::make_unique<CGameData>();
        std::string fault;
        // Read from the disk, not from the scene's copy. The result is not checked, so a failed
        // read shows only in the values of the record.
        DataSlot::ReadRecord(DataSlot::GetSlotFiles(n).primary, record.get(), &fault);
        return record;
    }
    uint32_t DrawnAt(float layoutX, float layoutY, float scale = 0.625f) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        // Black first, so that a place nothing was drawn on reads 0xFF000000.
        device->ClearTarget(0xFF000000u);
        m_Scene->Draw();
        device->EndScene();
        return TargetPixelOfApp(static_cast<int>(layoutX * scale), static_cast<int>(layoutY * scale));
    }
    uint32_t DigitAt(int x, int y) {
        return DrawnAt(static_cast<float>(x) + 5.0f, static_cast<float>(y) + 5.0f);
    }
    static uint32_t Digit(int cell) { return Rgb(200, 0, cell * 16 + 8); }
    // The application's input method box, fed as the window's input method would.
    intptr_t Ime(uint32_t message, intptr_t lparam = 0) {
        return m_App->GetEditText().OnWinMsg(m_Window.m_Handle, message, 0, lparam);
    }
    void Commit(const std::string& text) {
        auto context = Platform::Ime::GetContext(m_Window.m_Handle);
        // The text goes into the context before the messages, since the box can take it up only
        // while it handles them. The composing string is empty because the text counts as
        // finished.
        ASSERT_TRUE(Platform::Ime::SetCompositionStrings(context, "", 0, text));
        Platform::Ime::ReleaseContext(m_Window.m_Handle, context);
        Ime(Platform::Window::WM_IME_STARTCOMPOSITION);
        Ime(Platform::Window::WM_IME_ENDCOMPOSITION);
    }

    // 1 makes the scene ask before saving or loading, 0 makes a click act at once. It is read when
    // WithScene starts, so a test sets it before.
    int m_Ask = 1;
    int m_WidthClass = 0;
    // Belongs to the loop and is valid only inside a WithScene body.
    CSceneTaskControl* m_Scenes = nullptr;
    std::unique_ptr<CDataScene> m_Scene;
};

TEST_F(DataSceneTest, OpensOnThePageOfTheSlotSavedLastWithTheModesHeaderAndBarButton) {
    struct Case {
        bool load;
        int32_t lastSaved;
        int page;
        int header;
        int barButton;
    };
    // Global value 0 holds the index of the slot saved last, six to a page: 13 / 6 opens page 2
    // and 59 / 6 page 9. 60 is past the last slot and -1 before the first, so both open page 0.
    for (const Case& c : {Case{true, 13, 2, 1, 1}, Case{false, 59, 9, 0, 0}, Case{false, 60, 0, 0, 0},
                          Case{true, -1, 0, 1, 1}}) {
        SCOPED_TRACE(c.lastSaved);
        m_App->GetConfigData().SetGlobalData(0, c.lastSaved);
        WithScene(c.load, [&] {
            EXPECT_EQ(m_Scene->GetPage(), c.page);
            for (int i = 0; i < CDataScene::kPageCount; ++i) {
                EXPECT_EQ(m_Scene->GetPageButton(i).IsPush(), i == c.page) << i;
            }
            EXPECT_TRUE(m_Scene->GetMenuBar().GetButton(c.barButton).IsPush());
            EXPECT_TRUE(NearColour(DrawnAt(5, 5), Rgb(c.header * 40 + 20, 90, 0)));
            EXPECT_EQ(m_Scene->GetSlideDirection(), -1);
        });
    }
    for (const auto& [widthClass, size] : std::vector<std::pair<int, int>>{{0, 22}, {1, 18}, {2, 16}}) {
        m_WidthClass = widthClass;
        // A structured binding cannot be captured directly in C++17, so the lambda takes a copy
        // under the same name.
        WithScene(true, [&, size = size] {
            EXPECT_EQ(m_Scene->GetCommentText().m_Text.GetFontInfo().m_Height, size);
        });
    }
}

TEST_F(DataSceneTest, SlotButtonsFollowTheModeTheSlotsAndTheStoryScene) {
    WriteSlot(1, "one");
    WriteSlot(3, "three");
    // One unreadable record is enough to make the slot damaged, though its primary is still good.
    m_Data.Write(Slot("save003s.sav"), "damaged");
    struct Case {
        bool load;
        bool story;
        std::array<bool, 3> slotOn; // slots 1 (used), 2 (empty), 3 (damaged)
    };
    // Loading needs a readable slot, with or without a story scene. Saving needs the story scene,
    // and then takes empty and damaged slots too.
    for (const Case& c : {Case{true, true, {true, false, false}}, Case{true, false, {true, false, false}},
                          Case{false, true, {true, true, true}}, Case{false, false, {false, false, false}}}) {
        SCOPED_TRACE(testing::Message() << c.load << c.story);
        WithScene(
            c.load,
            [&] {
                EXPECT_TRUE(m_Scene->IsUsed(0));
                EXPECT_TRUE(m_Scene->IsDamaged(2));
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(m_Scene->GetSlotButton(k).IsDisable(), !c.slotOn[k]) << k;
                    EXPECT_EQ(m_Scene->GetSlotAlpha(k), c.slotOn[k] ? 255 : 80) << k;
                    // The comment depends on the slot alone: only the used one can be edited, in
                    // either mode and without a story scene too.
                    EXPECT_EQ(m_Scene->GetCommentButton(k).IsDisable(), k != 0) << k;
                    EXPECT_EQ(m_Scene->GetCommentAlpha(k), k == 0 ? 255 : 80) << k;
                }
            },
            c.story);
    }
}

TEST_F(DataSceneTest, SavingAsksByTheSlotsKindAndWritesTheStoryIntoIt) {
    struct Case {
        int ask;
        int slot; // 0 used, 1 empty, 2 damaged
        int kind; // the question, or 0 for none
    };
    // Kind 3 asks about replacing what is there, which covers a damaged slot too; kind 1 is for an
    // empty one. With ask at 0 no question comes.
    const Case cases[] = {{1, 0, 3}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ask " << c.ask << " slot " << c.slot);
        std::filesystem::remove_all(m_Data.Host() / "Corvel");
        WriteSlot(1, "kept comment");
        WriteSlot(3, "");
        m_Data.Write(Slot("save003.sav"), "damaged");
        m_Ask = c.ask;
        m_App->GetConfigData().SetGlobalData(0, 0);
        WithScene(false, [&] {
            // Two different values, 500 for the primary and 600 for the second record, show that
            // each is written from its own source.
            m_App->GetGameData().SetLocalSenarioData(7, 500);
            m_App->GetSelectionGameData().SetLocalSenarioData(7, 600);
            Frame(ClickOn(m_Scene->GetSlotButton(c.slot)));
            CConfirmationWindow& window = *m_Scene->GetConfirmationWindow();
            if (c.kind != 0) {
                EXPECT_EQ(window.GetKind(), c.kind);
                EXPECT_EQ(m_Scene->GetChosenIndex(), c.slot);
                Answer(0);
            } else {
                Frame();
            }
            EXPECT_NE(window.GetState(), CConfirmationWindow::kOpen);
            EXPECT_EQ(m_App->GetConfigData().GetGlobalData(0), c.slot);
            ASSERT_TRUE(m_Scene->IsUsed(c.slot));
            EXPECT_EQ(m_Scene->GetRecord(c.slot).GetLocalSenarioData(7), 500);
            // Saving over a used slot keeps the comment it had; the other two end up without one.
            EXPECT_EQ(m_Scene->GetRecord(c.slot).GetComment(), c.slot == 0 ? "kept comment" : "");
            EXPECT_FALSE(m_Scene->GetSlotButton(c.slot).IsPush());
            CGameData second;
            std::string fault;
            EXPECT_TRUE(DataSlot::ReadRecord(DataSlot::GetSlotFiles(c.slot + 1).second, &second, &fault));
            EXPECT_EQ(second.GetLocalSenarioData(7), 600);
            // The story scene's capture of the last frame, at the size of the settings.
            EXPECT_EQ(m_Data.Read(Slot("save00" + std::to_string(c.slot + 1) + ".bmp")).substr(0, 2), "BM");
        });
    }
}

TEST_F(DataSceneTest, NoAndTheCancelKeyOnlyReleaseTheSlots) {
    WriteSlot(1, "one");
    for (bool viaKey : {false, true}) {
        SCOPED_TRACE(viaKey);
        for (bool load : {false, true}) {
            WithScene(load, [&] {
                const auto before = Files();
                Frame(ClickOn(m_Scene->GetSlotButton(0)));
                EXPECT_EQ(m_Scene->GetConfirmationWindow()->GetKind(), load ? 2 : 3);
                EXPECT_TRUE(m_Scene->GetSlotButton(0).IsPush());
                if (viaKey) {
                    for (int n = 0; n < 60 && m_Scene->GetConfirmationWindow()->GetState() != 2; ++n) {
                        Frame();
                    }
                    // Sent only after the wait above. This press has to close the question alone,
                    // which the empty Drop below confirms: the screen itself does not leave.
                    Frame(Cancel());
                } else {
                    Answer(1);
                }
                EXPECT_FALSE(m_Scene->GetSlotButton(0).IsPush());
                EXPECT_EQ(Files(), before);
                EXPECT_TRUE(Drop(*m_Scenes).empty());
                for (int n = 0; n < 30; ++n) {
                    Frame();
                }
                EXPECT_EQ(m_Scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosed);
            });
        }
    }
}

TEST_F(DataSceneTest, LoadingHandsBothRecordsToTheRestoreOfTheStory) {
    WriteSlot(8, "eight", 40);
    // Slot 8 has index 7, so page 7 / 6 = 1 opens and the slot is button 7 % 6 = 1.
    m_App->GetConfigData().SetGlobalData(0, 7);
    for (int ask : {1, 0}) {
        SCOPED_TRACE(ask);
        m_Ask = ask;
        WithScene(true, [&] {
            ASSERT_EQ(m_Scene->GetPage(), 1);
            Frame(ClickOn(m_Scene->GetSlotButton(1)));
            if (ask == 1) {
                EXPECT_EQ(m_Scene->GetConfirmationWindow()->GetKind(), 2);
                EXPECT_TRUE(Drop(*m_Scenes).empty());
                Answer(0);
            }
            EXPECT_EQ(Drop(*m_Scenes),
                      (std::vector<Posted>{{kSceneJump, CSceneFactory::kJumpToGameMainRestoreScene, 0},
                                           {kSceneTransition, 1, 60}}));
            EXPECT_EQ(m_App->GetGameData().GetComment(), "eight");
            EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(7), 40);
            EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(7), 41);
        });
    }
}

TEST_F(DataSceneTest, DamagedSlotsNoStorySceneAndAFailedSaveLeaveEveryFileAsItWas) {
    WriteSlot(1, "one");
    WriteSlot(2, "two");
    m_Data.Write(Slot("save002s.sav"), "damaged");
    m_Data.Write(Slot("save003.sav"), std::string("\x78\x9c\x01", 3));
    const auto before = Files();
    // Without the question a click acts at once, so a slot that wrongly took it would change a
    // file or post a scene.
    m_Ask = 0;
    // Load mode: damaged slots cannot be clicked.
    WithScene(true, [&] {
        for (int k : {1, 2}) {
            Frame(ClickOn(m_Scene->GetSlotButton(k)));
        }
        EXPECT_TRUE(Drop(*m_Scenes).empty());
    });
    // Save mode without a story scene: nothing is written.
    WithScene(
        false,
        [&] {
            for (int k : {0, 1, 3}) {
                Frame(ClickOn(m_Scene->GetSlotButton(k)));
                Frame();
            }
        },
        false);
    EXPECT_EQ(Files(), before);

    // A save folder that cannot take a file: the cancel sound, the marker stays, nothing changes.
    std::filesystem::create_directories(m_Data.Host() / "Corvel/save/save004.sav.new");
    // Taken again because the folder just made is now part of the listing. It occupies the name
    // save004.sav.new, so the save for slot 4 cannot create a file there.
    const auto blocked = Files();
    // 1 and not 3, the index about to be clicked, so a marker moved by the failed save would show.
    m_App->GetConfigData().SetGlobalData(0, 1);
    LogCapture log;
    WithScene(false, [&] {
        StopSounds();
        Frame(ClickOn(m_Scene->GetSlotButton(3)));
        EXPECT_TRUE(Played(1));
        EXPECT_FALSE(m_Scene->IsUsed(3));
        EXPECT_FALSE(m_Scene->GetSlotButton(3).IsPush());
    });
    EXPECT_EQ(m_App->GetConfigData().GetGlobalData(0), 1);
    EXPECT_EQ(Files(), blocked);
}

TEST_F(DataSceneTest, ACommentIsTypedThroughTheInputMethodAndEndsByEnterAfterTheQuietFrames) {
    WriteSlot(2, "old");
    WithScene(true, [&] {
        auto& box = m_App->GetEditText();
        // An empty slot's comment cannot be edited.
        Frame(ClickOn(m_Scene->GetCommentButton(0)));
        EXPECT_FALSE(box.IsEnabled());

        Frame(ClickOn(m_Scene->GetCommentButton(1)));
        ASSERT_TRUE(box.IsEnabled());
        EXPECT_EQ(box.GetText(), "old");
        // The box stands over the comment of slot index 1, one column of 371 to the right: 466 *
        // 0.625 = 291.25, cut to 291.
        EXPECT_EQ(box.m_Text.GetPos().x, static_cast<int>((95 + 371) * 0.625f));
        EXPECT_EQ(box.m_Text.GetPos().y, static_cast<int>(304 * 0.625f));
        EXPECT_TRUE(m_Scene->GetCommentButton(1).IsPush());
        EXPECT_TRUE(m_Scene->IsOverComment());
        EXPECT_EQ(m_Scene->GetHoveredComment(), 1);
        EXPECT_TRUE(m_App->GetKeyboard().IsLock());

        // The menu bar, the page buttons and the cancel key's leaving are held while the comment is edited.
        Frame(ClickOn(m_Scene->GetMenuBar().GetButton(2)));
        Frame(ClickOn(m_Scene->GetPageButton(3)));
        EXPECT_TRUE(Drop(*m_Scenes).empty());
        EXPECT_EQ(m_Scene->GetSlideDirection(), -1);

        // Enter while composing commits the composition, not the comment.
        Ime(Platform::Window::WM_IME_STARTCOMPOSITION);
        Frame({}, true);
        EXPECT_TRUE(box.IsEnabled());
        // Composing sets the count to 10. Enter is ignored until it has run down, so the key press
        // that confirms a composition does not close the comment as well.
        EXPECT_EQ(m_Scene->GetQuietFrames(), 10);
        Commit("\x82\xa0!");
        // Nine frames bring the count from 10 to 1 with Enter pressed in each; the tenth, after
        // the loop, ends the edit.
        for (int n = 1; n < 10; ++n) {
            Frame({}, true);
            ASSERT_TRUE(box.IsEnabled()) << n;
            EXPECT_EQ(m_Scene->GetQuietFrames(), 10 - n);
        }
        EXPECT_EQ(box.GetText(), "\x82\xa0!old");
        Frame({}, true);
        EXPECT_FALSE(box.IsEnabled());
        EXPECT_FALSE(m_Scene->GetCommentButton(1).IsPush());
        EXPECT_FALSE(m_Scene->IsOverComment());
        EXPECT_EQ(m_Scene->GetRecord(1).GetComment(), "\x82\xa0!old");
        EXPECT_EQ(ReadPrimary(2)->GetComment(), "\x82\xa0!old");
        EXPECT_EQ(ReadPrimary(2)->GetLocalSystemData(0), 2026); // no new stamp
    });
}

TEST_F(DataSceneTest, ASecondClickOrTheCancelKeyEndsTheEditAndALongCommentIsCut) {
    WriteSlot(1, "one");
    WithScene(false, [&] {
        auto& box = m_App->GetEditText();
        Frame(ClickOn(m_Scene->GetCommentButton(0)));
        ASSERT_TRUE(box.IsEnabled());
        // 30 characters in front of the old 3 make 33, which is too long: 24 bytes are kept and a
        // two-byte mark is added, 26 in all.
        Commit(std::string(30, 'x'));
        Frame(ClickOn(m_Scene->GetCommentButton(0)));
        EXPECT_FALSE(box.IsEnabled());
        std::string cut(24, 'x');
        cut += "\x81\x63"; // built in place: GCC 12 warns falsely on the move inside a string addition
        EXPECT_EQ(ReadPrimary(1)->GetComment(), cut);

        Frame(ClickOn(m_Scene->GetCommentButton(0)));
        ASSERT_TRUE(box.IsEnabled());
        box.SetText("short");
        // Cancel keeps the text as it stands in the box and saves it; it does not restore the old
        // comment.
        Frame(Cancel());
        EXPECT_FALSE(box.IsEnabled());
        EXPECT_TRUE(Drop(*m_Scenes).empty()); // the cancel key ended the edit and did not leave
        EXPECT_EQ(ReadPrimary(1)->GetComment(), "short");
    });
}

TEST_F(DataSceneTest, APointerOverACommentHoldsTheMenuBarInTheNextFrame) {
    WriteSlot(1, "one");
    WithScene(true, [&] {
        MenuBarInput over = ClickOn(m_Scene->GetCommentButton(0));
        // Only the pointer's position counts here, so the click is taken out and the edit does not
        // start.
        over.ok = false;
        Frame(over);
        EXPECT_TRUE(m_Scene->IsOverComment());
        EXPECT_EQ(m_Scene->GetHoveredComment(), 0);
        EXPECT_FALSE(m_App->GetEditText().IsEnabled());
        // The bar is still held by the hover of the frame before, so this click is lost; the same
        // frame clears the hover and the next click gets through.
        Frame(ClickOn(m_Scene->GetMenuBar().GetButton(2)));
        EXPECT_FALSE(m_Scene->IsOverComment());
        EXPECT_TRUE(Drop(*m_Scenes).empty());
        Frame(ClickOn(m_Scene->GetMenuBar().GetButton(2)));
        const std::vector<Posted> posted = Drop(*m_Scenes);
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(std::get<1>(posted.front()), CSceneFactory::kCgViewScene);
    });
}

// The frame in which each slot first reaches the state, counted from the frame before the first update.
std::array<int, CDataScene::kSlotCount> Starts(CDataScene& scene, int state,
                                               const std::function<void()>& step, int frames) {
    std::array<int, CDataScene::kSlotCount> starts;
    starts.fill(-1);
    for (int n = 0; n < frames && scene.GetSlideDirection() != -1; ++n) {
        for (int k = 0; k < CDataScene::kSlotCount; ++k) {
            // Checked before the step, so a state that is already there at the call counts as 0,
            // as it does for slot 0 below.
            if (starts[k] < 0 && scene.GetSlideState(k) == state) {
                starts[k] = n;
            }
        }
        step();
    }
    return starts;
}

TEST_F(DataSceneTest, ThePageSlideMovesTheSlotsOutOneAfterAnotherLoadsThePageAndMovesThemIn) {
    WriteSlot(7, "seven");
    WithScene(true, [&] {
        Frame(ClickOn(m_Scene->GetPageButton(1)));
        ASSERT_EQ(m_Scene->GetSlideDirection(), 1);
        EXPECT_EQ(m_Scene->GetSlidePhase(), CDataScene::kOutPhase);
        EXPECT_EQ(m_Scene->GetTargetPage(), 1);
        EXPECT_FALSE(m_Scene->GetPageButton(0).IsPush());
        EXPECT_EQ(m_Scene->GetSlideState(0), CDataScene::kMovingOut);
        int loadedAt = -1;
        int n = 0;
        // Filled inside the step below, since Starts watches one state only. Both count finished
        // updates, so the two arrays can be compared with loadedAt.
        std::array<int, CDataScene::kSlotCount> in;
        in.fill(-1);
        const auto out = Starts(
            *m_Scene, CDataScene::kMovingOut,
            [&] {
                // The menu bar is held while the slide runs.
                Frame(ClickOn(m_Scene->GetMenuBar().GetButton(2)));
                ++n;
                // The page changes once, between the phases: every slot then stands 1280 * 0.625 =
                // 800 pixels off its place, and the first one starts moving in at the same update.
                if (loadedAt < 0 && m_Scene->GetPage() == 1) {
                    loadedAt = n;
                    EXPECT_EQ(m_Scene->GetSlidePhase(), CDataScene::kInPhase);
                    EXPECT_TRUE(m_Scene->IsUsed(0));
                    for (int k = 0; k < CDataScene::kSlotCount; ++k) {
                        EXPECT_EQ(m_Scene->GetSlideState(k),
                                  k == 0 ? CDataScene::kMovingIn : CDataScene::kOut);
                        EXPECT_EQ(m_Scene->GetSlideOffset(k), static_cast<int>(1280 * 0.625f)) << k;
                    }
                }
                for (int k = 0; k < CDataScene::kSlotCount; ++k) {
                    if (in[k] < 0 && m_Scene->GetSlideState(k) == CDataScene::kMovingIn) {
                        in[k] = n;
                    }
                }
            },
            200);
        // The first slot is set before the update that first steps it; each later one in the update that
        // steps its neighbour past 1, which steps it too: from then on every slot runs two steps behind the
        // one before.
        for (int k = 1; k < CDataScene::kSlotCount; ++k) {
            EXPECT_EQ(out[k] - out[k - 1], k == 1 ? 3 : 2) << k;
            EXPECT_EQ(in[k] - in[k - 1], k == 1 ? 3 : 2) << k;
        }
        // out[5] is 0 + 3 + 4 * 2 = 11, so the load may come at update 27 at the earliest: the
        // last slot must first have had time to move out.
        EXPECT_GT(loadedAt, out[5] + 15);
        EXPECT_EQ(m_Scene->GetSlideDirection(), -1);
        EXPECT_EQ(m_Scene->GetSlidePhase(), -1);
        EXPECT_EQ(m_Scene->GetPage(), 1);
        EXPECT_TRUE(m_Scene->GetPageButton(1).IsPush());
        for (int k = 0; k < CDataScene::kSlotCount; ++k) {
            EXPECT_EQ(m_Scene->GetSlideState(k), CDataScene::kIdle);
            EXPECT_EQ(m_Scene->GetSlideOffset(k), 0);
        }
        EXPECT_TRUE(Drop(*m_Scenes).empty());
    });
}

TEST_F(DataSceneTest, TheArrowsWrapAroundAndSlideFromTheSideTheyPoint) {
    struct Case {
        int from;
        int arrow;
        int to;
        int direction;
        int first;
    };
    // Direction 0 starts with slot 5 and direction 1 with slot 0. The first two cases wrap: 0 back
    // to 9 and 9 on to 0.
    for (const Case& c :
         {Case{0, 0, 9, 0, 5}, Case{9, 1, 0, 1, 0}, Case{4, 1, 5, 1, 0}, Case{4, 0, 3, 0, 5}}) {
        SCOPED_TRACE(c.from);
        m_App->GetConfigData().SetGlobalData(0, c.from * 6);
        WithScene(true, [&] {
            Frame(ClickOn(m_Scene->GetArrow(c.arrow)));
            EXPECT_EQ(m_Scene->GetSlideDirection(), c.direction);
            // The selected page and its button change with the click, while GetPage follows only
            // when the slots are out.
            EXPECT_EQ(m_Scene->GetSelectedPage(), c.to);
            EXPECT_EQ(m_Scene->GetSlideState(c.first), CDataScene::kMovingOut);
            EXPECT_TRUE(m_Scene->GetPageButton(c.to).IsPush());
            EXPECT_FALSE(m_Scene->GetPageButton(c.from).IsPush());
            for (int n = 0; n < 200 && m_Scene->GetSlideDirection() != -1; ++n) {
                Frame();
            }
            EXPECT_EQ(m_Scene->GetPage(), c.to);
        });
    }
}

TEST_F(DataSceneTest, TheCancelKeyLeavesWithTheTitleMarkerButNotWithTheQuestionOpen) {
    // Setting 40 is rewritten on leaving: 1 becomes 3, 2 becomes 4 and 0 stays.
    for (const auto& [marker, converted] : std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {2, 4}}) {
        WithScene(false, [&, marker = marker, converted = converted] {
            m_App->GetConfigData().SetConfigData(40, marker);
            Frame(Cancel());
            EXPECT_EQ(Drop(*m_Scenes),
                      (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(40), converted);
        });
    }
    WithScene(false, [&] {
        Frame(ClickOn(m_Scene->GetSlotButton(0)));
        ASSERT_NE(m_Scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosed);
        // The question holds the screen from the click on, so cancel presses during its opening
        // frames must not leave either.
        for (int n = 0; n < 5; ++n) {
            Frame(Cancel());
        }
        EXPECT_TRUE(Drop(*m_Scenes).empty());
    });
}

TEST_F(DataSceneTest, AUsedSlotShowsItsDigitsDateThumbnailMarkerAndCommentAndAnEmptyOneItsPlaceholders) {
    WriteSlot(7, "Wg");
    WriteSlot(9, "");
    // Index 6 is slot 7, so page 1 opens and only that slot carries the marker.
    m_App->GetConfigData().SetGlobalData(0, 6);
    WithScene(true, [&] {
        // Slot 7 at (0, 0): number 007, 2026/ 1/ 5, 9:07.
        for (const auto& [x, cell] : std::vector<std::pair<int, int>>{{130, 0}, {141, 0}, {152, 7}}) {
            EXPECT_TRUE(NearColour(DigitAt(x, 279), Digit(cell))) << x;
        }
        // The gaps in the run are the tens places at 364 and 397, which stay empty for month 1 and
        // day 5.
        const std::vector<std::pair<int, int>> firstLine = {{309, 2},  {320, 0}, {331, 2},  {342, 6},
                                                            {353, 10}, {375, 1}, {386, 10}, {408, 5}};
        for (const auto& [x, cell] : firstLine) {
            EXPECT_TRUE(NearColour(DigitAt(x, 170), Digit(cell))) << x;
        }
        for (const auto& [x, cell] :
             std::vector<std::pair<int, int>>{{386, 9}, {397, 11}, {408, 0}, {419, 7}}) {
            // Minutes keep their zero, 07, unlike the hour, whose tens place at 375 is empty.
            EXPECT_TRUE(NearColour(DigitAt(x, 194), Digit(cell))) << x;
        }
        // No tens digit for the month, day and hour.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{364, 170}, {397, 170}, {375, 194}}) {
            EXPECT_TRUE(NearColour(DigitAt(x, y), 0xFF000000u)) << x;
        }
        EXPECT_TRUE(NearColour(DrawnAt(103 + 8, 157 + 6), kThumbnail));
        EXPECT_TRUE(NearColour(DrawnAt(77 + 4, 130 + 4), kMarker));
        // The comment's text over the black screen.
        DrawnAt(0, 0);
        // The DrawnAt call above only draws the frame; its pixel is not used. The scan covers the
        // comment's place, from 95 * 0.625 = 59 across and 304 * 0.625 = 190 down, and asks only
        // for some lit pixels, since their shape depends on the font.
        int lit = 0;
        for (int x = 59; x < 80; ++x) {
            for (int y = 190; y < 206; ++y) {
                lit += (TargetPixelOfApp(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 10);
        // Slot 8 at (371, 0) is empty: placeholders and no thumbnail or marker.
        for (int x : {309, 320, 364, 375, 397}) {
            EXPECT_TRUE(NearColour(DigitAt(371 + x, 170), Digit(12))) << x;
        }
        EXPECT_TRUE(NearColour(DigitAt(371 + 152, 279), Digit(8)));
        EXPECT_FALSE(NearColour(DrawnAt(371 + 103 + 8, 157 + 6), kThumbnail));
        EXPECT_FALSE(NearColour(DrawnAt(371 + 77 + 4, 130 + 4), kMarker));
        // Slot 9 is used but not the last saved: no marker.
        EXPECT_TRUE(NearColour(DrawnAt(742 + 103 + 8, 157 + 6), kThumbnail));
        EXPECT_FALSE(NearColour(DrawnAt(742 + 77 + 4, 130 + 4), kMarker));
    });
}

TEST_F(DataSceneTest, TheThumbnailMovesUpAPixelInTheSmallestSizeClass) {
    WriteSlot(1, "");
    for (int widthClass : {0, 2}) {
        m_WidthClass = widthClass;
        WithScene(
            true,
            [&] {
                // At width 1280 the scale is 1, so a shift of one pixel can be seen. Row 156 is
                // just above the normal top edge at 157 and holds the thumbnail only in class 2.
                const uint32_t above = DrawnAt(103 + 8, 156, 1.0f);
                EXPECT_EQ(NearColour(above, kThumbnail), widthClass == 2) << widthClass;
                EXPECT_TRUE(NearColour(DrawnAt(103 + 8, 157 + 10, 1.0f), kThumbnail));
            },
            true, 1280);
    }
}

} // namespace
} // namespace CorvelTest
