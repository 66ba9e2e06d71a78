// The picture-layer manager with recording layers: what each placement creates and records, when layers
// appear and go, the draw order, and the placements that fail.
#include "engine/base/auxiliary/DebugPrint.h"
#include "tests/engine/gamelibrary/talk/TalkCgImageManagerFixture.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using GraphicsData = TalkCgImageManagerData::GraphicsData;

// One row of the placement table: the call, the layer number its record is found under, the
// creation line expected in the log, and checks for the fields that only this kind fills.
struct PlacementCase {
    const char* what;
    std::function<bool(CTalkCgImageManager&)> place;
    int32_t layer;
    const char* creation;
    std::function<void(const GraphicsData&)> check;
};

TEST_F(TalkCgImageManagerTest, EachPlacementCreatesItsKindAndWritesItsRecord) {
    // A creation line holds the kind's code, the name, six integers, a colour in hex, a decimal
    // number and a flag. A kind without a name leaves two spaces in a row. The text row passes its
    // colours as signed integers, so 0xFFFFFFFF reads -1 and 0xFF000000 reads -16777216, while the
    // colour row uses the hex field. The slash call takes no layer number, yet its record is found
    // under 100001.
    const PlacementCase cases[] = {
        {"image", [](auto& m) { return m.CreateCgImage(7, true, "bg01"); }, 7,
         "create 0 bg01 0,0,0,0,0,0 00000000 0 0", [](const GraphicsData&) {}},
        {"colour", [](auto& m) { return m.CreateCgColor(-3, true, 0x80FF0000u, 1280, 720); }, -3,
         "create 3  1280,720,0,0,0,0 80FF0000 0 0",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_Color, 0x80FF0000u);
             EXPECT_EQ(r.m_Size.x, 1280);
             EXPECT_EQ(r.m_Size.y, 720);
         }},
        {"text",
         [](auto& m) { return m.CreateCgText(20, true, "abc", 0xFFFFFFFF, 0xFF000000, 2, 1, 12, 24); }, 20,
         "create 14 abc -1,-16777216,2,1,12,24 00000000 0 0",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_Color, 0xFFFFFFFFu);
             EXPECT_EQ(r.m_TextParam1, 0xFF000000u);
             EXPECT_EQ(r.m_TextParam2, 2);
             EXPECT_EQ(r.m_TextParam3, 1);
             EXPECT_EQ(r.m_Size.x, 12);
             EXPECT_EQ(r.m_Size.y, 24);
         }},
        {"slash", [](auto& m) { return m.CreateCgZangeki(1, 2, 3); }, 100001,
         "create 12  1,2,3,0,0,0 00000000 0 0", [](const GraphicsData&) {}},
        {"animation", [](auto& m) { return m.CreateCgAnimeEx(4, true, "anm", 6, 3, true); }, 4,
         "create 1 anm 6,3,0,0,0,0 00000000 0 1", [](const GraphicsData&) {}},
        {"scroll", [](auto& m) { return m.CreateCgScrollY(4, true, "sky", 1.5f); }, 4,
         "create 7 sky 0,0,0,0,0,0 00000000 1.5 0", [](const GraphicsData&) {}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one manager, so the lines of the row before are thrown away first. The
        // last two rows both use layer 4, which also covers placing one kind over another.
        Take();
        ASSERT_TRUE(c.place(*m_Manager));
        EXPECT_THAT(Take(), ElementsAre(c.creation));
        const GraphicsData* record = m_Manager->FindGraphicsData(c.layer);
        // The record is read through this pointer below, so a missing one must end the test here.
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->m_Valid);
        EXPECT_EQ(record->m_LayerNo, c.layer);
        EXPECT_NE(m_Manager->GetCg(c.layer), nullptr);
        EXPECT_EQ(m_Manager->GetCg(c.layer)->GetType(), record->m_Type);
        c.check(*record);
    }
}

