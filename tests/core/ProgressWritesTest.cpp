// The writes of one game operation reach the store file together, and a store
// left half-written by an older build is healed when it is loaded.
#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/Store.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// These tests run one operation of the game manager at a time and check what it leaves in the
// store. The in-memory cases compare the save counter before and after and then the whole key map,
// so a second flush and a stray key both fail. The file-backed cases let the world go out of scope
// and open the same SQLite file with a store of their own, so they see what reached the disk. The
// healing cases fill the store before the progress is loaded, because the repair belongs to that
// load.
TEST(OneWritePerOperation, EachOperationFlushesOnceWithTheValuesOfToday) {
    struct Case {
        const char* what;
        int stop;                      // the stop finished, or 0
        int unlock;                    // the stop unlocked, or 0
        bool reset;
        std::map<std::string, StoreValue, std::less<>> stored;  // the store afterwards, every key
    };
    const Case cases[] = {
        {"finishing stop 1 the first time", 1, 0, false,
         {{"LastFinished", 1}, {"Finished", std::string("1,")}, {"Next", 2}, {"Unlocked", std::string("1,2,")}}},
        {"finishing stop 4, which unlocks nothing", 4, 0, false,
         {{"LastFinished", 4}, {"Finished", std::string("1,2,3,4,")}, {"Next", 4}}},
        {"a mini-game unlocking stop 5", 0, 5, false, {{"Next", 5}, {"Unlocked", std::string("1,2,3,4,5,")}}},
        {"a map reset", 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreWorld world;
        // This progress goes straight into the globals and not into the store, so the key map at
        // the end holds only what the operation itself wrote. Finishing stop 1 starts from the
        // progress of a new world instead.
        if (c.stop != 1) {
            GV::unlockedLevels = {1, 2, 3, 4};
            GV::finishedLevels = {1, 2, 3};
            GV::nextToPlay = 4;
            GV::lastFinished = 3;
        }
        // Taken after the set-up, so that only the flushes of the operation count.
        const long saves = world.store().saveCount();
        if (c.stop) {
            world.manager().mapLevelNumber = c.stop;
            world.manager().FinishLevel(false);
        } else if (c.unlock) {
            world.manager().UnlockLevel(c.unlock);
        } else {
            world.manager().ResetMap();
        }
        EXPECT_EQ(world.store().saveCount(), saves + 1) << "one flush, so one transaction";
        // Compares every key, so a missing entry matters as well: finishing stop 4 must not write
        // "Unlocked", and a reset must leave the map empty.
        EXPECT_TRUE(world.store().values() == c.stored);
    }
}

TEST(OneWritePerOperation, AFinishedStopIsInTheFileWholeAfterARestart) {
    TempDir data;
    {
        CoreWorld first(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
        first.manager().mapLevelNumber = 1;
        first.manager().FinishLevel(false);
    }
    // Opened after the block above has destroyed the world, as a new run would find the file.
    SqliteStore file(data.path() / "progress.sqlite");
    EXPECT_EQ(file.GetInt("Next"), 2);
    EXPECT_EQ(file.GetString("Unlocked"), "1,2,");
    EXPECT_EQ(file.GetString("Finished"), "1,");
    EXPECT_EQ(file.GetInt("LastFinished"), 1);
}

// What an older build left when it was killed between writing the next stop
// and the unlocked list of a first finish of stop 1.
void WriteKilledBetweenTheWrites(const std::filesystem::path& dataDir) {
    SqliteStore s(dataDir / "progress.sqlite");
    s.SetInt("LastFinished", 1);
    s.SetString("Finished", "1,");
    // Next is now 2 while no "Unlocked" key exists, which is the gap the load has to close.
    s.SetInt("Next", 2);
    s.Save();
}

TEST(HealingAtLoad, ANextStopThatIsLockedIsUnlockedWithALogLine) {
    TempDir data;
    WriteKilledBetweenTheWrites(data.path());
    {
        // The file has to be prepared before this line: the constructor already loads the
        // progress, and the checks follow without any further call.
        CoreWorld world(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
        EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2}));
        EXPECT_EQ(GV::nextToPlay, 2);
        EXPECT_TRUE(Contains(world.game().TakeLog(),
                             "Stored progress: stop 2 is the next to play but was not unlocked; it is unlocked now"));
        // Stop 2 plays on like any next stop: finishing it unlocks stop 3.
        world.manager().mapLevelNumber = 2;
        world.manager().FinishLevel(false);
        EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2, 3}));
    }
    SqliteStore file(data.path() / "progress.sqlite");
    EXPECT_EQ(file.GetString("Unlocked"), "1,2,3,");
    EXPECT_EQ(file.GetInt("Next"), 3);
}

TEST(HealingAtLoad, ConsistentProgressIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::map<std::string, StoreValue> stored;
    };
    // Without a stored list stop 1 still counts as unlocked, so a Next of 1 agrees with it and
    // needs no repair.
    const Case cases[] = {
        {"first start", {}},
        {"next stop unlocked", {{"Next", 3}, {"Unlocked", std::string("1,2,3,")}}},
        {"next stop 1 without a list", {{"Next", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The persistent objects are held back, since creating them loads the progress and the
        // store must be filled first.
        CoreWorld world(CoreWorldOptions{.createPersistent = false});
        for (const auto& [key, value] : c.stored) {
            if (const int* i = std::get_if<int>(&value)) world.store().SetInt(key, *i);
            else world.store().SetString(key, std::get<std::string>(value));
        }
        world.store().Save();
        // Read after the test's own Save, so any later difference comes from the load.
        const long saves = world.store().saveCount();
        ASSERT_FALSE(CreatePersistentObjects(world.engine()));
        EXPECT_EQ(world.store().saveCount(), saves) << "nothing written";
        for (const std::string& line : world.game().TakeLog()) EXPECT_EQ(line.find("Stored progress"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace garden::testing
