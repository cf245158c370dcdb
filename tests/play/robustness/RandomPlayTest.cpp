// A small child let loose on every shipped scene: seeded random taps, drags
// and back presses for a while. Whatever happens, the game keeps running, stays
// in a scene of the game, and no routine or handler fails (under the
// sanitizers this also catches memory faults on unusual paths).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

const std::set<std::string> kShippedScenes = {"Splash", "Home", "Map", "TransitionScene", "CleaningGarden1",
                                              "CleaningGarden2", "CleaningGarden3", "CleaningGarden4",
                                              "GardeningFlowers"};

class RandomPlay : public ::testing::TestWithParam<std::string> {};

TEST_P(RandomPlay, TheGameKeepsRunning) {
    Harness game;
    const std::string& scene = GetParam();
    if (scene != "Splash") {
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    }
    if (scene.rfind("CleaningGarden", 0) == 0) {
        // Entered as the map would enter it, so the level is set up.
        GameManager& gm = *GameManager::instance;
        gm.levelType = LevelType::CleaningGarden;
        gm.levelNumber = scene.back() - '0';
        gm.mapLevelNumber = 1 + 4 * (gm.levelNumber - 1);
        gm.RegisterOnSceneLoaded();
    }
    if (scene == "GardeningFlowers") {
        // Level 1 from map stop 2, as the map would enter it.
        GameManager& gm = *GameManager::instance;
        gm.levelType = LevelType::GardeningFlowers;
        gm.levelNumber = 1;
        gm.mapLevelNumber = 2;
        gm.RegisterOnSceneLoaded();
    }
    game.Load(scene);
    std::mt19937 rng(20261222u + uint32_t(std::hash<std::string>{}(GetParam())));
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
    std::uniform_int_distribution<int> action(0, 99), hold(1, 30);
    for (int gesture = 0; gesture < 120; ++gesture) {
        const int a = action(rng);
        if (a < 55) {  // a tap
            const Vec2 p{x(rng), y(rng)};
            game.driver().PointerDown(p);
            game.Step();
            game.driver().PointerUp(p);
            game.Step();
        } else if (a < 95) {  // a drag of a few frames
            game.Drag(Vec2{x(rng), y(rng)}, Vec2{x(rng), y(rng)}, hold(rng));
        } else {
            game.Back();
        }
        if (gesture % 10 == 9) game.Seconds(0.5);  // let routines and transitions run
        ASSERT_TRUE(kShippedScenes.count(game.SceneName())) << "left for \"" << game.SceneName() << "\"";
    }
    const auto lines = game.TakeLog();
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("A routine failed"), std::string::npos) << line;
        EXPECT_EQ(line.find("failed:"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RandomPlay, ::testing::ValuesIn(std::vector<std::string>(kShippedScenes.begin(), kShippedScenes.end())),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace garden::testing
