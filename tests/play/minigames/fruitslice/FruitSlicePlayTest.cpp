// The fruit slice game played from the map by pointer alone: stop 5's mini
// pop-up starts it on the fruit slice's turn; a run that reaches the goal
// finds the stop unlocked on the map, a run that slices a bomb unlocks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "minigames/FruitSliceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "play/core/PlayFixture.h"

namespace garden::testing {
namespace {

const std::string kPopUps = "Canvas/PopUps/";

// Stops 1 to 4 finished; the next mini-game stop starts the fruit slice game.
void SeedFourFinishedFruitSliceNext(KeyValueStore& store) {
    store.SetString("Unlocked", "1,2,3,4,");
    store.SetString("Finished", "1,2,3,4,");
    store.SetInt("LastFinished", 4);
    store.SetInt("Next", 4);
    store.SetString("MGT", "FruitSlice");
    store.Save();
}

bool Unlocked(int stop) {
    const auto& list = GlobalVariables::unlockedLevels;
    return std::find(list.begin(), list.end(), stop) != list.end();
}

// A player on the fruit slice screen: sees where fruits and bombs are and
// moves the finger.
class Slicer {
public:
    explicit Slicer(Harness& game) : game_(game) {}

    Vec2 Screen(Vec3 world) { return MainView(game_.engine()).WorldToDrawList(world); }
    bool OnScreen(Vec2 p) {
        return p.x > 80 && p.x < game_.engine().screen().width() - 80 && p.y > 420 && p.y < game_.engine().screen().height() - 120;
    }
    std::vector<GameObject*> All(const char* tag) { return game_.engine().scenes().FindAllWithTag(tag); }

    // A short swipe from left to right through the point.
    void SwipeThrough(Vec2 p) {
        game_.driver().PointerMove({p.x - 45, p.y});
        game_.Step();
        game_.driver().PointerDown({p.x - 45, p.y});
        for (int k = 1; k <= 3; ++k) {
            game_.driver().PointerMove({p.x - 45 + 30.0f * float(k), p.y});
            game_.Step();
        }
        game_.driver().PointerUp({p.x + 45, p.y});
        game_.Step();
    }

    // Swipes through a fruit well away from every bomb; false when there is none to take.
    bool SliceAFruit() {
        for (GameObject* fruit : All("Fruits")) {
            const Vec3 at = fruit->position();
            const Vec2 p = Screen(at);
            if (!OnScreen(p)) continue;
            const auto bombs = All("Bomb");
            const bool bombNear = std::any_of(bombs.begin(), bombs.end(), [&](GameObject* b) {
                const Vec3 d = b->position() - at;
                return std::hypot(d.x, d.y) < 2.5f;
            });
            if (bombNear) continue;
            SwipeThrough(p);
            return true;
        }
        return false;
    }

    bool SliceABomb() {
        for (GameObject* bomb : All("Bomb")) {
            const Vec2 p = Screen(bomb->position());
            if (!OnScreen(p)) continue;
            SwipeThrough(p);
            return true;
        }
        return false;
    }

private:
    Harness& game_;
};

// From the map, through stop 5's mini pop-up, into the game past its tutorial.
void StartFromStopFive(Harness& game) {
    SeedFourFinishedFruitSliceNext(game.store());
    StartAt(game, "Map");
    game.Click(Stop(5));
    game.Step();
    ASSERT_TRUE(game.Find(MiniPopUp(5))->activeSelf());
    game.Click(MiniPopUp(5) + "/Body/ButtonStart");
    ASSERT_EQ(game.SceneName(), "MiniGameFruitSlice");
    EXPECT_EQ(FruitSliceManager::levelToUnlock, 5);
    EXPECT_EQ(FruitSliceManager::pointsToScore, 1000) << "stop 5's goal";
    game.Step();
    ASSERT_TRUE(game.Find(kPopUps + "PopUpTutorial")->activeInHierarchy());
    game.Click(kPopUps + "PopUpTutorial/AnimationHolder/Body/ButtonPlay");
}

// Leaves through the pop-up's control and waits for the map.
void LeaveFor(Harness& game, const std::string& control) {
    game.Click(control);
    game.Step();
    if (game.engine().scenes().SceneExists("LoadingAfterMiniGame")) {
        EXPECT_EQ(game.SceneName(), "LoadingAfterMiniGame");
    } else {
        EXPECT_EQ(game.SceneName(), "Map");
    }
    for (int i = 0; i < 20 * 60 && game.SceneName() != "Map"; ++i) game.Step();
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
}

TEST(FruitSlicePlay, ARunThatReachesTheGoalUnlocksItsStop) {
    Harness game;
    StartFromStopFive(game);
    Slicer player(game);
    const std::string message = kPopUps + "PopUpMessage";
    for (int i = 0; i < 70 * 60 && !game.Find(message)->activeInHierarchy(); ++i) {
        if (FruitSliceManager::score >= FruitSliceManager::pointsToScore || !player.SliceAFruit()) game.Step();
        ASSERT_FALSE(game.Find(kPopUps + "PopUpTimeUp")->activeInHierarchy()) << "score " << FruitSliceManager::score;
    }
    ASSERT_TRUE(game.Find(message)->activeInHierarchy());
    EXPECT_GE(FruitSliceManager::score, 1000);
    EXPECT_TRUE(Unlocked(5));
    EXPECT_NE(game.store().GetString("Unlocked").find("5,"), std::string::npos);

    LeaveFor(game, message + "/AnimationHolder/Body/ButtonOk");
    auto* stop = game.Get<LevelOnMapScript>(Stop(5));
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->locked) << "stop 5 is open on the map";
}

TEST(FruitSlicePlay, ASlicedBombEndsTheRunAndUnlocksNothing) {
    Harness game;
    StartFromStopFive(game);
    Slicer player(game);
    const std::string timeUp = kPopUps + "PopUpTimeUp";
    bool sliced = false;
    for (int i = 0; i < 30 * 60 && !sliced; ++i) {
        sliced = player.SliceABomb();
        if (!sliced) game.Step();
    }
    ASSERT_TRUE(sliced) << "a bomb came by";
    game.Step();
    EXPECT_TRUE(game.Find(timeUp)->activeInHierarchy());
    EXPECT_FALSE(Unlocked(5));
    game.Seconds(65);  // the stopwatch was stopped with the run: no late win
    EXPECT_FALSE(game.Find(kPopUps + "PopUpMessage")->activeInHierarchy());
    EXPECT_FALSE(Unlocked(5));

    LeaveFor(game, timeUp + "/AnimationHolder/Body/ButtonMap");
    EXPECT_TRUE(game.Get<LevelOnMapScript>(Stop(5))->locked);
    EXPECT_EQ(game.store().GetString("Unlocked"), "1,2,3,4,");
}

}  // namespace
}  // namespace garden::testing
