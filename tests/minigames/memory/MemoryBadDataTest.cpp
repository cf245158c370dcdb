// Bad scene data and hand-over values: each gives a clear log line, and the run
// still ends in a pop-up the child can leave; nothing crashes and no stop is
// unlocked that was not won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "MemoryFixture.h"
#include "core/GlobalVariables.h"
#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "platform/Assets.h"

namespace garden::testing {
namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& line) { return Contains(lines, line); }

// A board needs its number of pictures and twice as many cards. Each case is short of one thing:
// board 4 has cards enough but 5 of 6 pictures; board 6 has pictures enough but 10 of 2 * 8 = 16
// cards; board 10 has 30 of 2 * 18 = 36.
TEST(MemoryBadData, ABoardWithTooFewPicturesOrCardsEndsTheRunInTheTimeUpPopUp) {
    struct Case {
        const char* what;
        int cards, faces, board;
        const char* line;
    };
    const Case cases[] = {
        {"pictures", 36, 5, 4, "Memory game: board 4 needs 6 face pictures, the scene has 5; the run ends"},
        {"cards", 10, 20, 6, "Memory game: board 6 needs 16 cards, the scene has 10; the run ends"},
        {"cards for board 10", 30, 20, 10, "Memory game: board 10 needs 36 cards, the scene has 30; the run ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryScene scene;
        scene.cards = c.cards;
        scene.faces = c.faces;
        MemoryGame memory(scene);
        // Set before the scene is opened, as the run takes its first board from this static value.
        MemoryGameManager::currentLevel = c.board;
        memory.OpenAndStart();
        EXPECT_TRUE(HasLine(memory.game().TakeLog(), c.line));
        EXPECT_TRUE(memory.Shown("PopUps/PopUpTimeUp"));
        EXPECT_TRUE(memory.timer().gamePaused);
        // The timer and the manager each have a pause flag of their own, and both must be set once
        // the run is over.
        EXPECT_TRUE(MemoryGameManager::gamePaused);
        EXPECT_TRUE(memory.manager().runOver());
        EXPECT_FALSE(memory.Card(1).enabled());
        EXPECT_EQ(GlobalVariables::unlockedLevels, std::vector<int>{1});
    }
}

// The shortage appears in mid-run: six pictures fill board 5, and the check fails when clearing it
// asks for board 6. The log is emptied in between, so the line found must come from that change of
// board.
TEST(MemoryBadData, TheRunPlaysOnAsFarAsThePicturesReach) {
    MemoryScene scene;
    scene.faces = 6;  // boards 1 to 5; board 6 needs 8
    MemoryGame memory(scene);
    MemoryGameManager::currentLevel = 5;
    memory.OpenAndStart();
    ASSERT_EQ(memory.BoardOnTable(), 5);
    memory.game().TakeLog();
    memory.ClearBoard();
    EXPECT_TRUE(HasLine(memory.game().TakeLog(), "Memory game: board 6 needs 8 face pictures, the scene has 6; the run ends"));
    EXPECT_TRUE(memory.Shown("PopUps/PopUpTimeUp"));
}

// Each block takes away one more way to end. The time-up and message pop-ups both fall back to the
// finished panel, and with that gone too the run leaves for the map.
TEST(MemoryBadData, AMissingPopUpGivesWayToAnotherOrToTheMap) {
    {
        SCOPED_TRACE("no time-up pop-up: the finished panel");
        MemoryScene scene;
        scene.timeUpPopUp = false;
        MemoryGame memory(scene);
        MemoryGameManager::startingTime = 2;
        memory.OpenAndStart();
        memory.game().Seconds(2);
        EXPECT_TRUE(HasLine(memory.game().TakeLog(),
                            "Memory game: the time-up pop-up \"PopUps/PopUpTimeUp\" is missing"));
        EXPECT_TRUE(memory.Shown("PopUps/PopUpFinished"));
        EXPECT_FALSE(memory.Card(1).enabled());
    }
    {
        SCOPED_TRACE("no message pop-up: the win still counts and the finished panel opens");
        MemoryScene scene;
        scene.messagePopUp = false;
        MemoryGame memory(scene);
        MemoryGameManager::levelToUnlock = 5;
        // Clearing board 6 is what wins the stop, so starting there needs a single board. The
        // unlocking must not hang on the pop-up that announces it.
        MemoryGameManager::currentLevel = 6;
        memory.OpenAndStart();
        memory.ClearBoard();
        EXPECT_TRUE(HasLine(memory.game().TakeLog(),
                            "Memory game: the message pop-up \"PopUps/PopUpMessage\" is missing"));
        EXPECT_EQ(GlobalVariables::unlockedLevels, (std::vector<int>{1, 5}));
        EXPECT_TRUE(memory.Shown("PopUps/PopUpFinished"));
    }
    {
        SCOPED_TRACE("no pop-up at all: back to the map");
        MemoryScene scene;
        scene.timeUpPopUp = scene.messagePopUp = scene.finishedPanel = false;
        MemoryGame memory(scene);
        MemoryGameManager::startingTime = 1;
        memory.OpenAndStart();
        memory.game().Seconds(1.1);
        EXPECT_TRUE(HasLine(memory.game().TakeLog(), "Memory game: no pop-up to end the run in; back to the map"));
        // The way back has two stages: the loading scene is reached about two seconds after the
        // run ends, and the map within one second more.
        memory.game().Seconds(2.1);
        ASSERT_EQ(memory.game().SceneName(), "LoadingAfterMiniGame");
        memory.game().Seconds(1);
        EXPECT_EQ(memory.game().SceneName(), "Map");
    }
}

// The stops 4 and 17 lie directly beside 5 and 16, which are accepted below, so a limit that is
// off by one shows here. The warning comes at the start of the run, before anything is won.
TEST(MemoryBadData, AStopThatIsNotAMiniGameStopIsNeverUnlocked) {
    for (int stop : {40, 17, 4, 0, -3}) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        MemoryGame memory;
        MemoryGameManager::levelToUnlock = stop;
        MemoryGameManager::currentLevel = 6;
        memory.OpenAndStart();
        const std::string line = "Memory game: map stop " + std::to_string(stop) +
                                 " is not a mini-game stop of the map; a win unlocks nothing";
        EXPECT_TRUE(HasLine(memory.game().TakeLog(), line));
        // The count is taken before the win and compared after it, so even a save that leaves the
        // list unchanged would be noticed.
        const long saves = memory.game().store().saveCount();
        memory.ClearBoard();
        EXPECT_EQ(GlobalVariables::unlockedLevels, std::vector<int>{1});
        EXPECT_FALSE(memory.game().store().HasKey("Unlocked"));
        EXPECT_EQ(memory.game().store().saveCount(), saves);
        EXPECT_TRUE(memory.Shown("PopUps/PopUpMessage")) << "the board is still praised";
        EXPECT_TRUE(memory.timer().gamePaused);
    }
    for (int stop : {5, 16}) {
        MemoryGame memory;
        MemoryGameManager::levelToUnlock = stop;
        memory.Open();
        EXPECT_TRUE(MemoryGameManager::IsMiniGameStop(stop)) << "stop " << stop;
    }
}

