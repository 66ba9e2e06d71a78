// The motion texture's state machine against its transition table, the kind that shows and hides at once,
// and the image taken from a texture or from a cell of a divided one, also across a device reset.
#include "engine/gamebase/MotionTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamebase/CoordinateTexels.h"
#include "tests/engine/gamebase/RecordingTexture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::D3DTest;
using Base::Graphics::Graphics3D::kPoolManaged;
using Platform::Gpu::Matrix;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace G3D = Base::Graphics::Graphics3D;

// Writes down every hook and per-state operation; the motions end when the test says.
class CRecordingMotion : public CMotionTextureBase {
public:
    void OnBeginShow() override { m_Log.push_back("OnBeginShow"); }
    void OnEndShow() override { m_Log.push_back("OnEndShow"); }
    void OnBeginHide() override { m_Log.push_back("OnBeginHide"); }
    void OnEndHide() override { m_Log.push_back("OnEndHide"); }
    void OnShowNow() override { m_Log.push_back("OnShowNow"); }
    void OnHideNow() override { m_Log.push_back("OnHideNow"); }
    // The return value tells the state machine whether the motion is over. True makes Update go on
    // to OnEndShow and OnShowNow; false leaves the motion in Showing.
    bool UpdateShowing() override {
        m_Log.push_back("UpdateShowing");
        return m_Ends;
    }
    void DrawShowing(const Matrix* matrix) override { _Drawn("DrawShowing", matrix); }
    bool UpdateHiding() override {
        m_Log.push_back("UpdateHiding");
        return m_Ends;
    }
    void DrawHiding(const Matrix* matrix) override { _Drawn("DrawHiding", matrix); }
    void UpdateShown() override { m_Log.push_back("UpdateShown"); }
    void DrawShown(const Matrix* matrix) override { _Drawn("DrawShown", matrix); }
    void UpdateHidden() override { m_Log.push_back("UpdateHidden"); }
    void DrawHidden(const Matrix* matrix) override { _Drawn("DrawHidden", matrix); }

    // Empties the log as it returns it, so each check sees just the calls made since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(m_Log, {}); }

    std::vector<std::string> m_Log;
    // Shared by UpdateShowing and UpdateHiding; the updates of the two resting states return
    // nothing and ignore it.
    bool m_Ends = true;
    Matrix m_LastMatrix;

private:
    // Keeps a copy of the matrix, so a test can look at it after the draw has returned. The
    // pointer is dereferenced unchecked: the base has to pass a matrix even when Draw was called
    // without one.
    void _Drawn(const char* name, const Matrix* matrix) {
        m_Log.push_back(name);
        m_LastMatrix = *matrix;
    }
};

// Visibility is asked first, because Showing, Shown and Hiding all count as visible. Shown has no
// query of its own here and is what remains when neither motion is running.
std::string StateOf(CMotionTextureBase& motion) {
    if (!motion.IsVisible()) {
        return "Hidden";
    }
    if (motion.IsShowing()) {
        return "Showing";
    }
    return motion.IsHiding() ? "Hiding" : "Shown";
}

// Brings a new object into the state without leaving anything in its log.
void Reach(CRecordingMotion& motion, const std::string& state) {
    // Hidden needs no branch, as a new object starts there. Hiding is reached through Shown, since
    // Hide does nothing to a hidden object.
    if (state == "Showing") {
        motion.Show();
    } else if (state == "Shown") {
        motion.ShowNow();
    } else if (state == "Hiding") {
        motion.ShowNow();
        motion.Hide();
    }
    // Drops the hooks of the preparation, which would otherwise appear in front of those of the
    // tested event.
    motion.Take();
}

