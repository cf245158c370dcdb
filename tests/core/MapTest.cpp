// The level map: how stops are drawn from the progress, what a click on a stop
// does, the mini pop-up rule and the reset button.
#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// The tests set the progress in the GlobalVariables statics, enter "Map" and read back each stop's
// picture, locked flag and visible children. The progress has to be in place before Enter: the
// stops are drawn from it once and, as the reset test shows, keep that drawing until the map is
// entered again. Clicks are judged by their sounds, the pop-ups and the scene name. Taking the
// sounds or the log empties that queue, so a test drains it first and then sees only what its own
// action produced.
class MapTest : public ::testing::Test {
protected:
    // Sets the progress, then enters the map (drawn at its first frame).
    void EnterWith(std::vector<int> unlocked, std::vector<int> finished, int next, int last) {
        GV::unlockedLevels = std::move(unlocked);
        GV::finishedLevels = std::move(finished);
        GV::nextToPlay = next;
        GV::lastFinished = last;
        world_.Enter("Map");
        world_.game().TakeSounds();
        world_.game().TakeLog();
    }
    // Gives nullptr both for a stop without an Image and for an Image without a sprite.
    const Sprite* Picture(int stop) {
        Image* image = world_.game().Get<Image>(CoreWorld::Stop(stop) + "/State");
        return image ? image->sprite : nullptr;
    }
    // A hidden parent hides its children here too. A path that finds no object also reads as not
    // shown, so a misspelt path would satisfy an EXPECT_FALSE.
    bool Shown(const std::string& path) {
        GameObject* o = world_.game().Find(path);
        return o && o->activeInHierarchy();
    }
    LevelOnMapScript* StopScript(int stop) { return world_.game().Get<LevelOnMapScript>(CoreWorld::Stop(stop)); }

    CoreWorld world_;
};

TEST_F(MapTest, FirstStartShowsStopOneNextAndTheRestLocked) {
    world_.Enter("Map");
    EXPECT_EQ(Picture(1), world_.nextSprite());
    EXPECT_FALSE(StopScript(1)->locked);
    for (int n = 2; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Picture(n), world_.lockedSprite());
        EXPECT_TRUE(StopScript(n)->locked);
    }
}