// Covers more than its name says: NaN, which is neither above nor below zero in any comparison,
// and 1e12, which is above zero but far too long. In each case 90 s are played, shown as 1:30.
TEST(MemoryBadData, AStartingTimeThatIsNotAboveZeroPlaysTheShortestCountdown) {
    for (float time : {0.0f, -5.0f, std::nanf(""), 1e12f}) {
        SCOPED_TRACE(time);
        MemoryGame memory;
        MemoryGameManager::startingTime = time;
        memory.Open();
        EXPECT_EQ(memory.TimerText(), "1:30");
        const auto log = memory.game().TakeLog();
        // Matches just the beginning and the end of the message, because the number between them
        // is printed differently for each of these values.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Memory game: starting time ", 0) == 0 && l.find("the countdown runs 90 s") != std::string::npos;
        }));
        // The static itself is corrected, not just the countdown made from it.
        EXPECT_EQ(MemoryGameManager::startingTime, 90);
    }
}

TEST(MemoryBadData, ABoardThatDoesNotExistStartsTheRunAtBoardOne) {
    MemoryGame memory;
    MemoryGameManager::currentLevel = 12;
    memory.OpenAndStart();
    EXPECT_TRUE(HasLine(memory.game().TakeLog(), "Memory game: board 12 does not exist; the run starts at board 1"));
    // Board 1 has 2 pictures on two cards each, so 4 dealt indices show that it was the board laid
    // out.
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 4u);
}

TEST(MemoryBadData, APictureListedTwiceIsUsedOnce) {
    MemoryScene scene;
    scene.faces = 24;  // the fixture's 22 pictures, then apple and pear again
    MemoryGame memory(scene);
    MemoryGameManager::currentLevel = 10;
    memory.Open();
    const auto log = memory.game().TakeLog();
    EXPECT_TRUE(HasLine(log, "Memory game: face picture \"memory/face-apple\" is listed twice; it is used once"));
    EXPECT_TRUE(HasLine(log, "Memory game: face picture \"memory/face-pear\" is listed twice; it is used once"));
    // Read before the deal, while the pool is still whole: 24 entries less the 2 repeats. Dealing
    // takes the chosen pictures out of it.
    EXPECT_EQ(memory.manager().listOfAllSprites.size(), 22u);
    memory.game().Seconds(0.35);
    const auto& chosen = memory.manager().selectedSprites;
    // A set of the pointers drops repeats, so 18 entries mean that no picture was chosen twice.
    EXPECT_EQ(std::set<const Sprite*>(chosen.begin(), chosen.end()).size(), 18u) << "18 different faces on board 10";
}

}  // namespace
}  // namespace garden::testing