// Each row gets a fresh object, is brought to its starting state, receives one event, and is
// compared by the hooks that ran and the state it ended in.
TEST(MotionTextureStateTest, EveryEventInEveryStateRunsTheHooksOfTheTable) {
    struct Case {
        const char* from;
        const char* event;
        std::vector<std::string> hooks;
        const char* to;
    };
    // All four states against six events, 24 rows. Turning round in mid-motion runs just the begin
    // hook of the other direction: Hide while Showing gives OnBeginHide without OnEndShow. Cutting
    // a motion short with ShowNow or HideNow does run its end hook, followed by the hook of the
    // resting state. An empty list means that the event is ignored.
    const Case cases[] = {
        {"Hidden", "Show", {"OnBeginShow"}, "Showing"},
        {"Hidden", "Hide", {}, "Hidden"},
        {"Hidden", "ShowNow", {"OnShowNow"}, "Shown"},
        {"Hidden", "HideNow", {}, "Hidden"},
        {"Hidden", "Update", {"UpdateHidden"}, "Hidden"},
        {"Hidden", "Update, not ended", {"UpdateHidden"}, "Hidden"},
        {"Showing", "Show", {}, "Showing"},
        {"Showing", "Hide", {"OnBeginHide"}, "Hiding"},
        {"Showing", "ShowNow", {"OnEndShow", "OnShowNow"}, "Shown"},
        {"Showing", "HideNow", {"OnEndShow", "OnHideNow"}, "Hidden"},
        {"Showing", "Update", {"UpdateShowing", "OnEndShow", "OnShowNow"}, "Shown"},
        {"Showing", "Update, not ended", {"UpdateShowing"}, "Showing"},
        {"Shown", "Show", {}, "Shown"},
        {"Shown", "Hide", {"OnBeginHide"}, "Hiding"},
        {"Shown", "ShowNow", {}, "Shown"},
        {"Shown", "HideNow", {"OnHideNow"}, "Hidden"},
        {"Shown", "Update", {"UpdateShown"}, "Shown"},
        {"Shown", "Update, not ended", {"UpdateShown"}, "Shown"},
        {"Hiding", "Show", {"OnBeginShow"}, "Showing"},
        {"Hiding", "Hide", {}, "Hiding"},
        {"Hiding", "ShowNow", {"OnEndHide", "OnShowNow"}, "Shown"},
        {"Hiding", "HideNow", {"OnEndHide", "OnHideNow"}, "Hidden"},
        {"Hiding", "Update", {"UpdateHiding", "OnEndHide", "OnHideNow"}, "Hidden"},
        {"Hiding", "Update, not ended", {"UpdateHiding"}, "Hiding"},
    };
    for (const Case& c : cases) {
        CRecordingMotion motion;
        Reach(motion, c.from);
        // Guards the setup: if Reach missed the state, the row would be testing something else.
        ASSERT_EQ(StateOf(motion), c.from);
        const std::string event = c.event;
        // False for one event name only. Both update names fall through to the last branch below
        // and differ in nothing but this flag.
        motion.m_Ends = event != "Update, not ended";
        if (event == "Show") {
            motion.Show();
        } else if (event == "Hide") {
            motion.Hide();
        } else if (event == "ShowNow") {
            motion.ShowNow();
        } else if (event == "HideNow") {
            motion.HideNow();
        } else {
            motion.Update();
        }
        // The order counts as well as the content: the end hook has to come before OnShowNow or
        // OnHideNow.
        EXPECT_THAT(motion.Take(), ElementsAreArray(c.hooks)) << c.from << " " << c.event;
        EXPECT_EQ(StateOf(motion), c.to) << c.from << " " << c.event;
        // Moving means exactly Showing or Hiding, so a resting state must report false.
        EXPECT_EQ(motion.IsMoving(), StateOf(motion) == "Showing" || StateOf(motion) == "Hiding");
    }
}

