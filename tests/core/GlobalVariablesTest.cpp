// The progress store: first-start values, the stored texts of lists, flags and
// the next mini-game, what is and is not written, and progress that outlives
// the process.
#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/StartMiniGame.h"
#include "platform/Store.h"

#include <functional>

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// A world whose persistent objects are created after the test has filled the store.
class ProgressStoreTest : public ::testing::Test {
protected:
    // Leaves the persistent objects out, so a test can fill the store first and decide with Create
    // when the progress is loaded.
    ProgressStoreTest() : world_(CoreWorldOptions{.createPersistent = false}) {}
    // Expects a result that reads as false from the bootstrap. ASSERT returns from the function it
    // stands in, so a failure here ends Create but not the test that called it.
    void Create() { ASSERT_FALSE(CreatePersistentObjects(world_.engine())); }
    KeyValueStore& store() { return world_.store(); }
    CoreWorld world_;
};

TEST_F(ProgressStoreTest, EmptyStoreGivesTheFirstStartStateAndWritesNothing) {
    Create();
    // The extra frames give the new objects their first-frame hooks, so a write made there would
    // also be caught by the last check.
    world_.game().Step(3);
    EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1});
    EXPECT_TRUE(GV::finishedLevels.empty());
    EXPECT_EQ(GV::nextToPlay, 1);
    EXPECT_EQ(GV::lastFinished, -1);
    EXPECT_FALSE(GV::CGTutorialPassed);
    EXPECT_FALSE(GV::GFTutorialPassed);
    EXPECT_FALSE(GV::FSTutorialPassed);
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::Memory);
    EXPECT_TRUE(store().values().empty()) << "loading writes nothing";
}

// Create is not called here, so these are the values before any load. They differ from the
// first-start state: the unlocked list is empty instead of holding stop 1, and lastFinished is 0
// instead of -1.
TEST_F(ProgressStoreTest, ValuesBeforeCreationAreTheClassStartValues) {
    EXPECT_TRUE(GV::unlockedLevels.empty());
    EXPECT_EQ(GV::nextToPlay, 1);
    EXPECT_EQ(GV::lastFinished, 0);
    EXPECT_EQ(GV::SceneToLoad, "");
    EXPECT_FALSE(GV::levelLoad);
}

TEST_F(ProgressStoreTest, StoredProgressIsLoadedAtCreation) {
    store().SetString("Unlocked", "1,2,5,");
    // Out of order on purpose, as the list must come back in stored order and not sorted.
    // LastFinished is 4 though the list lacks 4, so the two keys are loaded independently of each
    // other.
    store().SetString("Finished", "2,1,");
    store().SetInt("Next", 5);
    store().SetInt("LastFinished", 4);
    Create();
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(GV::finishedLevels, (std::vector<int>{2, 1}));
    EXPECT_EQ(GV::nextToPlay, 5);
    EXPECT_EQ(GV::lastFinished, 4);
}

// The last element has its comma too. ParseListText relies on that, since it takes an element only
// when a comma closes it.
TEST(ListText, BuildsEveryElementWithItsComma) {
    EXPECT_EQ(GV::ListText({1, 2, 5}), "1,2,5,");
    EXPECT_EQ(GV::ListText({}), "");
    EXPECT_EQ(GV::ListText({-3, 0, 12}), "-3,0,12,");
}

