// The message page: its three sliders on their settings, each change told to the settings' listeners at once.
#include "game/menus/ConfigMessage.h"
#include "tests/game/menus/ConfigFixture.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

class ConfigMessageTest : public ConfigTestBase {};

TEST_F(ConfigMessageTest, EachSliderChangesItsValueAndTheListenersHearAtOnce) {
    WithScene([&](CSceneTaskControl&) {
        OpenPage(CConfigScene::kMessagePage);
        CConfigMessage& page = *m_Scene->GetMessagePage();
        const int entries[3] = {4, 5, 9};
        for (int i = 0; i < 3; ++i) {
            const int32_t value = Config().GetConfigData(entries[i]);
            const int before = m_Listener.calls;
            Click(page.GetSlider(i).GetPlus());
            EXPECT_EQ(Config().GetConfigData(entries[i]), value + 1) << i;
            EXPECT_EQ(m_Listener.calls - before, 1) << i;
        }
    });
}

} // namespace
} // namespace CorvelTest
