// A seeded run of the fruit slice scene with a fixed pattern of swipes ends in
// the same state every time, body by body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FruitSliceWorld.h"
#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"

namespace garden::testing {
namespace {

struct BodyState {
    std::string name;
    float x, y, rotation, vx, vy;
    friend bool operator==(const BodyState&, const BodyState&) = default;
};

struct RunEnd {
    std::vector<BodyState> bodies;
    int score;
};

RunEnd SeededRun(uint64_t seed) {
    FruitSliceWorld w(seed);
    w.OpenAndPlay();
    // Eight seconds of zigzag swipes across the middle of the screen, pressed
    // for half a second, lifted for a quarter.
    for (int k = 0; k < 480; ++k) {
        const float t = float(k) / 60;
        const Vec2 p{540 + 420 * std::sin(t * 3.1f), 700 + 300 * std::sin(t * 1.7f)};
        const int phase = k % 45;
        if (phase == 0) w.game.driver().PointerDown(p);
        else if (phase == 30) w.game.driver().PointerUp(p);
        else w.game.driver().PointerMove(p);
        w.game.Step();
    }
    RunEnd end{{}, FruitSliceManager::score};
    for (Rigidbody2D* b : w.game.engine().physics().bodies()) {
        const GameObject& o = b->gameObject();
        const Vec2 v = b->GetVelocity();
        end.bodies.push_back({o.name(), o.position().x, o.position().y, o.localRotation(), v.x, v.y});
    }
    return end;
}

TEST(FruitSliceDeterminism, ASeededRunEndsTheSameBodyByBody) {
    const RunEnd first = SeededRun(7), second = SeededRun(7);
    ASSERT_GT(first.bodies.size(), 3u) << "fruits and pieces in the air";
    ASSERT_EQ(first.bodies.size(), second.bodies.size());
    for (size_t i = 0; i < first.bodies.size(); ++i) EXPECT_EQ(first.bodies[i], second.bodies[i]) << first.bodies[i].name;
    EXPECT_EQ(first.score, second.score);
    const RunEnd other = SeededRun(8);
    EXPECT_FALSE(other.bodies == first.bodies) << "another seed throws differently";
}

}  // namespace
}  // namespace garden::testing