TEST(ListText, ParsesAndRoundTrips) {
    Harness game;  // an engine for the log
    struct Case {
        const char* text;
        std::vector<int> list;
    };
    const Case cases[] = {
        {"1,2,5,", {1, 2, 5}},
        {"3,4", {3}},  // text after the last comma is ignored
        {"", {}},
        {"-7,", {-7}},
        {"2147483647,-2147483648,", {2147483647, -2147483648}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> list;
        // The key name doesn't affect the parsing; it is there to be named in the log line for a
        // bad element.
        GV::ParseListText(c.text, list, "Unlocked");
        EXPECT_EQ(list, c.list);
        std::vector<int> again;
        // The round trip compares lists and not texts, as the text may change: "3,4" parses to
        // {3}, which is written back as "3,".
        GV::ParseListText(GV::ListText(list), again, "Unlocked");
        EXPECT_EQ(again, list);
    }
    // Neither an empty text nor an unclosed last element counts as damage, so none of these rows
    // may log.
    EXPECT_TRUE(game.TakeLog().empty());
}

// An element must be a whole number from end to end: "7a" is not read as 7 nor "2.5" as 2. The
// empty element between two commas is bad as well. The elements after a bad one are still read.
TEST(ListText, ElementsThatAreNotNumbersAreSkippedWithALogLine) {
    Harness game;
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1,x,3,", {1, 3}},
        {"1,,3,", {1, 3}},
        {"4,99999999999,5,", {4, 5}},  // beyond 32 bits
        {"2.5,6,", {6}},
        {"7a,8,", {8}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        std::vector<int> list;
        GV::ParseListText(text, list, "Finished");
        EXPECT_EQ(list, expected);
        const auto log = game.TakeLog();
        // Each row has one bad element and so expects one line. ASSERT stops the test here if the
        // count is wrong, before log[0] could reach into an empty log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("\"Finished\""), std::string::npos) << log[0];
    }
}

TEST_F(ProgressStoreTest, DamagedStoredListLoadsItsGoodElements) {
    store().SetString("Unlocked", "1,two,3,");
    Create();
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 3}));
}

// Without an unlocked stop the map would have nothing to play, so a list that reads empty falls
// back to stop 1 and says so in the log. This covers both a value of the wrong type and a text
// whose elements are all bad.
TEST_F(ProgressStoreTest, UnlockedListThatReadsEmptyKeepsStopOneUnlocked) {
    for (bool asNumber : {false, true}) {
        SCOPED_TRACE(asNumber ? "a number under the key" : "text without a stop");
        // Clears the previous round's value, so each round sees only its own kind of damage.
        store().DeleteAll();
        if (asNumber)
            store().SetInt("Unlocked", 3);
        else
            store().SetString("Unlocked", "x,");
        // Emptied so that the stop 1 found below can only come from the load and not from an
        // earlier round.
        GV::unlockedLevels.clear();
        GV::LoadUnlockedLevelsFromPrefs(store());
        EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1});
        bool logged = false;
        // The damaged text may log its bad element too, so any one matching line is enough.
        for (const auto& l : world_.game().TakeLog()) logged |= l.find("\"Unlocked\" holds no stop") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

TEST_F(ProgressStoreTest, SavedUnlockedListIsWrittenAndFlushed) {
    Create();
    GV::unlockedLevels = {1, 2, 5};
    const long saves = store().saveCount();
    GV::SaveUnlockedLevelsToPrefs(store());
    EXPECT_EQ(store().GetString("Unlocked"), "1,2,5,");
    EXPECT_EQ(store().saveCount(), saves + 1);
    GV::finishedLevels = {};
    GV::SaveFinished(store());
    EXPECT_TRUE(store().HasKey("Finished"));
    // An empty list is stored as an empty text and not left out. The default "absent" tells the
    // two apart, since both would otherwise read as empty.
    EXPECT_EQ(store().GetString("Finished", "absent"), "");
}

// 1 is also what an absent key loads as, so it is not stored. The rule looks only at the value in
// memory: with 4 in the store and 1 in memory the 4 stays, and the store changes only once memory
// holds 2 or more.
TEST_F(ProgressStoreTest, SaveNextToPlayWithOneWritesNothing) {
    Create();
    GV::nextToPlay = 1;
    const long saves = store().saveCount();
    GV::SaveNextToPlay(store());
    EXPECT_FALSE(store().HasKey("Next")) << "absent stays absent";
    EXPECT_EQ(store().saveCount(), saves) << "no flush either";

    store().SetInt("Next", 4);
    GV::SaveNextToPlay(store());
    EXPECT_EQ(store().GetInt("Next"), 4) << "an older value stays as it was";

    GV::nextToPlay = 2;
    GV::SaveNextToPlay(store());
    EXPECT_EQ(store().GetInt("Next"), 2);
    EXPECT_EQ(store().saveCount(), saves + 1);
}