TEST_F(TalkCgImageManagerTest, DrawsFromTheLowestLayerUp) {
    // Placed in the order 5, base, 2, so that drawing in order of placement would fail. The colour
    // layer has no name and shows up as "draw " with nothing after it.
    ASSERT_TRUE(m_Manager->CreateCgImage(5, true, "top"));
    ASSERT_TRUE(m_Manager->CreateCgColor(CTalkCgImageManager::kBaseLayer, true, 0xFF000000u, 8, 8));
    ASSERT_TRUE(m_Manager->CreateCgImage(2, true, "middle"));
    EXPECT_THAT(Drawn(), ElementsAre("draw ", "draw middle", "draw top"));
    Take();
    m_Manager->DrawSmall();
    EXPECT_THAT(Take(), ElementsAre("small ", "small middle", "small top"));
}

TEST_F(TalkCgImageManagerTest, ReplacedLayerStaysUntilTheTransitionAndItsRecordGoesAtOnce) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "old"));
    ASSERT_TRUE(m_Manager->CreateCgImage(2, true, "other"));
    ASSERT_TRUE(m_Manager->CreateCgImage(1, false, "new"));
    // Records stand in order of placement, not of layer number: replacing layer 1 drops its first
    // record and adds the new one behind that of layer 2.
    EXPECT_THAT(RecordedLayers(), ElementsAre(2, 1));
    EXPECT_EQ(m_Manager->FindGraphicsData(1)->m_FileName, "new");
    // Until the transition, the record and GetCg's caller-side view of layer 1 speak of the new
    // picture while the screen still shows the old one.
    EXPECT_THAT(Drawn(), ElementsAre("draw old", "draw other"));

    // The cut destroys the old layer before the first draw, and the new one takes its place below
    // layer 2.
    EXPECT_THAT(Cut(), ElementsAre("~old", "draw new", "draw other"));
}

TEST_F(TalkCgImageManagerTest, PlacementForTheNextTransitionEndsARunningOneButEyeDoesNot) {
    // No Update runs in this test, so the transition cannot end by running out of frames; only a
    // placement can end it.
    ASSERT_TRUE(m_Manager->StartTransition(0, 100));
    ASSERT_TRUE(m_Manager->IsTransition());
    ASSERT_TRUE(m_Manager->CreateCgEye(3, "eye"));
    ASSERT_TRUE(m_Manager->CreateCgGlasses2(4, "glasses"));
    ASSERT_TRUE(m_Manager->CreateCgBoobAnime(5, "body"));
    // A placement that appears at once leaves the transition running. The same call with false,
    // two lines on, has to wait for a transition of its own and so ends this one.
    ASSERT_TRUE(m_Manager->CreateCgImage(6, true, "now"));
    EXPECT_TRUE(m_Manager->IsTransition());
    ASSERT_TRUE(m_Manager->CreateCgImage(6, false, "later"));
    EXPECT_FALSE(m_Manager->IsTransition());
}

TEST_F(TalkCgImageManagerTest, ScreenEffectsOffMakesEveryTransitionACut) {
    ASSERT_TRUE(m_Manager->StartTransition(0, 100));
    // With effects on, one update out of 100 frames leaves the transition running; this is the
    // comparison for what follows.
    m_Manager->Update();
    EXPECT_TRUE(m_Manager->IsTransition());
    // Setting 1 at 0 turns the effects off. The same request for 100 frames is then over after two
    // updates, and the fade is over within four.
    m_Config.SetConfigData(1, 0);
    ASSERT_TRUE(m_Manager->StartTransition(0, 100));
    m_Manager->Update();
    m_Manager->Update();
    EXPECT_FALSE(m_Manager->IsTransition());
    ASSERT_TRUE(m_Manager->StartFadeTransition(1, 5, 0, 0, 0));
    for (int frame = 0; frame < 4; ++frame) {
        m_Manager->Update();
    }
    EXPECT_FALSE(m_Manager->IsTransition());
}

