// The setting slider on its pages: its rectangles, the drag and its limits, the steps of the track and the
// buttons, a binding that is none, and its digits read back.
#include "game/menus/ConfigDisplay.h"
#include "game/menus/ConfigMessage.h"
#include "tests/game/menus/ConfigFixture.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

// Works the sliders through pointer frames in window pixels and reads the result from the settings
// entries they are bound to, since a slider's value, knob and digits all follow its entry. The
// pushed flag starts an action and the held flag only continues it, so the order of the frames in
// a test matters. Notices are counted as differences from a number taken just before, because
// earlier frames may have added their own.
class ConfigSliderTest : public ConfigTestBase {
protected:
    // Slider i of the message page, shown.
    CConfigSlider& MessageSlider(int i) {
        // The message page is loaded only once it is shown and ignores input while it fades, so
        // the slider is handed out after the fade has ended.
        OpenPage(CConfigScene::kMessagePage);
        return m_Scene->GetMessagePage()->GetSlider(i);
    }
    static void ExpectRect(const RECT& r, int left, int top, int right, int bottom) {
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, top);
        EXPECT_EQ(r.right, right);
        EXPECT_EQ(r.bottom, bottom);
    }
};

TEST_F(ConfigSliderTest, KnobAndTrackRectanglesFollowTheValueAndTheLayout) {
    WithScene([&](CSceneTaskControl&) {
        CConfigSlider& display = m_Scene->GetDisplayPage()->GetSlider(); // value 6, 100 of 100
        ExpectRect(display.GetTrackRect(), Px(331), Px(458), Px(931), Px(478));
        // The track is 600 layout units long from 331, and the knob is 20 wide around its point.
        // The value 100 of 100 gives 931, so 921 to 941; 25 gives 331 + 150 = 481, so 471 to 491.
        ExpectRect(display.GetKnobRect(), Px(921), Px(461), Px(941), Px(481));
        Config().SetConfigData(6, 25);
        ExpectRect(display.GetKnobRect(), Px(471), Px(461), Px(491), Px(481));
        // Value 9 runs to 200: 100 sits in the middle.
        CConfigSlider& lines = MessageSlider(2);
        ExpectRect(lines.GetKnobRect(), Px(621), Px(395), Px(641), Px(415));
    });
}

TEST_F(ConfigSliderTest, TheKnobDraggedFollowsThePointerWithinItsRangeAndAppliesEveryFrame) {
    struct Case {
        int slider;
        int entry;
        int max;
        int at300;
    };
    // At x 300: (300 - 331 x 0.625) / (600 x 0.625 / max).
    for (const Case& c : {Case{0, 4, 100, 24}, Case{2, 9, 200, 49}}) {
        WithScene([&](CSceneTaskControl&) {
            CConfigSlider& slider = MessageSlider(c.slider);
            const RECT knob = slider.GetKnobRect();
            const int y = (knob.top + knob.bottom) / 2;
            PointAt((knob.left + knob.right) / 2, y, true, true);
            EXPECT_TRUE(slider.IsDragging());
            // Counted after the press, so that only the four dragged frames are in the difference;
            // the last of them changes nothing and is still applied.
            const int before = m_Listener.calls;
            PointAt(300, y + 40, false, true); // off the track's height too
            EXPECT_EQ(Config().GetConfigData(c.entry), c.at300);
            // Pixel 10 would give about -52 and pixel 790 about 155 on the slider to 100, so both
            // results come from the limits.
            PointAt(10, y, false, true);
            EXPECT_EQ(Config().GetConfigData(c.entry), 0);
            PointAt(790, y, false, true);
            EXPECT_EQ(Config().GetConfigData(c.entry), c.max);
            PointAt(790, y, false, true); // unchanged, applied again
            EXPECT_EQ(m_Listener.calls - before, 4);
            EXPECT_TRUE(slider.IsChanged());
            PointAt(300, y, false, false); // let go
            EXPECT_FALSE(slider.IsDragging());
            // Holding without a new push does not take the knob up again, so the value stays at
            // the maximum although the pointer is at 300.
            PointAt(300, y, false, true);
            EXPECT_EQ(Config().GetConfigData(c.entry), c.max);
        });
    }
}

