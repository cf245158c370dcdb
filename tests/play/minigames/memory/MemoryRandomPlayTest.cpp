// A small child let loose on the memory game: seeded random taps, drags and
// back presses. The game keeps running, never leaves for anything but its own
// way out to the map, and no routine or handler fails.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "core/GameBootstrap.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

TEST(MemoryRandomPlay, TheGameKeepsRunningWhateverIsTapped) {
    const std::set<std::string> allowed = {"MemoryGame", "LoadingAfterMiniGame", "Map", "Home", "TransitionScene"};
    for (uint32_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Harness game;
        if (seed == 11u) game.store().SetInt("MGTut", 1);  // a later opening, with the prompt
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        game.Load("MemoryGame");
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
        std::uniform_int_distribution<int> action(0, 99), hold(1, 20);
        for (int gesture = 0; gesture < 200 && game.SceneName() == "MemoryGame"; ++gesture) {
            const int a = action(rng);
            if (a < 80) {
                const Vec2 p{x(rng), y(rng)};
                game.driver().PointerDown(p);
                game.Step();
                game.driver().PointerUp(p);
                game.Step();
            } else if (a < 97) {
                game.Drag(Vec2{x(rng), y(rng)}, Vec2{x(rng), y(rng)}, hold(rng));
            } else {
                game.Back();
            }
            if (gesture % 10 == 9) game.Seconds(0.7);
            ASSERT_TRUE(allowed.count(game.SceneName())) << "left for \"" << game.SceneName() << "\"";
        }
        for (const auto& line : game.TakeLog()) {
            EXPECT_EQ(line.find("A routine failed"), std::string::npos) << line;
            EXPECT_EQ(line.find("failed:"), std::string::npos) << line;
            EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace garden::testing