TEST_F(TalkCgImageManagerTest, DeleteCgRemovesAtOnceOrAtTheNextTransition) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    ASSERT_TRUE(m_Manager->CreateCgImage(2, true, "b"));
    Take();
    // Both removals take the record away and make GetCg return null straight away. They differ on
    // screen: layer 1 is gone from the next draw, while layer 2 is still drawn until the cut.
    m_Manager->DeleteCg(1, true);
    m_Manager->DeleteCg(2, false);
    EXPECT_THAT(RecordedLayers(), IsEmpty());
    EXPECT_EQ(m_Manager->GetCg(1), nullptr);
    EXPECT_EQ(m_Manager->GetCg(2), nullptr);
    m_Manager->Draw();
    // "~a" is logged by the time Draw has run, ahead of the first drawn layer.
    EXPECT_THAT(Take(), ElementsAre("~a", "draw b"));
    EXPECT_THAT(Cut(), ElementsAre("~b"));
}

TEST_F(TalkCgImageManagerTest, DeleteCgAllLeavesLeavingLayersAndEmptiesTheMirror) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    ASSERT_TRUE(m_Manager->CreateCgImage(-2, true, "b"));
    // Layer 1 now holds two pictures: "a" on screen and "c" waiting for the transition. The
    // removal below has to mark both, though "c" was never drawn.
    ASSERT_TRUE(m_Manager->CreateCgImage(1, false, "c"));
    m_Manager->DeleteCgAll(false);
    EXPECT_THAT(RecordedLayers(), IsEmpty());
    EXPECT_THAT(Drawn(), ElementsAre("draw b", "draw a"));
    // Layers marked to go are no longer present, so a later removal at once does not reach them.
    m_Manager->DeleteCgAll(true);
    EXPECT_THAT(Drawn(), ElementsAre("draw b", "draw a"));
    // The three go in the same cut, and the order among them is not part of the rule.
    EXPECT_THAT(Cut(), UnorderedElementsAre("~a", "~b", "~c"));
}

TEST_F(TalkCgImageManagerTest, ClearAllRemovesEveryLayerAtOnce) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    // Leaves a layer that is waiting to appear, and the next line a running transition, so that
    // the clearing has to deal with both as well as with a layer on screen.
    ASSERT_TRUE(m_Manager->CreateCgImage(1, false, "b"));
    ASSERT_TRUE(m_Manager->StartTransition(0, 50));
    Take();
    m_Manager->ClearAll();
    EXPECT_FALSE(m_Manager->IsTransition());
    // The draw shows that nothing is left to draw: the log holds destructions and no "draw" line.
    m_Manager->Draw();
    EXPECT_THAT(Take(), UnorderedElementsAre("~a", "~b"));
}

TEST_F(TalkCgImageManagerTest, FailedCreationRemovedTheOldLayerAndWritesNoRecord) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    // The old layer is removed before the new one is tried, so a failure leaves the number empty
    // instead of bringing "a" back.
    EXPECT_FALSE(m_Manager->CreateCgImage(1, true, "bad"));
    EXPECT_EQ(m_Manager->GetCg(1), nullptr);
    EXPECT_THAT(RecordedLayers(), IsEmpty());
    m_Manager->Draw();
    // "~bad" stands before "~a": the failed layer is deleted first, while the removed one waits
    // for a later step.
    EXPECT_THAT(Take(), ElementsAre("create 0 a 0,0,0,0,0,0 00000000 0 0",
                                    "create 0 bad 0,0,0,0,0,0 00000000 0 0", "~bad", "~a"));
}

TEST_F(TalkCgImageManagerTest, KindWithoutARowFailsAsACreationDoesNamingTheKind) {
    // An empty row has no function to make a layer with. The placement must notice that before
    // using it, and end like a failed load: false, no layer and no record.
    m_Manager->GetKinds().Set(9, {});
    CorvelTest::LogCapture log;
    EXPECT_FALSE(m_Manager->CreateCgRain(1, true, 1, 2, 3));
    EXPECT_EQ(m_Manager->GetCg(1), nullptr);
    EXPECT_EQ(m_Manager->FindGraphicsData(1), nullptr);
    EXPECT_TRUE(log.Contains("画像レイヤーの種類9は作れません"));
}