TEST_F(MapTest, ClickingALockedStopOnlyPlaysTheClick) {
    world_.Enter("Map");
    world_.game().TakeSounds();
    world_.game().Click(CoreWorld::Stop(2));
    EXPECT_EQ(world_.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    // Three frames leave time for a scene load to take effect, so the unchanged name shows that
    // none was started.
    world_.game().Step(3);
    EXPECT_EQ(world_.game().SceneName(), "Map");
    EXPECT_FALSE(Shown(CoreWorld::MiniPopUp(2)));
}

TEST_F(MapTest, FinishedStopShowsOnlyItsThirdChild) {
    EnterWith({1, 2}, {1}, 2, 1);
    EXPECT_FALSE(Shown(CoreWorld::Stop(1) + "/Number"));
    EXPECT_FALSE(Shown(CoreWorld::Stop(1) + "/State"));
    EXPECT_TRUE(Shown(CoreWorld::Stop(1) + "/Done"));
    EXPECT_EQ(Picture(2), world_.nextSprite());
    EXPECT_TRUE(Shown(CoreWorld::Stop(2) + "/Number"));
    EXPECT_FALSE(Shown(CoreWorld::Stop(2) + "/Done"));
}

TEST_F(MapTest, UnlockedStopThatIsNeitherNextNorFinishedShowsPlayed) {
    EnterWith({1, 2, 3}, {1, 3}, 2, 3);
    EXPECT_EQ(Picture(2), world_.nextSprite());
    EXPECT_EQ(Picture(3), world_.playedSprite()) << "finished: only child 2 shows, child 1 still gets a picture";
    // With 3 as the next stop, stop 2 is unlocked but neither next nor finished, and falls through
    // to the played picture.
    EnterWith({1, 2, 3}, {1}, 3, 1);
    EXPECT_EQ(Picture(2), world_.playedSprite());
}

TEST_F(MapTest, MiniPopUpOpensForTheStopRightAfterTheLastFinishedFromFiveOn) {
    // The last finished stop is 4, so 4 + 1 = 5 is the one locked stop that may open its pop-up; 6
    // is one too far.
    EnterWith({1, 2, 3, 4}, {1, 2, 3, 4}, 4, 4);
    world_.game().Click(CoreWorld::Stop(6));
    EXPECT_FALSE(Shown(CoreWorld::MiniPopUp(6)));
    world_.game().Click(CoreWorld::Stop(5));
    EXPECT_TRUE(Shown(CoreWorld::MiniPopUp(5)));
    // Sibling indices count from 0, so the pop-up of stop 5 sits at 5 - 1 = 4.
    EXPECT_EQ(world_.game().Find(CoreWorld::MiniPopUp(5))->siblingIndex(), 4);
    for (int n : {1, 2, 3, 4, 6, 7, 8}) EXPECT_FALSE(Shown(CoreWorld::MiniPopUp(n))) << n;
    EXPECT_EQ(world_.game().TakeSounds(), (std::vector<std::string>{"ButtonClick", "ButtonClick"}))
        << "the click sound only, the pop-up has no sound of its own";
}

TEST_F(MapTest, MiniPopUpStaysClosedWhileTheStopBeforeIsNotFinished) {
    // The last finished stop is 3, so the stop right after it is 4 and not 5.
    EnterWith({1, 2, 3, 4}, {1, 2, 3}, 4, 3);
    world_.game().Click(CoreWorld::Stop(5));
    EXPECT_FALSE(Shown(CoreWorld::MiniPopUp(5)));
    world_.game().Click(CoreWorld::Stop(4));  // unlocked: goes to its level
    EXPECT_EQ(world_.game().SceneName(), "TransitionScene");
}

// Stop 3 does come right after the last finished stop, 2 + 1 = 3, so only its number, below five,
// keeps the pop-up closed.
TEST_F(MapTest, StopsTwoToFourHaveNoMiniGamePath) {
    EnterWith({1, 2}, {1, 2}, 2, 2);  // stop 3 locked right after the last finished
    world_.game().Click(CoreWorld::Stop(3));
    EXPECT_FALSE(Shown(CoreWorld::MiniPopUp(3)));
}

TEST_F(MapTest, ClickingAnUnlockedStopGoesThroughTheTransitionToItsLevel) {
    struct Case {
        int stop;
        const char* scene;
        LevelType type;
        int level;
    };
    // The level number counts within its type, not along the map: stop 6 is level 3 of the
    // cleaning type.
    const Case cases[] = {{1, "CleaningGarden1", LevelType::CleaningGarden, 1},
                          {2, "GardenDecoration1", LevelType::GardenDecoration, 1},
                          {3, "GardeningFlowers", LevelType::GardeningFlowers, 1},
                          {4, "FlowerShop", LevelType::FlowerShop, 1},
                          {6, "CleaningGarden3", LevelType::CleaningGarden, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case gets its own world, so the scene and the queued sounds of one case do not
        // reach the next.
        CoreWorld world;
        world.game().AddScene("CleaningGarden3", CoreWorld::LevelScene("CleaningGarden3"));
        GV::unlockedLevels = {1, 2, 3, 4, 5, 6};
        world.Enter("Map");
        world.game().TakeLog();
        world.game().TakeSounds();
        world.game().Click(CoreWorld::Stop(c.stop));
        EXPECT_EQ(world.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
        GameManager& gm = world.manager();
        EXPECT_EQ(gm.levelType, c.type);
        EXPECT_EQ(gm.levelNumber, c.level);
        EXPECT_EQ(gm.mapLevelNumber, c.stop);
        EXPECT_EQ(GV::SceneToLoad, c.scene);
        EXPECT_EQ(world.game().SceneName(), "TransitionScene");
        world.game().Seconds(0.3);
        EXPECT_EQ(world.game().SceneName(), "TransitionScene") << "0.4 s of transition";
        // 0.3 + 0.2 = 0.5 s is past the 0.4 s transition.
        world.game().Seconds(0.2);
        EXPECT_EQ(world.game().SceneName(), c.scene);
        EXPECT_FALSE(GV::levelLoad);
        const auto log = world.game().TakeLog();
        EXPECT_EQ(Count(log, "Handler OnSceneLoaded (ucitava nivo)"), 1);
        EXPECT_FALSE(Contains(log, "Dodat ShowBackInterStitial na naredno load-ovanje scene!"));
        EXPECT_FALSE(Contains(log, "Dodat ShowCHECKInterStitial na naredno load-ovanje scene!"));
    }
}

TEST_F(MapTest, ResetButtonEmptiesProgressButLeavesTheDrawing) {
    // Gives the store something to lose, so that finding it empty proves the click deleted it.
    world_.store().SetString("Unlocked", "1,2,3,");
    EnterWith({1, 2, 3}, {1, 2}, 3, 2);
    world_.game().Click("Canvas/ResetMap");
    EXPECT_TRUE(world_.store().values().empty());
    EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1});
    EXPECT_TRUE(world_.game().TakeSounds().empty()) << "no sound";
    EXPECT_EQ(Picture(3), world_.nextSprite()) << "not redrawn";
    EXPECT_FALSE(StopScript(3)->locked);
    // Leaving for "Home" makes the next Enter draw the stops anew, this time from the emptied
    // progress.
    world_.Enter("Home");
    world_.Enter("Map");
    EXPECT_EQ(Picture(3), world_.lockedSprite());
    EXPECT_TRUE(StopScript(3)->locked);
    // Stop 1 was finished and showed only its third child; its picture is back, so the finished
    // list was emptied too.
    EXPECT_TRUE(Shown(CoreWorld::Stop(1) + "/State"));
}

}  // namespace
}  // namespace garden::testing