// Three outcomes, not two: an absent key clears the flag, the exact text "true" sets it, and any
// other text leaves it as it was. That is why "True" appears twice, once with the flag false
// before and once with it true.
TEST_F(ProgressStoreTest, TutorialFlagsLoadOnlyFromTheExactTextTrue) {
    struct Case {
        const char* stored;  // nullptr: key absent
        bool before;
        bool after;
    };
    const Case cases[] = {
        {nullptr, true, false}, {"true", false, true}, {"True", false, false},
        {"True", true, true},   {"", true, true},      {"yes", false, false},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        store().DeleteAll();
        if (c.stored) store().SetString("CGTut", c.stored);
        // Set after Create, which loads the flags itself, and right before the load under test, so
        // the row's starting value is the one that the load meets.
        GV::CGTutorialPassed = c.before;
        GV::LoadTutorialVars(store());
        EXPECT_EQ(GV::CGTutorialPassed, c.after);
    }
}

TEST_F(ProgressStoreTest, PassingATutorialStoresTrueAndFlushes) {
    Create();
    // Each row ties the function to its key and to the address of its flag, so a function that set
    // another tutorial's flag or wrote under another key would fail its row.
    const std::tuple<void (*)(KeyValueStore&), const char*, bool*> passes[] = {
        {&GV::CGTutorialPass, "CGTut", &GV::CGTutorialPassed},
        {&GV::GFTutorialPass, "GFTut", &GV::GFTutorialPassed},
        {&GV::FSTutorialPass, "FSTut", &GV::FSTutorialPassed},
    };
    for (auto [pass, key, flag] : passes) {
        SCOPED_TRACE(key);
        // Read anew for each row, because the pass before it has already flushed once.
        const long saves = store().saveCount();
        pass(store());
        EXPECT_TRUE(*flag);
        EXPECT_EQ(store().GetString(key), "true");
        EXPECT_EQ(store().saveCount(), saves + 1);
    }
}

TEST_F(ProgressStoreTest, NextMiniGameLoadsAsFruitSliceForAnyTextButMemory) {
    const std::pair<const char*, MiniGameType> cases[] = {
        {nullptr, MiniGameType::Memory},     {"Memory", MiniGameType::Memory},
        {"FruitSlice", MiniGameType::FruitSlice}, {"", MiniGameType::FruitSlice},
        {"memory", MiniGameType::FruitSlice},
    };
    Create();
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE(stored ? stored : "(absent)");
        store().DeleteAll();
        if (stored) store().SetString("MGT", stored);
        // Starts from the opposite of the expected type, so a load that left the static alone
        // can't pass. For the row "memory" it starts as Memory and must become FruitSlice, as the
        // comparison minds the case.
        StartMiniGame::miniGameType = expected == MiniGameType::Memory ? MiniGameType::FruitSlice : MiniGameType::Memory;
        GV::LoadMiniGameType(store());
        EXPECT_EQ(StartMiniGame::miniGameType, expected);
    }
}

// The name is put in the store, but the save count stays the same. It is up to a later flush, from
// any other save, to make it last.
TEST_F(ProgressStoreTest, SavingTheNextMiniGameWritesItsNameWithoutFlushing) {
    Create();
    const long saves = store().saveCount();
    StartMiniGame::miniGameType = MiniGameType::FruitSlice;
    GV::SaveMiniGameType(store());
    EXPECT_EQ(store().GetString("MGT"), "FruitSlice");
    StartMiniGame::miniGameType = MiniGameType::Memory;
    GV::SaveMiniGameType(store());
    EXPECT_EQ(store().GetString("MGT"), "Memory");
    EXPECT_EQ(store().saveCount(), saves);
}

