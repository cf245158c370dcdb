// Class-wide game values go back to their start values when an engine is
// constructed, as on a fresh start of the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"

namespace garden::testing {
namespace {

enum class Season { Spring, Summer };

struct Values {
    static Ref<GameObject> handle;
    static int number;
    static float seconds;
    static bool flag;
    static Season season;
    static std::string text;
    static std::vector<int> list;
};

GARDEN_GAME_VALUE(Values::handle);
GARDEN_GAME_VALUE(Values::number, 7);
GARDEN_GAME_VALUE(Values::seconds, 2.5f);
GARDEN_GAME_VALUE(Values::flag, true);
GARDEN_GAME_VALUE(Values::season, Season::Summer);
GARDEN_GAME_VALUE(Values::text, "Splash");
GARDEN_GAME_VALUE(Values::list, {1, 2, 3});

// The start values, pinned here as the definitions above give them.
void ExpectStartValues() {
    EXPECT_FALSE(Values::handle);
    EXPECT_EQ(Values::number, 7);
    EXPECT_EQ(Values::seconds, 2.5f);
    EXPECT_TRUE(Values::flag);
    EXPECT_EQ(Values::season, Season::Summer);
    EXPECT_EQ(Values::text, "Splash");
    EXPECT_EQ(Values::list, (std::vector<int>{1, 2, 3}));
}

TEST(GameValues, StartWithTheirStartValues) { ExpectStartValues(); }

TEST(GameValues, ChangedValuesReturnToTheirStartValuesOnANewEngine) {
    Engine first{EngineSettings{}, EngineServices::Headless()};
    GameObject& tool = first.scenes().active().CreateObject("Tool");
    Values::handle = tool.ref();
    Values::number = 3;
    Values::seconds = 0;
    Values::flag = false;
    Values::season = Season::Spring;
    Values::text = "Map";
    Values::list.push_back(4);
    ASSERT_EQ(Values::handle.get(), &tool);
    // The tool still lives, so only the reset can empty the handle.
    Engine second{EngineSettings{}, EngineServices::Headless()};
    ExpectStartValues();
}

}  // namespace
}  // namespace garden::testing