TEST_F(TalkCgImageManagerTest, NumbersWhoseTaskIdsOverflowAreRefused) {
    CorvelTest::LogCapture log;
    // The first two numbers lie one step outside the range and the last two at the ends of the
    // integer type, where arithmetic on them would overflow. Looking up, finding the record and
    // deleting must cope with such numbers too, not only placing.
    for (int32_t layer :
         {CTalkCgImageManager::kMaxLayer + 1, CTalkCgImageManager::kMinLayer - 1, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(layer);
        EXPECT_FALSE(m_Manager->CreateCgImage(layer, true, "x"));
        EXPECT_EQ(m_Manager->GetCg(layer), nullptr);
        EXPECT_EQ(m_Manager->FindGraphicsData(layer), nullptr);
        m_Manager->DeleteCg(layer, true);
    }
    // 1073741824 is 2 to the power of 30, the first number above the highest layer, which is
    // therefore 1073741823.
    EXPECT_TRUE(log.Contains("画像レイヤー番号1073741824は範囲外です"));
    // Both limits belong to the range, and the draw order still holds between them.
    EXPECT_TRUE(m_Manager->CreateCgImage(CTalkCgImageManager::kMaxLayer, true, "max"));
    EXPECT_TRUE(m_Manager->CreateCgImage(CTalkCgImageManager::kMinLayer, true, "min"));
    EXPECT_THAT(Drawn(), ElementsAre("draw min", "draw max"));
}

TEST_F(TalkCgImageManagerTest, MoviePlacementRecordsTheMovieAsTheSettingAllows) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        m_Config.SetConfigData(19, setting);
        // A movie is refused while its layer is in use, as the next test shows, so the second
        // round has to free the number first. In the first round there is nothing to delete.
        m_Manager->DeleteCg(104, true);
        Take();
        ASSERT_TRUE(m_Manager->CreateCgMovie(104, true, "op.wmv.wmv", 9));
        EXPECT_THAT(Take(),
                    ElementsAre("create 13 op.wmv.wmv 9,0,0,0,0,0 00000000 0 " + std::to_string(setting)));
        // The setting, the movie's number and its full name are also written to the global data,
        // where the name keeps its ending whatever the setting is.
        EXPECT_EQ(m_Config.GetGlobalData(40), setting);
        EXPECT_EQ(m_Config.GetGlobalData(41), 9);
        EXPECT_EQ(m_Config.GetGlobalString(20), "op.wmv.wmv");
        const GraphicsData* record = m_Manager->FindGraphicsData(104);
        // With the setting at 0 the record loses one ".wmv" from its end. The doubled ending shows
        // that only one is cut: "op.wmv.wmv" becomes "op.wmv", not "op".
        EXPECT_EQ(record->m_FileName, setting == 1 ? "op.wmv.wmv" : "op.wmv");
        EXPECT_EQ(record->m_MovieParam, 9);
    }
}

TEST_F(TalkCgImageManagerTest, RefusedMovieIsDeletedAndTheMirrorKeepsTheLayerOnScreen) {
    m_Config.SetConfigData(19, 1);
    ASSERT_TRUE(m_Manager->CreateCgMovie(104, true, "a.wmv", 1));
    Take();
    CorvelTest::LogCapture log;
    // Unlike a picture, a movie does not replace what is on its layer. The new layer is created
    // and then deleted within the call, so "~b.wmv" is in the log without any draw.
    EXPECT_FALSE(m_Manager->CreateCgMovie(104, true, "b.wmv", 2));
    EXPECT_THAT(Take(), ElementsAre("create 13 b.wmv 2,0,0,0,0,0 00000000 0 1", "~b.wmv"));
    EXPECT_TRUE(log.Contains("画像レイヤー104は使用中です"));
    // The record and the global data are written only for a movie that was accepted, so they still
    // describe "a.wmv".
    EXPECT_EQ(m_Manager->FindGraphicsData(104)->m_FileName, "a.wmv");
    EXPECT_EQ(m_Manager->FindGraphicsData(104)->m_MovieParam, 1);
    EXPECT_EQ(m_Config.GetGlobalString(20), "a.wmv");
    // The refused layer's listener is gone with it: telling the listeners reaches only live objects.
    m_Config.NotifyUpdateConfig();
    EXPECT_THAT(Drawn(), ElementsAre("draw a.wmv"));
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
