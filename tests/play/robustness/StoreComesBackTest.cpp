// A store file that another program holds locked past the wait at start: the
// game plays on with its progress in memory, the grown-ups' corner says it is
// not kept yet, and once the file is free the next save or scene load opens
// it, reads the progress it holds and lays this run's over it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/GrownUpNotes.h"
#include "core/SoundManager.h"
#include "play/core/PlayFixture.h"
#include "platform/Store.h"
#include "support/TempDir.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;
constexpr auto kHeldFor = std::chrono::seconds(8);

// Another program's connection holding the file's write lock for kHeldFor,
// from now; join the thread to know it has let go.
std::thread HoldLocked(const std::filesystem::path& file) {
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    return std::thread([other] {
        std::this_thread::sleep_for(kHeldFor);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
}

TEST(StoreComesBack, AStoreLockedForEightSecondsAtStartIsOpenedLaterAndKeepsBothRunsProgress) {
    TempDir data;
    const auto file = data.path() / "progress.sqlite";
    {
        // An earlier run finished stops 1 to 3.
        SqliteStore earlier(file);
        earlier.SetString("Unlocked", "1,2,3,4,");
        earlier.SetString("Finished", "1,2,3,");
        earlier.SetInt("Next", 4);
        earlier.SetInt("LastFinished", 3);
        earlier.SetString("CGTut", "true");
        earlier.SetInt("SoundOn", 1);
        earlier.SetInt("MusicOn", 0);  // a grown-up turned the music off
        earlier.Save();
    }
    // Another program holds the file for 8 s, longer than the game waits at start.
    std::thread holder = HoldLocked(file);

    HarnessOptions options;
    options.sqliteStore = true;
    options.dataDir = data.path();
    Harness game(options);
    AddStandInScenes(game);
    StartAt(game, "Map");
    EXPECT_FALSE(game.store().keeping());
    EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1}) << "nothing could be read";
    EXPECT_NE(GrownUpNotes::Of("store"), "") << "the grown-ups' corner says progress is not kept yet";
    EXPECT_EQ(SoundManager::musicOn, 1) << "the file's switches are not known yet";

    // The child plays stop 1 meanwhile; its save finds the file still held.
    game.Click(Stop(1));
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "CleaningGarden1");
    GameManager::instance->FinishLevel(true);
    EXPECT_FALSE(game.store().keeping());
    EXPECT_TRUE(game.store().unsaved());

    holder.join();
    // Back to the map: the scene load finds the file free.
    game.Seconds(0.5);
    game.Click("Canvas/PopUps/PopUpLevelCompleteGardenDecoration/AnimationHolder/Body/ButtonMap");
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "Map");
    EXPECT_TRUE(game.store().keeping());
    EXPECT_FALSE(game.store().unsaved());
    EXPECT_EQ(GrownUpNotes::Of("store"), "");
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(GV::finishedLevels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GV::nextToPlay, 4);
    EXPECT_EQ(GV::lastFinished, 3);
    EXPECT_TRUE(GV::CGTutorialPassed) << "what only the file knew is read too";
    EXPECT_EQ(SoundManager::musicOn, 0) << "the music switch the grown-up left off is honoured";

    game.store().SetInt("SoundOn", 0);  // a later change of this run
    game.store().Save();
    SqliteStore reread(file);
    EXPECT_EQ(reread.GetString("Unlocked"), "1,2,3,4,");
    EXPECT_EQ(reread.GetString("Finished"), "1,2,3,");
    EXPECT_EQ(reread.GetInt("Next"), 4);
    EXPECT_EQ(reread.GetInt("LastFinished"), 3);
    EXPECT_EQ(reread.GetInt("SoundOn", 1), 0);
}

TEST(StoreComesBack, TheDailyRewardStreakInAFileLockedAtStartIsNotTakenBackWhenItOpens) {
    TempDir data;
    const auto file = data.path() / "progress.sqlite";
    std::string quitTime;
    {
        // An earlier run reached the third reward day.
        SqliteStore earlier(file);
        earlier.SetInt("LevelReward", 3);
        earlier.SetString("VremeQuit", "12/30/2026 10:00:00");
        earlier.Save();
        quitTime = earlier.GetString("VremeQuit");
    }
    std::thread holder = HoldLocked(file);

    HarnessOptions options;
    options.sqliteStore = true;
    options.dataDir = data.path();
    Harness game(options);
    StartAt(game, "Home");  // the daily reward looks at the day while the file is held
    EXPECT_FALSE(game.store().keeping());
    game.Seconds(0.5);
    holder.join();
    game.Load("Map");  // the scene load finds the file free
    game.Seconds(0.5);
    ASSERT_TRUE(game.store().keeping());
    game.engine().SetPaused(true);  // a pause writes the quit time as it always does
    game.engine().SetPaused(false);
    game.store().Save();

    SqliteStore reread(file);
    EXPECT_EQ(reread.GetInt("LevelReward"), 3) << "the streak the file held is kept";
    EXPECT_EQ(reread.GetString("VremeQuit"), quitTime) << "the next start judges the day from the file";
}

TEST(StoreComesBack, ASaveWhileAnotherProgramHoldsTheFileIsWrittenOnALaterFrame) {
    TempDir data;
    HarnessOptions options;
    options.sqliteStore = true;
    options.dataDir = data.path();
    Harness game(options);
    AddStandInScenes(game);
    StartAt(game, "Map");
    const auto file = data.path() / "progress.sqlite";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameManager::instance->UnlockLevel(2);  // a won mini-game's unlock, say
    EXPECT_TRUE(game.store().unsaved()) << "the save came back at once instead of waiting";
    game.Step(3);
    EXPECT_TRUE(game.store().unsaved()) << "still held";
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2})) << "the change is kept";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    game.Step();
    EXPECT_FALSE(game.store().unsaved());
    EXPECT_EQ(SqliteStore(file).GetString("Unlocked"), "1,2,");
}

}  // namespace
}  // namespace garden::testing
