// A garden lot through its cycle, played with the tools as a child would:
// dig, rake, water or fertilise, sow, tend, reap; wrong tools and busy lots
// refused; the random water/fertiliser draw; the tutorial hand on the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "GardeningFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/gardening/ChangeLotImage.h"
#include "levels/gardening/LotDrop.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

using G = GardeningGame;

float AlphaOf(Harness& game, const std::string& path) { return game.Get<Image>(path)->GetColor().a; }

TEST(LotCycle, FromTheFirstDigToTheReapedRose) {
    GardeningSetup setup;  // two roses, so the first one does not end the phase
    setup.records = {R"({"timesToGrowFlowers": [2], "flowersToGrow": ["pkt/rose"], "timesToGrowVegetables": [1], "vegetablesToGrow": ["pkt/carrot"]})"};
    GardeningGame g(setup);
    Harness& game = g.game();
    g.PlayLevel(1);
    const std::string lot = G::Lot(1);
    EXPECT_EQ(g.PictureOf(lot), "lot/0");
    EXPECT_EQ(g.PictureOf(lot + "/HintUpper"), "hint/shovel");
    EXPECT_FLOAT_EQ(AlphaOf(game, lot + "/HintUpper"), 0.8f);
    EXPECT_FALSE(g.Shown(lot + "/Plant"));
    Animator& tools = g.AnimatorAt(lot + "/Animation");
    tools.TakeFiredTriggers();
    game.TakeSounds();

    // The shovel works for one second, then the ground is dug and the rake hinted.
    g.Use("Showel", 1);
    EXPECT_EQ(tools.TakeFiredTriggers(), std::vector<std::string>{"shovel"});
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"shoveling"});
    EXPECT_TRUE(g.LotDropOf(1).busy());
    EXPECT_EQ(g.PictureOf(lot), "lot/0") << "still digging";
    game.Seconds(1.05);
    EXPECT_FALSE(g.LotDropOf(1).busy());
    EXPECT_EQ(g.PictureOf(lot), "lot/1");
    EXPECT_EQ(g.PictureOf(lot + "/HintUpper"), "hint/rake");
    EXPECT_FLOAT_EQ(AlphaOf(game, lot + "/HintUpper"), 1.0f);
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::Rake);

    // The rake: raked ground, the upper hint goes, the lower one asks for water or fertiliser.
    g.UseAndWait("Rake", 1);
    EXPECT_EQ(tools.TakeFiredTriggers(), std::vector<std::string>{"rake"});
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"raking"});
    EXPECT_EQ(g.PictureOf(lot), "lot/2");
    EXPECT_FALSE(g.Shown(lot + "/HintUpper"));
    ASSERT_TRUE(g.Shown(lot + "/HintLower"));
    EXPECT_FLOAT_EQ(AlphaOf(game, lot + "/HintLower"), 0.8f);

    // Tended once, the lot asks for a seed packet; the closed flower panel brings the hand.
    g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers();
    const bool watered = g.PictureOf(lot + "/HintLower") == "hint/water";
    g.Tend(1);
    EXPECT_EQ(tools.TakeFiredTriggers(), std::vector<std::string>{watered ? "water" : "fertilize"});
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{watered ? "watering" : "fertilizing"});
    EXPECT_EQ(g.PictureOf(lot + "/HintLower"), "hint/seed");
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::Seeds);
    EXPECT_EQ(g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers(), std::vector<std::string>{"seed"});

    // The seed button opens the flower packets; sowing is silent and shows the first sprout.
    game.Click(G::Tool("SeedButton"));
    EXPECT_TRUE(g.Shown(G::Tool("SeedsFlowers")));
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"buttonClick"});
    EXPECT_EQ(g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers(), std::vector<std::string>{"none"});
    g.UseAndWait("SeedsFlowers/Rose", 1);
    EXPECT_EQ(tools.TakeFiredTriggers(), std::vector<std::string>{"seed"});
    EXPECT_TRUE(game.TakeSounds().empty());
    EXPECT_TRUE(g.Shown(lot + "/Plant"));
    EXPECT_EQ(g.PictureOf(lot + "/Plant"), "grow/f1");
    EXPECT_EQ(g.LotState(1).fullGrownPlantSeedSprite->id, "pkt/rose");
    EXPECT_EQ(g.LotState(1).fullGrownPlantSprite->id, "plant/rose");
    EXPECT_TRUE(g.Shown(lot + "/HintLower"));

    // Two growth pictures: the second tending shows the bud, the third the rose.
    tools.TakeFiredTriggers();
    g.Tend(1);
    EXPECT_EQ(g.PictureOf(lot + "/Plant"), "grow/f2");
    EXPECT_FALSE(GlobalVariables::GFTutorialPassed);
    g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers();
    g.Tend(1);
    EXPECT_EQ(g.PictureOf(lot + "/Plant"), "plant/rose");
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::ReapingHook);
    EXPECT_FALSE(g.Shown(lot + "/HintLower"));
    EXPECT_EQ(g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers(), std::vector<std::string>{"reap"});
    EXPECT_TRUE(GlobalVariables::GFTutorialPassed) << "the first full-grown flower passes the tutorial";
    EXPECT_EQ(game.store().GetString("GFTut", ""), "true");

    // Reaping hands the rose over and the lot starts again.
    game.TakeSounds();
    tools.TakeFiredTriggers();
    g.AnimatorAt(G::kCustomer).TakeFiredTriggers();
    g.UseAndWait("ReapingHook", 1);
    EXPECT_EQ(tools.TakeFiredTriggers(), std::vector<std::string>{"reap"});
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"reaping"});
    EXPECT_EQ(g.AnimatorAt(G::kCustomer).TakeFiredTriggers(), std::vector<std::string>{"Basket"});
    EXPECT_EQ(g.PictureOf(lot), "lot/0");
    EXPECT_FALSE(g.Shown(lot + "/Plant"));
    EXPECT_EQ(g.PictureOf(lot + "/HintUpper"), "hint/shovel");
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::Showel);
    EXPECT_EQ(g.Board(), std::vector<std::string>{"pkt/rose x1"});
}