TEST(MotionTextureStateTest, DrawGoesToTheStatesDrawWithTheMatrixOrTheIdentity) {
    // Scales x by 2 and y by 3 and moves by 5 and 6, so it cannot be mistaken for the identity.
    const Matrix scale(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1);
    Matrix identity;
    G3D::MatrixIdentity(&identity);
    for (const char* state : {"Hidden", "Showing", "Shown", "Hiding"}) {
        CRecordingMotion motion;
        Reach(motion, state);
        motion.DrawWithMatrix(&scale);
        // Exactly one call is allowed, the one named after the state. Hidden has its own draw too
        // and is not skipped by the base.
        EXPECT_THAT(motion.Take(), ElementsAre(std::string("Draw") + state));
        // The y scale of the matrix passed in; the identity would give 1.
        EXPECT_EQ(motion.m_LastMatrix.m[1][1], 3.0f);
        motion.Draw();
        motion.Take();
        // Compared byte by byte, so even a negative zero in place of a zero would fail.
        EXPECT_EQ(std::memcmp(&motion.m_LastMatrix, &identity, sizeof(Matrix)), 0) << state;
    }
}

// Alpha is held within 0 to 255, so 300 becomes 255 and -5 becomes 0. Position, motion time and
// user parameters are stored as given, negative values included.
TEST(MotionTextureStateTest, ANewObjectKeepsItsDefaultsAndClampsTheAlpha) {
    CNullMotionTexture motion;
    EXPECT_FALSE(motion.IsVisible());
    EXPECT_FALSE(motion.IsMoving());
    EXPECT_EQ(motion.GetTexture(), nullptr);
    EXPECT_EQ(motion.GetAlpha(), 255);
    EXPECT_EQ(motion.GetUserId(), -1);
    EXPECT_EQ(motion.GetMotionTime(), 0);
    CMotionTextureBase::RECT rect{1, 2, 3, 4};
    EXPECT_EQ(motion.GetSrcRect(&rect).right, 0);
    std::pair<int32_t, int32_t> param{7, 7};
    EXPECT_EQ(motion.GetUserParam(&param), std::make_pair(0, 0));
    motion.Draw(); // no texture: nothing to draw with

    motion.SetAlpha(300);
    EXPECT_EQ(motion.GetAlpha(), 255);
    motion.SetAlpha(-5);
    EXPECT_EQ(motion.GetAlpha(), 0);
    motion.SetPos(-3, 9);
    CMotionTextureBase::POINT pos;
    EXPECT_EQ(motion.GetPos(&pos).y, 9);
    EXPECT_EQ(pos.x, -3);
    motion.SetMotionTime(-5);
    EXPECT_EQ(motion.GetMotionTime(), -5);
    motion.SetUserParam(4, -6);
    motion.SetUserId(12);
    EXPECT_EQ(motion.GetUserParam(&param), std::make_pair(4, -6));
    EXPECT_EQ(param, std::make_pair(4, -6));
    EXPECT_EQ(motion.GetUserId(), 12);
}

class MotionTextureImageTest : public D3DTest {
protected:
    // The fixture's own setup and Open come before the sheet is loaded. A sheet that fails to load
    // is a fatal failure, and then the test body does not run.
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        // 4 x 2 cells of 10 x 5.
        ASSERT_TRUE(
            m_Sheet.LoadFile(WriteBmp("sheet", 40, 10, Coordinates(40, 10)), 21, kPoolManaged, false));
    }
    // Reads whatever image the motion holds at the moment, be it the caller's texture or a copied
    // cell. The result is compared with Texel(x, y) of the sheet, which tells which part of the
    // sheet was copied.
    static uint32_t ImageTexel(CMotionTextureBase& motion, int x, int y) {
        return G3D::GetTexturePixel(x, y, motion.GetTexture());
    }
    // The return type is a value, so the local rectangle is copied out.
    static CMotionTextureBase::RECT SrcRect(CMotionTextureBase& motion) {
        CMotionTextureBase::RECT rect;
        return motion.GetSrcRect(&rect);
    }

    // Lives in the fixture and so outlasts the motions, which are locals of the test bodies and
    // keep a pointer to it.
    CRecordingTexture m_Sheet;
};