TEST_F(ConfigSliderTest, APressOnTheTrackStepsByTenTowardsItOnceWhileHeld) {
    WithScene([&](CSceneTaskControl&) {
        CConfigSlider& slider = MessageSlider(0); // value 4 at 50
        const RECT track = slider.GetTrackRect();
        const int y = (track.top + track.bottom) / 2;
        const int before = m_Listener.calls;
        PointAt(track.left + 2, y, true, true);
        EXPECT_EQ(Config().GetConfigData(4), 40);
        EXPECT_FALSE(slider.IsDragging());
        // The press has already made its step; frames that only hold the button must not repeat
        // it.
        PointAt(track.left + 2, y, false, true);
        PointAt(track.left + 2, y, false, true);
        EXPECT_EQ(Config().GetConfigData(4), 40);
        EXPECT_EQ(m_Listener.calls - before, 1);
        PointAt(track.right - 2, y, true, true);
        EXPECT_EQ(Config().GetConfigData(4), 50);
        Config().SetConfigData(4, 95);
        PointAt(track.left + 2, y, false, false);
        // At 95 the knob ends at 911 of the track's 931 layout units, so this press still lands on
        // the track. 95 + 10 is cut to 100.
        PointAt(track.right - 2, y, true, true);
        EXPECT_EQ(Config().GetConfigData(4), 100);
    });
}

// A step at either end changes nothing but still counts as a click: it tells the listeners once,
// and at the upper end the sound is checked too.
TEST_F(ConfigSliderTest, TheStepButtonsMoveByOneAndClickAndApplyAlsoAtTheEnds) {
    WithScene([&](CSceneTaskControl&) {
        CConfigSlider& slider = MessageSlider(1); // value 5
        Config().SetConfigData(5, 100);
        StopSounds();
        int before = m_Listener.calls;
        Click(slider.GetPlus());
        EXPECT_EQ(Config().GetConfigData(5), 100);
        EXPECT_TRUE(Played(0));
        EXPECT_EQ(m_Listener.calls - before, 1);
        Frames(10); // the button springs back
        Click(slider.GetMinus());
        EXPECT_EQ(Config().GetConfigData(5), 99);
        Config().SetConfigData(5, 0);
        Frames(10);
        before = m_Listener.calls;
        Click(slider.GetMinus());
        EXPECT_EQ(Config().GetConfigData(5), 0);
        EXPECT_EQ(m_Listener.calls - before, 1);
    });
}

TEST_F(ConfigSliderTest, ABindingThatIsNoneReadsMinusOneChangesNothingAndDrawsNoDigits) {
    WithScene([&](CSceneTaskControl&) {
        // This slider belongs to no page, so the test has to load, draw and release it itself.
        CConfigSlider slider;
        slider.Load(m_App.get(), 10, {0, 0, 100, 0, {}, 0, 100, 20, 20, 20, 40, 20, 60, 20});
        EXPECT_EQ(slider.GetValue(), -1);
        // 70 leaves room for a step of ten, so a change by IncrementBy10 would show here as 80.
        Config().SetConfigData(6, 70);
        slider.SetValue(5);
        slider.IncrementBy10();
        // Looking for 5 works only as long as none of these entries already stands at 5.
        for (int entry : {4, 5, 6, 9, 20, 21, 22, 23, 24, 25}) {
            EXPECT_NE(Config().GetConfigData(entry), 5) << entry;
        }
        EXPECT_EQ(Config().GetConfigData(6), 70);
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        slider.Draw(0xFFFFFFFFu);
        device->EndScene();
        // These are the three digit places given to Load, sampled a little inside; black is the
        // colour the target was cleared to.
        for (int x : {20, 40, 60}) {
            EXPECT_TRUE(NearColour(TargetPixelOfApp(Px(x + 4.0f), Px(24)), 0xFF000000u)) << x;
        }
        slider.Release();
    });
}

TEST_F(ConfigSliderTest, DigitsShowTheValueWithoutLeadingZerosButBindingThreeAlwaysThree) {
    WithScene([&](CSceneTaskControl&) {
        // Called only to open the message page; the slider it returns is not needed.
        MessageSlider(0);
        Config().SetConfigData(4, 5);
        Config().SetConfigData(9, 50);
        // Slider 0: an empty hundreds and tens place, then 5.
        EXPECT_TRUE(NearColour(DrawnPixel(Px(900), Px(170)), 0xFF000000u));
        EXPECT_TRUE(NearColour(DrawnPixel(Px(911), Px(170)), 0xFF000000u));
        EXPECT_TRUE(NearColour(DrawnPixel(Px(922), Px(170)), DigitColour(5)));
        // Slider 2: 0, 5, 0 with its hundreds place at 890.
        EXPECT_TRUE(NearColour(DrawnPixel(Px(894), Px(360)), DigitColour(0)));
        EXPECT_TRUE(NearColour(DrawnPixel(Px(911), Px(360)), DigitColour(5)));
        EXPECT_TRUE(NearColour(DrawnPixel(Px(922), Px(360)), DigitColour(0)));
        Config().SetConfigData(9, 200);
        EXPECT_TRUE(NearColour(DrawnPixel(Px(894), Px(360)), DigitColour(2)));
    });
}

} // namespace
} // namespace CorvelTest
