// A small child let loose on every shipped scene: seeded random taps, drags
// and back presses for a while. Whatever happens, the game keeps running, stays
// in a scene of the game, and no routine or handler fails (under the
// sanitizers this also catches memory faults on unusual paths).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "support/GameScenes.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// Every scene file the game ships, so that a new scene is let loose on as soon as it lands.
std::set<std::string> ShippedScenes() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GARDEN_ASSETS_DIR) / "scenes"))
        if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    return names;
}
const std::set<std::string> kShippedScenes = ShippedScenes();

// The level a scene opens with when the map enters it: its first shipped stop.
std::optional<LevelChoice> LevelOf(const std::string& scene) {
    for (const LevelChoice& stop : ShippedMapStops())
        if (stop.SceneName() == scene) return stop;
    return std::nullopt;
}

class RandomPlay : public ::testing::TestWithParam<std::string> {};

TEST_P(RandomPlay, TheGameKeepsRunning) {
    Harness game;
    const std::string& scene = GetParam();
    if (scene != "Splash") {
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    }
    if (auto level = LevelOf(scene)) {
        // Entered as the map enters it, so the level is set up.
        StartLevel(game, *level);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    } else {
        game.Load(scene);
    }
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