// The component loads the store again when its scene comes in. The values stay the same only
// because FinishLevel had written all of them; anything kept in memory alone would be lost at this
// point.
TEST_F(ProgressStoreTest, ASecondComponentReloadsTheSameValues) {
    Create();
    world_.manager().mapLevelNumber = 1;
    world_.manager().FinishLevel(false);
    const auto unlocked = GV::unlockedLevels;
    const auto finished = GV::finishedLevels;
    world_.game().AddScene("MoreProgress",
                           R"({ "objects": [ { "name": "Again", "components": [ { "kind": "GlobalVariables" } ] } ] })");
    world_.Load("MoreProgress");
    EXPECT_EQ(GV::unlockedLevels, unlocked);
    EXPECT_EQ(GV::finishedLevels, finished);
    EXPECT_EQ(GV::nextToPlay, 2);
    EXPECT_EQ(GV::lastFinished, 1);
}

TEST_F(ProgressStoreTest, DisableLogSwitchesOffGameLogLines) {
    Create();
    GameObject* holder = world_.game().Find("Persistent/GlobalVariables");
    ASSERT_NE(holder, nullptr);
    // The method is called by its name through the object, not through the component's type, so
    // renaming DisableLog means changing this text as well.
    holder->SendMessage("DisableLog");
    LogLine("after");
    EXPECT_FALSE(Contains(world_.game().TakeLog(), "after"));
}

// Progress written in one run is read by the next, through the SQLite file.
TEST(ProgressAcrossRuns, FinishedStopsSurviveARestart) {
    // Declared before both worlds so that the folder outlives them; the inner block ends the first
    // run before the second opens the same file.
    TempDir data;
    {
        CoreWorld first(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
        first.manager().mapLevelNumber = 1;
        first.manager().FinishLevel(false);
        first.manager().mapLevelNumber = 2;
        first.manager().FinishLevel(false);
        StartMiniGame::miniGameType = MiniGameType::FruitSlice;
        GV::SaveMiniGameType(first.store());  // kept by the next flush
        // This pass flushes the store, and the mini-game type set just before goes to the file
        // along with it.
        GV::CGTutorialPass(first.store());
    }
    // Creating the world also creates the persistent objects, so the stored progress is loaded by
    // the time this line is done.
    CoreWorld second(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GV::finishedLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(GV::nextToPlay, 3);
    EXPECT_EQ(GV::lastFinished, 2);
    EXPECT_TRUE(GV::CGTutorialPassed);
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::FruitSlice);
}

TEST(ProgressAcrossRuns, AResetMapSurvivesARestart) {
    TempDir data;
    {
        CoreWorld first(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
        first.manager().mapLevelNumber = 1;
        first.manager().FinishLevel(false);
        first.manager().ResetMap();
    }
    // Loading from the emptied store gives the first-start values without writing them, so the
    // store must still be empty at the end.
    CoreWorld second(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
    EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1});
    EXPECT_TRUE(GV::finishedLevels.empty());
    EXPECT_TRUE(second.store().values().empty());
}

}  // namespace
}  // namespace garden::testing