// Follows one full cycle: hidden draws nothing, showing and shown draw the same image, hiding and
// hidden again draw nothing. One Update is enough to end either motion.
TEST_F(MotionTextureImageTest, TheNullKindDrawsTheShownImageWhileShowingAndNothingWhileHiding) {
    CNullMotionTexture motion;
    motion.SetTexture(&m_Sheet);
    motion.SetPos(3, 4);
    motion.SetAlpha(100);
    const Matrix scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    motion.DrawWithMatrix(&scale);
    EXPECT_TRUE(m_Sheet.m_Calls.empty());

    motion.Show();
    EXPECT_TRUE(motion.IsShowing());
    motion.DrawWithMatrix(&scale);
    motion.Update();
    EXPECT_FALSE(motion.IsMoving());
    motion.DrawWithMatrix(&scale);
    // One call from the draw while Showing and one from the draw after Update. The same checks run
    // on both, as the null kind shows the finished image right from the start.
    ASSERT_EQ(m_Sheet.m_Calls.size(), 2u);
    for (const auto& call : m_Sheet.m_Calls) {
        EXPECT_STREQ(call.form, "matrix stretch");
        // scale, then the position
        EXPECT_EQ(call.matrix.m[0][0], 2.0f);
        // Still 3 and 4: the position is added after the scale. In the other order it would be
        // scaled as well and give 6 and 8.
        EXPECT_EQ(call.matrix.m[3][0], 3.0f);
        EXPECT_EQ(call.matrix.m[3][1], 4.0f);
        // The target keeps the size of the image, 40 by 10; the factor 2 is found in the matrix
        // only.
        EXPECT_EQ(call.dst.right, 40.0f);
        EXPECT_EQ(call.dst.bottom, 10.0f);
        EXPECT_EQ(call.src.right, 40.0f);
        // Alpha 100 is 0x64 in the top byte, over white.
        EXPECT_EQ(call.color, 0x64FFFFFFu);
    }

    // Cleared so that the last check covers the hiding half alone.
    m_Sheet.m_Calls.clear();
    motion.Hide();
    EXPECT_TRUE(motion.IsHiding());
    motion.Draw();
    motion.Update();
    EXPECT_FALSE(motion.IsVisible());
    motion.Draw();
    EXPECT_TRUE(m_Sheet.m_Calls.empty());
}

TEST_F(MotionTextureImageTest, TheShownImageIsTheSourceRectangleStretchedFromTheOrigin) {
    CNullMotionTexture motion;
    motion.SetTexture(&m_Sheet);
    // Set after the texture, because SetTexture puts the rectangle back to the whole image. The
    // target then measures 25 - 5 = 20 by 7 - 2 = 5 and starts at 0, 0 wherever the source lies.
    motion.SetSrcRect({5, 2, 25, 7});
    motion.ShowNow();
    motion.Draw();
    ASSERT_EQ(m_Sheet.m_Calls.size(), 1u);
    const auto& call = m_Sheet.m_Calls[0];
    EXPECT_EQ(call.dst.left, 0.0f);
    EXPECT_EQ(call.dst.right, 20.0f);
    EXPECT_EQ(call.dst.bottom, 5.0f);
    EXPECT_EQ(call.src.left, 5.0f);
    EXPECT_EQ(call.src.top, 2.0f);
    EXPECT_EQ(call.src.right, 25.0f);
    EXPECT_EQ(call.src.bottom, 7.0f);
    EXPECT_EQ(call.color, 0xFFFFFFFFu);
}

// Starts in mid-motion so that hiding at once also has to run the end hook. With null the texture
// is dropped, but no hook runs and the object stays Shown without an image.
TEST_F(MotionTextureImageTest, SetTextureCoversTheImageAndHidesAtOnceButNullKeepsTheState) {
    CRecordingMotion motion;
    motion.Show();
    motion.Take();
    motion.SetTexture(&m_Sheet);
    EXPECT_THAT(motion.Take(), ElementsAre("OnEndShow", "OnHideNow"));
    EXPECT_EQ(StateOf(motion), "Hidden");
    EXPECT_EQ(motion.GetTexture(), &m_Sheet);
    EXPECT_EQ(SrcRect(motion).right, 40);
    EXPECT_EQ(SrcRect(motion).bottom, 10);

    motion.ShowNow();
    motion.Take();
    motion.SetTexture(nullptr);
    EXPECT_TRUE(motion.Take().empty());
    EXPECT_EQ(StateOf(motion), "Shown");
    EXPECT_EQ(motion.GetTexture(), nullptr);
}

