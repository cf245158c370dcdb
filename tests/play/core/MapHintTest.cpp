// The map's hint for a child who only looks: "Tap the shining stop!" comes
// back after a long quiet, never over a pop-up, and not more than three times
// until the child touches the screen again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/HintReminder.h"
#include "platform/GameObject.h"
#include "play/cleaning/GardenPlayer.h"

namespace garden::testing {
namespace {

const std::string kHintLine = "voice/tap-the-shining-stop";

// How often the hint line is said over `seconds`, stepped one second at a time;
// `at` gets the second of each saying.
int SaidOver(Harness& game, int seconds, std::vector<int>* at = nullptr) {
    int n = 0;
    for (int s = 1; s <= seconds; ++s) {
        game.Seconds(1);
        const int now = Count(Said(game), kHintLine);
        n += now;
        if (at)
            for (int k = 0; k < now; ++k) at->push_back(s);
    }
    return n;
}

TEST(MapHint, ComesBackAfterTwentyQuietSecondsThreeTimesAndAgainAfterATouch) {
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(1);
    game.Seconds(4);
    EXPECT_TRUE(Contains(Said(game), kHintLine)) << "the map says what to do as it opens";

    std::vector<int> at;
    EXPECT_EQ(SaidOver(game, 120, &at), 3) << "three times, then quiet";
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GE(4 + at[0], 20) << "twenty quiet seconds after the map opened";
    EXPECT_LE(4 + at[0], 22);
    EXPECT_GE(at[1] - at[0], 20) << "at least twenty seconds between repeats";
    EXPECT_GE(at[2] - at[1], 20);

    // A touch anywhere (here on the map's road, which opens nothing) starts it over.
    game.Click(Stop(3));
    Said(game);
    at.clear();
    EXPECT_EQ(SaidOver(game, 30, &at), 1);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GE(at[0], 20);
}

// What the child opened: stop 5's mini pop-up or the grown-ups' corner.
struct OpenPopUp {
    const char* name;
    bool grownUps;
    std::string popUp() const { return grownUps ? kParents : MiniPopUp(5); }
    std::string close() const { return grownUps ? kParentsBody + "ButtonClose" : MiniPopUp(5) + "/Body/ButtonClose"; }
};
std::ostream& operator<<(std::ostream& out, const OpenPopUp& p) { return out << p.name; }

class MapHintOverPopUps : public ::testing::TestWithParam<OpenPopUp> {};

TEST_P(MapHintOverPopUps, NeverTalksOverAnOpenPopUpAndComesBackOnceItIsClosed) {
    Harness game;
    // Stops 1 to 4 finished: stop 5 waits for its game.
    game.store().SetString("Unlocked", "1,2,3,4,");
    game.store().SetString("Finished", "1,2,3,4,");
    game.store().SetInt("LastFinished", 4);
    game.store().SetInt("Next", 4);
    StartAt(game, "Map");
    game.Seconds(4);
    Said(game);
    const OpenPopUp& p = GetParam();
    if (p.grownUps)
        Hold(game, "Canvas/MapMenu/AnimationHolder/Body/TopBar/ButtonParents", 3.2);
    else
        game.Click(Stop(5));
    game.Step();
    ASSERT_TRUE(game.Find(p.popUp())->activeSelf());
    EXPECT_EQ(SaidOver(game, 70), 0) << "quiet while the pop-up asks";

    game.Click(p.close());
    game.Seconds(1.5);
    ASSERT_FALSE(game.Find(p.popUp())->activeSelf());
    Said(game);
    EXPECT_EQ(SaidOver(game, 25), 1) << "the hint comes back once the pop-up is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, MapHintOverPopUps,
    ::testing::Values(OpenPopUp{"MiniPopUp", false}, OpenPopUp{"GrownUpsCorner", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace garden::testing