namespace garden::testing {
namespace {

// Progress another writer (a second copy, another program) put in the file
// after this run loaded: stops 1 to 4 unlocked, 1 to 3 finished.
void AnotherWriterGoesFurther(const std::filesystem::path& file) {
    // A second store opened on the file the running world also has open. That world has already
    // loaded its progress and doesn't learn of these values until its next write.
    SqliteStore other(file);
    other.SetString("Unlocked", "1,2,3,4,");
    other.SetString("Finished", "1,2,3,");
    other.SetInt("Next", 4);
    other.SetInt("LastFinished", 3);
    other.Save();
}

// Each write joins this run's values with the file's, and memory takes over the result. In the
// first row this run holds unlocked {1, 2}, next 2 and last 1 after finishing stop 1; against the
// file that gives {1, 2, 3, 4}, 4 and 3. In the last row stop 6 is new to the file's finished list
// and its 6 beats the 3.
TEST(ProgressMerge, AWriteOfStaleProgressNeverTakesBackWhatAnotherWriterSaved) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> play;  // what this stale run does
        std::vector<int> unlocked, finished;      // both in memory and in the file afterwards
        int next, lastFinished;
    };
    const Case cases[] = {
        {"this run finishes stop 1", [](GameManager& gm) { gm.mapLevelNumber = 1; gm.FinishLevel(false); },
         {1, 2, 3, 4}, {1, 2, 3}, 4, 3},
        {"this run wins the mini-game of stop 5", [](GameManager& gm) { gm.UnlockLevel(5); },
         {1, 2, 3, 4, 5}, {1, 2, 3}, 4, 3},
        {"this run finishes stop 6, further than the other",
         [](GameManager& gm) { gm.mapLevelNumber = 6; gm.FinishLevel(false); }, {1, 2, 3, 4}, {1, 2, 3, 6}, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        CoreWorld world(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
        // Confirms that this run loaded before the other writer came, since otherwise its progress
        // would not be stale and there would be nothing to merge.
        ASSERT_EQ(GV::unlockedLevels, std::vector<int>{1});
        AnotherWriterGoesFurther(data.path() / "progress.sqlite");

        c.play(world.manager());
        EXPECT_EQ(GV::unlockedLevels, c.unlocked) << "this run holds the other's progress from now on";
        EXPECT_EQ(GV::finishedLevels, c.finished);
        EXPECT_EQ(GV::nextToPlay, c.next);
        EXPECT_EQ(GV::lastFinished, c.lastFinished);
        // Opened separately, so that the checks read what reached the file and not what the
        // world's own store holds.
        SqliteStore file(data.path() / "progress.sqlite");
        EXPECT_EQ(file.GetString("Unlocked"), GV::ListText(c.unlocked));
        EXPECT_EQ(file.GetString("Finished"), GV::ListText(c.finished));
        EXPECT_EQ(file.GetInt("Next"), c.next);
        EXPECT_EQ(file.GetInt("LastFinished"), c.lastFinished);
    }
}

TEST(ProgressMerge, TheMapResetStillTakesEverythingBack) {
    TempDir data;
    CoreWorld world(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
    AnotherWriterGoesFurther(data.path() / "progress.sqlite");
    world.manager().ResetMap();
    // The write after the reset is the real test: a merge with anything left over would bring
    // stops 3 and 4 back, but the list becomes just {1, 2}.
    world.manager().UnlockLevel(2);
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2}));
    SqliteStore file(data.path() / "progress.sqlite");
    EXPECT_EQ(file.GetString("Unlocked"), "1,2,");
    EXPECT_FALSE(file.HasKey("Finished"));
    EXPECT_FALSE(file.HasKey("LastFinished"));
}

TEST(ProgressMerge, ListsMergeInTheFilesOrderWithThisRunsNewStopsAfter) {
    struct Case {
        // Typed as StoreValue because a key can hold a number where a list is expected; such a
        // value from the file is set aside for this run's list.
        StoreValue inFile, mine, merged;
    };
    const Case cases[] = {
        {std::string("1,2,3,4,"), std::string("1,2,5,"), std::string("1,2,3,4,5,")},
        {std::string("3,1,"), std::string("1,2,3,"), std::string("3,1,2,")},
        {std::string(""), std::string("1,"), std::string("1,")},
        {std::string("1,x,2,"), std::string("4,"), std::string("1,2,4,")},  // a damaged element is dropped
        {7, std::string("1,"), std::string("1,")},                          // not a list: ours
    };
    // The file's elements come first in their own order, then those of mine it lacks. "3,1," with
    // "1,2,3," keeps 3 and 1 in place and adds only the 2.
    for (const Case& c : cases) EXPECT_EQ(GV::MergeLists(c.inFile, c.mine), c.merged);
    // The larger number wins from either side. A text from the file doesn't count even if it looks
    // like a number, so "9" loses to 4.
    EXPECT_EQ(GV::MergeFurthest(4, 2), StoreValue(4));
    EXPECT_EQ(GV::MergeFurthest(2, 4), StoreValue(4));
    EXPECT_EQ(GV::MergeFurthest(std::string("9"), 4), StoreValue(4));
}

}  // namespace
}  // namespace garden::testing