TEST_F(MotionTextureImageTest, SetDivideTextureCopiesTheClampedCellIntoAnImageOfItsOwn) {
    struct Case {
        int cols, rows, col, row;
        int width, height; // of the cell
        int left, top;     // of the cell copied
    };
    // Column and row are clamped into the grid: column 7 of 4 becomes 3 and starts at 30, while
    // column -2 becomes 0 and row 5 of 2 becomes 1. Cell sizes are whole-number divisions, so 40 /
    // 3 gives 13, column 2 starts at 26, and the sheet's last pixel column belongs to no cell.
    const Case cases[] = {
        {4, 2, 1, 1, 10, 5, 10, 5},  {4, 2, 7, 0, 10, 5, 30, 0}, {4, 2, -2, 5, 10, 5, 0, 5},
        {0, -1, 3, 3, 40, 10, 0, 0}, // a grid below one column or row counts as one
        {3, 1, 2, 0, 13, 10, 26, 0},
    };
    for (const Case& c : cases) {
        CNullMotionTexture motion;
        motion.SetDivideTexture(&m_Sheet, c.cols, c.rows, c.col, c.row);
        ASSERT_NE(motion.GetTexture(), nullptr);
        // The cell is a copy in a separate texture; the sheet itself must not be handed out.
        EXPECT_NE(motion.GetTexture(), &m_Sheet);
        int width = 0, height = 0;
        motion.GetTexture()->GetSize(&width, &height);
        EXPECT_EQ(width, c.width) << c.cols << "x" << c.rows;
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(SrcRect(motion).right, c.width);
        EXPECT_EQ(SrcRect(motion).bottom, c.height);
        EXPECT_EQ(ImageTexel(motion, 0, 0), Texel(c.left, c.top)) << c.col << "," << c.row;
        // The opposite corner catches a copy that starts right but has the wrong extent. In the
        // first case pixel 9, 4 of the image must be texel 19, 9 of the sheet.
        EXPECT_EQ(ImageTexel(motion, c.width - 1, c.height - 1),
                  Texel(c.left + c.width - 1, c.top + c.height - 1));
    }
}

// An image whose creation fails still exists as an object and still has its entry in the restore
// registry. Both ways of giving it up, ReleaseTexture and the destructor, have to remove that
// entry, or the registry would keep a pointer to a dead object.
TEST_F(MotionTextureImageTest, AnOwnImageThatFailedToCreateIsUnregisteredWhenReleasedOrDestroyed) {
    auto* registry = G3D::CRestore3DResourceManager::GetInstance();
    auto released = std::make_unique<CNullMotionTexture>();
    auto destroyed = std::make_unique<CNullMotionTexture>();
    // Stays in force for both SetDivideTexture calls and is cleared right after them.
    Platform::Gpu::InjectFailure(Platform::Gpu::Call::CreateTexture, Platform::Gpu::Result::OutOfVideoMemory);
    released->SetDivideTexture(&m_Sheet, 4, 2, 0, 0);
    destroyed->SetDivideTexture(&m_Sheet, 4, 2, 0, 0);
    Platform::Gpu::ClearInjectedFailures();
    // The addresses are noted now because the motions give them up below. Later they serve only to
    // look up entries and are not dereferenced here.
    G3D::ITexture* images[] = {released->GetTexture(), destroyed->GetTexture()};
    for (G3D::ITexture* image : images) {
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->IsCreated());
        EXPECT_EQ(registry->CountEntries(image), 1);
    }
    released->ReleaseTexture();
    destroyed.reset();
    EXPECT_EQ(registry->CountEntries(images[0]), 0);
    EXPECT_EQ(registry->CountEntries(images[1]), 0);
}

