// Starting a mini-game from a mini pop-up: the alternation, the values handed
// to the chosen game, the stored choice and the goal when scene data has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CoreWorld.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/StartMiniGame.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/MemoryGameManager.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// Enters the map with stops 1..last finished and opens the mini pop-up of stop last + 1.
void OpenMiniPopUp(CoreWorld& world, int last) {
    // The progress lists are static and outlive a call, so they are emptied first; the alternation
    // test uses this helper twice in one world and would otherwise add stops 1 to 6 a second time.
    GV::unlockedLevels.clear();
    GV::finishedLevels.clear();
    for (int n = 1; n <= last; ++n) {
        GV::unlockedLevels.push_back(n);
        GV::finishedLevels.push_back(n);
    }
    // With last = 6 both lists hold 1 to 6, these two fields are 6, and the click below lands on
    // stop 7, the first stop not yet in the lists.
    GV::nextToPlay = last;
    GV::lastFinished = last;
    world.Enter("Map");
    world.game().Click(CoreWorld::Stop(last + 1));
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(world.game().Find(CoreWorld::MiniPopUp(last + 1))->activeInHierarchy());
    // Drops the sounds of entering the map and opening the pop-up, so the caller's next TakeSounds
    // holds only what its own click plays.
    world.game().TakeSounds();
}

// The memory game's starting times in seconds, as the rules fix them.
bool InTable(float t) {
    // Whole numbers of this size are exact in a float, so the set can match them without a
    // tolerance.
    static const std::set<float> kStartingTimes{90, 100, 110, 120, 130, 140};
    return kStartingTimes.count(t) == 1;
}

TEST(MiniGameHandOver, StartValuesBeforeAnyStart) {
    Harness game;
    // 1000 is not one of the times InTable accepts, so a start that failed to write this field
    // would show up in the tests below.
    EXPECT_EQ(MemoryGameManager::startingTime, 1000);
    EXPECT_EQ(MemoryGameManager::levelToUnlock, 15);
    EXPECT_EQ(MemoryGameManager::currentLevel, 1);
    EXPECT_EQ(FruitSliceManager::levelToUnlock, 1);
    EXPECT_EQ(FruitSliceManager::pointsToScore, 2000);
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::Memory);
}

// A start launches the type held in miniGameType and then moves that field to the other type: the
// first click runs Memory and leaves FruitSlice, the second runs FruitSlice and leaves Memory.
TEST(StartMiniGameButton, AlternatesMemoryThenFruitSliceForTheSameStop) {
    CoreWorld world;
    OpenMiniPopUp(world, 6);  // the pop-up at position 6 belongs to stop 7
    world.game().Click(CoreWorld::MiniStart(7));
    EXPECT_EQ(world.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(world.game().SceneName(), "MemoryGame");
    EXPECT_EQ(MemoryGameManager::levelToUnlock, 7);
    EXPECT_EQ(MemoryGameManager::currentLevel, 1);
    EXPECT_TRUE(InTable(MemoryGameManager::startingTime)) << MemoryGameManager::startingTime;
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::FruitSlice);
    EXPECT_EQ(world.store().GetString("MGT"), "FruitSlice");
    EXPECT_FALSE(world.game().TakeLog().empty());

    OpenMiniPopUp(world, 6);
    world.game().Click(CoreWorld::MiniStart(7));
    EXPECT_EQ(world.game().SceneName(), "MiniGameFruitSlice");
    EXPECT_EQ(FruitSliceManager::levelToUnlock, 7);
    // The goal's index is the stop number minus 5, as the case table further down also shows: stop
    // 7 reads index 2.
    EXPECT_EQ(FruitSliceManager::pointsToScore, 700) << "record 2 of the unlock goals";
    // The field and the store differ from here on: the field moves to Memory, while the store
    // still reads FruitSlice as it did after the first start.
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::Memory);
    EXPECT_EQ(world.store().GetString("MGT"), "FruitSlice") << "the type being started";
    EXPECT_FALSE(world.manager().onSceneLoadedRegistered()) << "mini-games load without the handler";
}

TEST(StartMiniGameButton, StartingTimeIsDrawnFromTheTable) {
    // Collects the distinct times over twelve fresh worlds. Only more than one value is required,
    // since different seeds may well draw the same time.
    std::set<float> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        CoreWorld world(CoreWorldOptions{.seed = seed});
        OpenMiniPopUp(world, 4);
        world.game().Click(CoreWorld::MiniStart(5));
        EXPECT_TRUE(InTable(MemoryGameManager::startingTime)) << MemoryGameManager::startingTime;
        seen.insert(MemoryGameManager::startingTime);
    }
    EXPECT_GT(seen.size(), 1u) << "the seed changes the draw";
}

TEST(StartMiniGameButton, SameSeedSameStartingTime) {
    float first = 0;
    for (int run = 0; run < 2; ++run) {
        CoreWorld world(CoreWorldOptions{.seed = 7});
        OpenMiniPopUp(world, 4);
        world.game().Click(CoreWorld::MiniStart(5));
        if (run == 0) {
            // The field is static and the second run writes it again, so the first draw is copied
            // out here.
            first = MemoryGameManager::startingTime;
        } else {
            EXPECT_EQ(MemoryGameManager::startingTime, first);
        }
    }
}

TEST(StartMiniGameButton, AStopWithoutAGoalRecordStillStartsTheFruitSliceGame) {
    struct Case {
        const char* what;
        std::vector<int> goals;
        int last;
        int points;
    };
    // Stop last + 1 reads index last - 4. With no records the goal is 2000; with {500} stop 7
    // wants index 2, past the end, and gets the last goal, 500; with {500, 600} stop 6 finds index
    // 1, 600.
    const Case cases[] = {
        {"no records at all", {}, 4, 2000},
        {"beyond the records: the last goal", {500}, 6, 500},
        {"a record of its own", {500, 600}, 5, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreWorld world(CoreWorldOptions{.miniGameGoals = c.goals});
        // Sets the turn by hand, so the first click starts the fruit-slice game without a memory
        // game before it.
        StartMiniGame::miniGameType = MiniGameType::FruitSlice;
        OpenMiniPopUp(world, c.last);
        world.game().TakeLog();
        world.game().Click(CoreWorld::MiniStart(c.last + 1));
        EXPECT_EQ(world.game().SceneName(), "MiniGameFruitSlice");
        EXPECT_EQ(FruitSliceManager::pointsToScore, c.points);
        EXPECT_EQ(FruitSliceManager::levelToUnlock, c.last + 1);
        bool logged = false;
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test.
        for (const auto& l : world.game().TakeLog()) logged |= l.rfind("No fruit-slice goal", 0) == 0;
        // Index last - 4 exists when there are at least last - 3 records: 0 < 1 and 1 < 3 expect
        // the log line, 2 < 2 does not.
        EXPECT_EQ(logged, c.goals.size() < size_t(c.last - 3)) << "a log line only when the record is missing";
    }
}

TEST(StartMiniGameButton, AfterARestartTheNextGameIsFruitSlice) {
    // Both worlds share this folder, so it is made outside the block and outlives them. The block
    // ends the first world before the second opens the same store.
    TempDir data;
    {
        CoreWorld first(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
        OpenMiniPopUp(first, 4);
        first.game().Click(CoreWorld::MiniStart(5));
        ASSERT_EQ(first.game().SceneName(), "MemoryGame");
        first.store().Save();  // any later flush keeps the choice
    }
    CoreWorld second(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::FruitSlice);
}

}  // namespace
}  // namespace garden::testing