TEST(LotCycle, WrongToolsAndBusyLotsAreIgnored) {
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1);
    Animator& tools = g.AnimatorAt(G::Lot(1) + "/Animation");
    tools.TakeFiredTriggers();
    game.TakeSounds();
    GameObject* rake = game.Find(G::Tool("Rake"));
    const Vec3 rakeHome = rake->position();

    struct Case {
        const char* what;
        const char* tool;
        int stage;          // the lot's stage after the drop and a second
        ToolType expects;   // what it waits for then
    };
    const Case cases[] = {
        {"the rake on an untouched lot", "Rake", 0, ToolType::Showel},
        {"the reaping hook on an untouched lot", "ReapingHook", 0, ToolType::Showel},
        {"water on an untouched lot", "Water", 0, ToolType::Showel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.UseAndWait(c.tool, 1);
        EXPECT_TRUE(tools.TakeFiredTriggers().empty());
        EXPECT_TRUE(game.TakeSounds().empty());
        EXPECT_EQ(g.LotState(1).stage(), c.stage);
        EXPECT_EQ(g.LotState(1).expectedToolType, c.expects);
        EXPECT_EQ(g.PictureOf(G::Lot(1)), "lot/0");
    }
    EXPECT_NEAR(rake->position().x, rakeHome.x, 1e-3f);
    EXPECT_NEAR(rake->position().y, rakeHome.y, 1e-3f);

    // While the shovel works, even the right next tool is refused.
    g.Use("Showel", 1);
    tools.TakeFiredTriggers();
    game.TakeSounds();
    g.Use("Rake", 1);
    g.Use("Showel", 1);
    EXPECT_TRUE(tools.TakeFiredTriggers().empty());
    EXPECT_TRUE(game.TakeSounds().empty());
    game.Seconds(1.05);
    EXPECT_EQ(g.LotState(1).stage(), 1);
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::Rake);

    // The other lot works on its own meanwhile.
    g.Use("Showel", 2);
    EXPECT_TRUE(g.LotDropOf(2).busy());
    EXPECT_FALSE(g.LotDropOf(1).busy());
    g.UseAndWait("Rake", 1);
    EXPECT_EQ(g.LotState(1).stage(), 3);
    EXPECT_EQ(g.LotState(2).stage(), 1);
}

TEST(LotCycle, TheWaterOrFertiliserDrawFollowsTheSeededSource) {
    // The same seed gives the same draws; each draw shows its own hint and tool.
    auto draws = [](uint64_t seed) {
        GardeningGame g;
        Harness& game = g.game();
        game.engine().random().Seed(seed);
        g.PlayLevel(1);
        std::vector<int> seen;
        ChangeLotImage& lot = g.LotState(1);
        for (int i = 0; i < 40; ++i) {
            lot.WaterOrFertilizeChange();
            seen.push_back(lot.lastDraw());
            const bool water = lot.lastDraw() == 0;
            EXPECT_EQ(lot.expectedToolType, water ? ToolType::Water : ToolType::Fertilizer);
            EXPECT_EQ(g.PictureOf(G::Lot(1) + "/HintLower"), water ? "hint/water" : "hint/fertilizer");
        }
        return seen;
    };
    const std::vector<int> first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
    EXPECT_NE(std::count(first.begin(), first.end(), 0), 0) << "water is drawn";
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0) << "fertiliser is drawn";
    EXPECT_EQ(std::count(first.begin(), first.end(), 0) + std::count(first.begin(), first.end(), 1), 40) << "only 0 or 1";
}

TEST(LotCycle, WithTheFlowerPanelOpenTheHandDoesNotPointAtTheSeeds) {
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1);
    game.Click(G::Tool("SeedButton"));
    g.UseAndWait("Showel", 1);
    g.UseAndWait("Rake", 1);
    g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers();
    g.Tend(1);
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::Seeds);
    EXPECT_TRUE(g.AnimatorAt(G::Body("Tutorial")).TakeFiredTriggers().empty());
}

TEST(LotCycle, APutBackLotIsNotWorkedOnByAToolFromBefore) {
    // A restart while the shovel works: the fresh lot stays untouched and takes the shovel again.
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1);
    g.Use("Showel", 1);
    game.Seconds(0.5);
    g.manager().RestartLevel();
    game.Seconds(0.6);
    EXPECT_EQ(g.LotState(1).stage(), 0);
    EXPECT_EQ(g.PictureOf(G::Lot(1)), "lot/0");
    EXPECT_EQ(g.LotState(1).expectedToolType, ToolType::Showel);
    EXPECT_FALSE(g.LotDropOf(1).busy());
    g.UseAndWait("Showel", 1);
    EXPECT_EQ(g.LotState(1).stage(), 1);
}

}  // namespace
}  // namespace garden::testing