TEST_F(MotionTextureImageTest, ANullSourceLeavesNoImageAndTheStateAsItWas) {
    CRecordingMotion motion;
    // A real image first, so that the null source has something to drop.
    motion.SetDivideTexture(&m_Sheet, 4, 2, 0, 0);
    motion.ShowNow();
    motion.Take();
    motion.SetDivideTexture(nullptr, 4, 2, 0, 0);
    EXPECT_EQ(motion.GetTexture(), nullptr);
    EXPECT_EQ(StateOf(motion), "Shown");
    EXPECT_TRUE(motion.Take().empty());
    // Refresh must not bring back the earlier cell: the null call also has to forget the old
    // source.
    motion.Refresh();
    EXPECT_EQ(motion.GetTexture(), nullptr);
}

// One motion owns a copied cell and the other uses the caller's sheet. Both go through the same
// reset, and Refresh must restore the picture without touching rectangle, position or state.
TEST_F(MotionTextureImageTest, RefreshAfterADeviceResetCopiesTheCellAgainAndKeepsTheRest) {
    CNullMotionTexture divided, given;
    // Column 2, row 1 starts at 2 * 10 = 20, 1 * 5 = 5 on the sheet.
    divided.SetDivideTexture(&m_Sheet, 4, 2, 2, 1);
    given.SetTexture(&m_Sheet);
    // These come after the texture calls, since setting a texture hides the motion and resets the
    // rectangle.
    for (CNullMotionTexture* motion : {&divided, &given}) {
        motion->SetSrcRect({1, 1, 6, 4});
        motion->SetPos(7, 8);
        motion->Show();
    }

    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    // The own image came back blank; the loaded sheet reloaded itself.
    EXPECT_NE(ImageTexel(divided, 0, 0), Texel(20, 5));
    // Called after the device is back and the sheet has its pixels again, because the cell is
    // copied from the sheet once more.
    divided.Refresh();
    given.Refresh();

    EXPECT_EQ(ImageTexel(divided, 0, 0), Texel(20, 5));
    EXPECT_EQ(ImageTexel(divided, 9, 4), Texel(29, 9));
    EXPECT_EQ(given.GetTexture(), &m_Sheet);
    EXPECT_EQ(ImageTexel(given, 39, 9), Texel(39, 9));
    for (CNullMotionTexture* motion : {&divided, &given}) {
        // Unlike SetTexture, Refresh leaves a running motion running.
        EXPECT_TRUE(motion->IsShowing());
        EXPECT_EQ(SrcRect(*motion).left, 1);
        EXPECT_EQ(SrcRect(*motion).bottom, 4);
        CMotionTextureBase::POINT pos;
        EXPECT_EQ(motion->GetPos(&pos).x, 7);
    }

    // Drawn on the device: the cell's texels at the position.
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(0xFF000000);
    divided.ShowNow();
    divided.Draw();
    Device()->EndScene();
    // The source rectangle starts at 1, 1 inside the cell, so the first pixel drawn is sheet texel
    // 20 + 1, 5 + 1.
    EXPECT_EQ(TargetPixel(7, 8), Texel(21, 6));
    // The last pixel of the 5 by 3 area: 4 to the right and 2 down from the first, hence texel 25,
    // 8.
    EXPECT_EQ(TargetPixel(11, 10), Texel(25, 8));
    // Just past the right edge, 7 + 5 = 12, where the clear colour must remain.
    EXPECT_EQ(TargetPixel(12, 8), 0xFF000000u);
}

// Tries both ways of letting go: an explicit ReleaseTexture, then the destructor at the end of the
// inner block with the sheet set again.
TEST_F(MotionTextureImageTest, ReleaseAndDestructionNeverReleaseTheCallersTexture) {
    {
        CNullMotionTexture motion;
        motion.SetTexture(&m_Sheet);
        motion.ReleaseTexture();
        EXPECT_EQ(motion.GetTexture(), nullptr);
        motion.SetTexture(&m_Sheet);
    }
    EXPECT_TRUE(m_Sheet.IsCreated());
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
