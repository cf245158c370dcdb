// The game manager: one instance, finishing and unlocking stops, the level
// countdown and its display, the map reset, the back key and the scene-loaded
// handler.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreWorld.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/Menu.h"
#include "core/StartMiniGame.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// The tests count this log line to learn how many times the scene-loaded handler ran, usually
// after emptying the log with TakeLog so that earlier loads don't count.
constexpr const char* kHandlerLine = "Handler OnSceneLoaded (ucitava nivo)";

// A path that finds no object reads as not shown, and activeInHierarchy also needs every parent to
// be active. A false result therefore doesn't tell a hidden pop-up from an absent one.
bool Shown(Harness& game, const std::string& path) {
    GameObject* o = game.Find(path);
    return o && o->activeInHierarchy();
}

// Asks the menu's own open flag, which is a separate matter from the object being active; the
// pop-up tests check both where both count. A missing Menu reads as closed.
bool IsOpen(Harness& game, const std::string& path) {
    Menu* m = game.Get<Menu>(path);
    return m && m->IsOpen();
}

// The fallback text can't equal any countdown text, so a missing label fails the comparison with a
// readable message instead of dereferencing null.
std::string TimerLabel(Harness& game) {
    Text* t = game.Get<Text>("Canvas/TimerDisplay/Label");
    return t ? t->text : "(no label)";
}

// ---------------------------------------------------------------- creation

TEST(GameManagerCreation, LaterCopiesDestroyThemselves) {
    CoreWorld world;
    // The raw pointer is kept so that the later checks compare identity: after each load the
    // instance must be this very object, not merely some manager.
    GameManager* first = GameManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->toolsOrder(), (std::vector<ToolType>{ToolType::Rake, ToolType::Broom, ToolType::Clippers,
                                                           ToolType::CleaningLiquid, ToolType::Sponge,
                                                           ToolType::Duster}));
    // A scene whose single object carries a second GameManager. Loading it makes the copy come to
    // life while the first instance is still set, which is the condition for it to remove its own
    // object.
    world.game().AddScene("Copy", R"({ "objects": [ { "name": "Copy", "components": [ { "kind": "GameManager" } ] } ] })");
    world.Load("Copy");
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(world.game().Find("Copy"), nullptr) << "the copy's object is gone at once";
    world.Load("Map");
    EXPECT_EQ(GameManager::instance.get(), first) << "the first one persists across loads";
}

// ---------------------------------------------------------------- finishing and unlocking

struct FinishCase {
    const char* what;
    std::vector<int> unlocked, finished;
    // The values of nextToPlay and lastFinished before the finish; nextAfter and lastAfter hold
    // what they must be afterwards. A last of -1 means no stop has been finished yet.
    int next, last;
    // Goes into mapLevelNumber, which is how FinishLevel learns which stop was played.
    int stop;
    std::vector<int> unlockedAfter, finishedAfter;
    int nextAfter, lastAfter;
};

TEST(LevelChoice, NamesTheSceneOfEachKind) {
    struct Case {
        LevelChoice choice;
        const char* scene;
    };
    // The initialisers are kind, level number, map stop. Cleaning and decoration levels have a
    // scene per level, so the number is appended: kind CleaningGarden with 2 gives
    // "CleaningGarden2". The flower kinds share one scene, so their 4 and 2 leave no trace in the
    // name. A value outside the enum gives an empty name.
    const Case cases[] = {{{LevelType::CleaningGarden, 2, 5}, "CleaningGarden2"},
                          {{LevelType::GardenDecoration, 3, 12}, "GardenDecoration3"},
                          {{LevelType::GardeningFlowers, 4, 14}, "GardeningFlowers"},
                          {{LevelType::FlowerShop, 2, 7}, "FlowerShop"},
                          {{LevelType(9), 1, 1}, ""}};
    for (const Case& c : cases) EXPECT_EQ(c.choice.SceneName(), c.scene);
}

// Follows one choice through to the target scene: the manager keeps the choice, SceneToLoad
// carries the name to the transition, and the transition moves on to it by itself within half a
// second.
TEST(ChooseLevel, HandsTheLevelOverAndLeavesThroughTheTransition) {
    CoreWorld world;
    world.Enter("GardeningFlowers");
    GV::showBackInterstitial = GV::showCheckInterstitial = true;  // left over from a back-to-map button
    ASSERT_TRUE(world.manager().ChooseLevel({LevelType::FlowerShop, 1, 4}));
    GameManager& gm = world.manager();
    EXPECT_EQ(gm.CurrentLevel(), (LevelChoice{LevelType::FlowerShop, 1, 4}));
    EXPECT_TRUE(GV::levelLoad);
    EXPECT_EQ(GV::SceneToLoad, "FlowerShop");
    EXPECT_FALSE(GV::showBackInterstitial);
    EXPECT_FALSE(GV::showCheckInterstitial);
    // The scene name is checked only after a further frame, by which time the transition scene is
    // in place; the globals above are already set when ChooseLevel returns.
    world.game().Step();
    EXPECT_EQ(world.game().SceneName(), "TransitionScene");
    // Drops what was logged up to the transition, so the count below covers just the load of the
    // chosen level. Nothing in this test registers the handler, so the single line also shows that
    // ChooseLevel did.
    world.game().TakeLog();
    world.game().Seconds(0.5);
    EXPECT_EQ(world.game().SceneName(), "FlowerShop");
    EXPECT_EQ(Count(world.game().TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 1);
}

TEST(ChooseLevel, ALevelWithoutASceneHandsNothingOverAndStays) {
    CoreWorld world;
    world.Enter("Map");
    GameManager& gm = world.manager();
    // A copy, not a reference, so that it still holds the old choice if the call were to change
    // the manager's.
    const LevelChoice before = gm.CurrentLevel();
    world.game().TakeLog();
    EXPECT_FALSE(gm.ChooseLevel({LevelType::CleaningGarden, 7, 9}));
    EXPECT_EQ(gm.CurrentLevel(), before);
    EXPECT_FALSE(GV::levelLoad);
    EXPECT_EQ(GV::SceneToLoad, "");
    // A full second is twice the time the transition gets in the test above, so a load that was
    // started by mistake would have shown itself by now.
    world.game().Seconds(1);
    EXPECT_EQ(world.game().SceneName(), "Map");
    const auto log = world.game().TakeLog();
    // rfind with position 0 matches only at the start of the line, so the entry must be an error
    // line, and it must name the scene that could not be found.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("Error: ", 0) == 0 && l.find("CleaningGarden7") != std::string::npos;
    })) << ::testing::PrintToString(log);
}

TEST(ChooseLevel, TheMapTellsTheManagerTheLevelOfEveryStop) {
    CoreWorld world;
    world.Enter("Map");
    GameManager& gm = world.manager();
    // Eight is the default of CoreWorldOptions::stops. The level number counts within a kind, not
    // along the map: in the order CG1, GD1, GF, FS, CG2, stop 5 is the second cleaning level and
    // stop 3 the first flower level.
    ASSERT_EQ(gm.mapStops.size(), 8u);
    ASSERT_NE(gm.MapStop(5), nullptr);
    EXPECT_EQ(*gm.MapStop(5), (LevelChoice{LevelType::CleaningGarden, 2, 5}));
    EXPECT_EQ(*gm.MapStop(3), (LevelChoice{LevelType::GardeningFlowers, 1, 3}));
    EXPECT_EQ(gm.MapStop(9), nullptr) << "a stop the map does not have";
}

// A first finish appends the stop and makes it lastFinished. Stops 1 to 3 also unlock the stop
// after them. nextToPlay moves on only if the following stop is unlocked by then: finishing 5 with
// 6 unlocked moves it from 5 to 6, while finishing 6 with 7 locked leaves it at 6. Replaying a
// finished stop changes none of the four values.
TEST(FinishLevel, RecordsTheStopAndUnlocksOnlyFromStopsOneToThree) {
    const FinishCase cases[] = {
        {"stop 1 first time", {1}, {}, 1, -1, 1, {1, 2}, {1}, 2, 1},
        {"stop 3 first time", {1, 2, 3}, {1, 2}, 3, 2, 3, {1, 2, 3, 4}, {1, 2, 3}, 4, 3},
        {"stop 4 unlocks nothing", {1, 2, 3, 4}, {1, 2, 3}, 4, 3, 4, {1, 2, 3, 4}, {1, 2, 3, 4}, 4, 4},
        {"stop 5 with stop 6 already won", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, 5, 4, 5, {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5}, 6, 5},
        {"stop 6 with stop 7 locked", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}, 6, 5, 6, {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6}, 6, 6},
        {"replaying stop 1", {1, 2, 3}, {1, 2}, 3, 2, 1, {1, 2, 3}, {1, 2}, 3, 2},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress lives in statics of GlobalVariables, so each row gets a new world with an empty
        // store. The row's values must be set after this line, because creating the persistent
        // objects loads the progress and would overwrite them.
        CoreWorld world;
        GV::unlockedLevels = c.unlocked;
        GV::finishedLevels = c.finished;
        GV::nextToPlay = c.next;
        GV::lastFinished = c.last;
        world.manager().mapLevelNumber = c.stop;
        world.manager().FinishLevel(false);
        EXPECT_EQ(GV::unlockedLevels, c.unlockedAfter);
        EXPECT_EQ(GV::finishedLevels, c.finishedAfter);
        EXPECT_EQ(GV::nextToPlay, c.nextAfter);
        EXPECT_EQ(GV::lastFinished, c.lastAfter);
        // The default of -99 occurs in no row, so an unwritten key can't pass for a stored value,
        // not even for the first-start value of -1.
        EXPECT_EQ(world.store().GetInt("LastFinished", -99), c.lastAfter) << "always written";
    }
}

TEST(FinishLevel, ReplayingWritesOnlyLastFinished) {
    CoreWorld world;
    GV::unlockedLevels = {1, 2, 3};
    GV::finishedLevels = {1, 2};
    GV::nextToPlay = 3;
    GV::lastFinished = 2;
    world.manager().mapLevelNumber = 1;
    world.manager().FinishLevel(false);
    // The lists above were set in memory only, so the store is empty before the call and every key
    // found here was written by FinishLevel.
    EXPECT_TRUE(world.store().HasKey("LastFinished"));
    EXPECT_FALSE(world.store().HasKey("Finished"));
    EXPECT_FALSE(world.store().HasKey("Unlocked"));
    // The replay stores the unchanged 3 under "Next" as well; a missing key would read as -1.
    EXPECT_EQ(world.store().GetInt("Next", -1), 3);
}

TEST(FinishLevel, ShowsTheLevelCompletePopUpAndStopsTheCountdown) {
    CoreWorld world;
    world.Enter("FlowerShop");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::FlowerShop;
    gm.mapLevelNumber = 4;
    // StartTimer takes the first second at once, so about 27 seconds are left when the level is
    // finished and the time can't run out by itself during this test.
    gm.timer = 30;
    gm.StartTimer();
    gm.RegisterOnSceneLoaded();
    world.game().Seconds(2);
    gm.FinishLevel(true);
    // The flower shop is expected to use this pop-up too, although its name speaks of garden
    // decoration.
    const std::string popUp = "Canvas/PopUps/PopUpLevelCompleteGardenDecoration";
    EXPECT_TRUE(Shown(world.game(), popUp));
    EXPECT_TRUE(IsOpen(world.game(), popUp));
    // FinishLevel also takes the scene-loaded handler off, so the load of the next scene doesn't
    // treat it as the start of a level.
    EXPECT_FALSE(gm.onSceneLoadedRegistered());
    const int left = gm.timer;
    world.game().Seconds(3);
    EXPECT_EQ(gm.timer, left) << "the countdown stopped";
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
}

TEST(FinishLevel, WithoutPopUpShowsNothing) {
    CoreWorld world;
    world.Enter("GardenDecoration1");
    world.manager().mapLevelNumber = 2;
    world.manager().FinishLevel(false);
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpLevelCompleteGardenDecoration"));
}

// A new stop is appended to the unlocked list, and nextToPlay follows only when it stands exactly
// one before it: next 4 and stop 5 give 5, but next 3 and stop 7 leave 3. For a stop that is
// already unlocked nothing happens at all, even where next is n - 1, as in the second row.
TEST(UnlockLevel, FollowsItsRules) {
    struct Case {
        const char* what;
        std::vector<int> unlocked;
        int next;
        int unlock;
        std::vector<int> unlockedAfter;
        int nextAfter;
        bool writes;
    };
    const Case cases[] = {
        {"the stop after next", {1, 2, 3, 4}, 4, 5, {1, 2, 3, 4, 5}, 5, true},
        {"already unlocked", {1, 2, 3, 4, 5}, 4, 5, {1, 2, 3, 4, 5}, 4, false},
        {"next is not n - 1", {1, 2, 3, 4}, 3, 7, {1, 2, 3, 4, 7}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreWorld world;
        GV::unlockedLevels = c.unlocked;
        GV::nextToPlay = c.next;
        // Taken after the globals are set and right before the call, so any flush counted later
        // comes from UnlockLevel.
        const long saves = world.store().saveCount();
        world.manager().UnlockLevel(c.unlock);
        EXPECT_EQ(GV::unlockedLevels, c.unlockedAfter);
        EXPECT_EQ(GV::nextToPlay, c.nextAfter);
        if (c.writes) {
            EXPECT_EQ(world.store().GetString("Unlocked"), GV::ListText(c.unlockedAfter));
        } else {
            // Setting the globals directly writes nothing, so the store is still empty here unless
            // UnlockLevel wrote to it.
            EXPECT_TRUE(world.store().values().empty()) << "nothing written";
            EXPECT_EQ(world.store().saveCount(), saves);
        }
    }
}

// ---------------------------------------------------------------- countdown

TEST(TimerText, MinutesColonSecondsWithTwoDigits) {
    // Minutes are the whole sixties, without padding, and the rest is padded to two digits: 65 is
    // 1 minute and 5 seconds, shown as "1 : 05", while 600 gives "10 : 00". The values around 10
    // and 60 check the padding and the carry.
    const std::pair<int, const char*> cases[] = {
        {90, "1 : 30"}, {65, "1 : 05"}, {5, "0 : 05"}, {600, "10 : 00"}, {0, "0 : 00"},
        {59, "0 : 59"}, {10, "0 : 10"}, {9, "0 : 09"}, {69, "1 : 09"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(GameManager::TimerText(seconds), text) << seconds;
}

// The label runs one second ahead of the play time. From 90 the start gives 89 and a tick follows
// each second, so 88 shows at 1.5 s and 0 is reached at 89 s. The pop-up needs one more second
// after the zero: it is absent at 89.75 s and present at 90.25 s.
TEST(Countdown, DisplayShowsOneSecondLessAtOnceAndTimeRunsOutOnTime) {
    CoreWorld world;
    world.Enter("FlowerShop");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::FlowerShop;
    gm.timer = 90;
    gm.StartTimer();
    EXPECT_EQ(TimerLabel(world.game()), "1 : 29");
    world.game().Seconds(1.5);
    EXPECT_EQ(TimerLabel(world.game()), "1 : 28");
    world.game().Seconds(88);
    EXPECT_EQ(gm.timer, 0);
    world.game().Seconds(0.25);
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp")) << "not before 90 s";
    world.game().Seconds(0.5);
    EXPECT_TRUE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
    auto* character = world.game().Get<Animator>("Canvas/FlowerShop/AnimationHolder/Body/CharacterHolder/AnimationHolder");
    ASSERT_NE(character, nullptr);
    // Comparing the whole list, not just looking for the state, also catches a departure that is
    // played twice.
    EXPECT_EQ(character->TakePlayedStates(), std::vector<std::string>{"CharacterMadDeparting"});
    // The level kind decides which character leaves. The one in the other flower holder, present
    // in the same fixture scene, must have played nothing.
    auto* other =
        world.game().Get<Animator>("Canvas/GardeningFlowers/AnimationHolder/Body/CharacterHolder/AnimationHolder");
    EXPECT_TRUE(other->TakePlayedStates().empty());
}

// With no second to take, StartTimer goes straight to the time-up step within the call, so no
// frame is stepped before the checks. The label keeps the "-" it had, because no tick ever writes
// to it.
TEST(Countdown, StartedAtZeroIsUpAtOnce) {
    CoreWorld world;
    world.Enter("GardeningFlowers");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::GardeningFlowers;
    gm.timer = 0;
    gm.StartTimer();
    EXPECT_TRUE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
    EXPECT_EQ(TimerLabel(world.game()), "-") << "the display is not touched";
    auto* character =
        world.game().Get<Animator>("Canvas/GardeningFlowers/AnimationHolder/Body/CharacterHolder/AnimationHolder");
    EXPECT_EQ(character->TakePlayedStates(), std::vector<std::string>{"CharacterMadDeparting"});
}

// The smallest start that still counts: 1 becomes 0 at once and the label shows it, but that last
// second must still pass. At 0.9 s the pop-up is absent, at 1.1 s it is there.
TEST(Countdown, StartedAtOneShowsZeroThenThePopUpASecondLater) {
    CoreWorld world;
    world.Enter("FlowerShop");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::FlowerShop;
    gm.timer = 1;
    gm.StartTimer();
    EXPECT_EQ(TimerLabel(world.game()), "0 : 00");
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
    world.game().Seconds(0.9);
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
    world.game().Seconds(0.2);
    EXPECT_TRUE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
}

TEST(Countdown, StopThenStartResumesFromTheSecondsLeft) {
    CoreWorld world;
    world.Enter("FlowerShop");
    GameManager& gm = world.manager();
    gm.timer = 20;
    gm.StartTimer();
    world.game().Seconds(5.5);
    gm.StopTimerCoroutine();
    const int left = gm.timer;
    // The start takes 20 to 19 and five ticks in 5.5 s bring it to 14.
    EXPECT_EQ(left, 14);
    world.game().Seconds(3);
    EXPECT_EQ(gm.timer, left) << "paused";
    gm.StopTimerCoroutine();  // stopping again does nothing
    gm.StartTimer();
    // A resume is an ordinary start, so it takes a second at once as well: 14 becomes 13 here, and
    // one tick in the next 1.5 s makes it 12.
    EXPECT_EQ(gm.timer, left - 1);
    EXPECT_EQ(TimerLabel(world.game()), "0 : 13");
    world.game().Seconds(1.5);
    EXPECT_EQ(gm.timer, left - 2);
}

TEST(Countdown, TheSecondsTheBackKeyQuestionIsOpenAreAddedToTheRunningOut) {
    CoreWorld world;
    world.Enter("GardeningFlowers");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::GardeningFlowers;
    gm.timer = 10;
    gm.StartTimer();
    world.game().Seconds(3.5);
    // The start makes 9 of the 10, and three ticks in 3.5 s leave 6.
    EXPECT_EQ(gm.timer, 6);
    world.game().Back();
    world.game().Step();
    ASSERT_TRUE(Shown(world.game(), "Canvas/PopUps/PopUpDialogBackToMap"));
    // Twice the whole countdown, so a clock that kept running behind the question would have run
    // out long before the check.
    world.game().Seconds(20);
    EXPECT_EQ(gm.timer, 6) << "the question holds the clock";
    world.game().Find("Canvas/PopUps/PopUpDialogBackToMap")->GetComponent<Menu>()->SetIsOpen(false);
    // 10 s of play in all: 3.5 before the question, 6.5 after it.
    world.game().Seconds(6.3);
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp")) << "not before 10 s of play";
    world.game().Seconds(0.5);
    EXPECT_TRUE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
}

TEST(Countdown, RelaxedPlayHidesTheDisplayAndNeverRunsOut) {
    CoreWorld world;
    world.Enter("FlowerShop");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::FlowerShop;
    // Makes sure the display can be found by its tag beforehand; otherwise the null expected below
    // would prove nothing.
    ASSERT_NE(world.engine().scenes().FindWithTag("Timer"), nullptr);
    GlobalVariables::relaxedPlay = true;
    gm.timer = 5;
    gm.StartTimer();
    world.game().Seconds(30);
    EXPECT_FALSE(Shown(world.game(), "Canvas/PopUps/PopUpTimeUp"));
    EXPECT_EQ(world.engine().scenes().FindWithTag("Timer"), nullptr) << "the display is put away";
    // Still 5, so relaxed play skips even the second that a normal start takes at once.
    EXPECT_EQ(gm.timer, 5);
}

// The second start must replace the running countdown, not add to it. Two starts give 20, 19, 18,
// and two ticks in 2.5 s give 16; two countdowns side by side would have reached 14.
TEST(Countdown, StartingTwiceRunsOneCountdown) {
    CoreWorld world;
    world.Enter("FlowerShop");
    GameManager& gm = world.manager();
    gm.timer = 20;
    gm.StartTimer();
    gm.StartTimer();
    EXPECT_EQ(gm.timer, 18) << "each start takes its first second at once";
    world.game().Seconds(2.5);
    EXPECT_EQ(gm.timer, 16) << "one tick a second, not two";
}

TEST(Countdown, WithoutADisplayNothingIsShown) {
    CoreWorld world;
    // The seconds must keep running when there is nothing to show them on: 3 becomes 2 at the
    // start and 1 after one tick.
    world.Enter("Map");  // no "Timer" object
    GameManager& gm = world.manager();
    gm.timer = 3;
    gm.StartTimer();
    world.game().Seconds(1.5);
    EXPECT_EQ(gm.timer, 1);
}

// ---------------------------------------------------------------- map reset

TEST(ResetMap, EmptiesTheStoreAndGivesTheFirstStartState) {
    CoreWorld world;
    // These keys have nothing to do with the stops, so their absence below shows that the reset
    // empties the whole store and not just the progress keys.
    world.store().SetInt("SoundOn", 0);
    world.store().SetInt("alreadyRated", 1);
    world.store().SetString("GD1", "1,2,");
    GV::CGTutorialPass(world.store());
    world.manager().mapLevelNumber = 1;
    world.manager().FinishLevel(false);
    world.manager().mapLevelNumber = 2;
    world.manager().FinishLevel(false);
    // Set away from Memory first, since otherwise the last check would pass without the reset
    // touching this static.
    StartMiniGame::miniGameType = MiniGameType::FruitSlice;
    world.manager().ResetMap();
    EXPECT_TRUE(world.store().values().empty());
    // The player had the sound off as 0; with the key gone, a reader that passes 1 as its default
    // hears it on again.
    EXPECT_EQ(world.store().GetInt("SoundOn", 1), 1) << "absent-key default";
    EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1});
    EXPECT_TRUE(GV::finishedLevels.empty());
    EXPECT_EQ(GV::nextToPlay, 1);
    EXPECT_EQ(GV::lastFinished, -1);
    EXPECT_FALSE(GV::CGTutorialPassed);
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::Memory);
}

// ---------------------------------------------------------------- back key

TEST(BackKey, InHomeWritesItsLineOnceAndStays) {
    CoreWorld world;
    world.Enter("Home");
    world.game().TakeLog();
    // Three presses against a count of one: the later presses in the same stay must write nothing
    // more.
    world.game().Back();
    world.game().Back();
    world.game().Back();
    const auto log = world.game().TakeLog();
    EXPECT_EQ(Count(log, "[20231121] 插屏"), 1);
    EXPECT_EQ(world.game().SceneName(), "Home");
    EXPECT_FALSE(world.engine().quitRequested());
}

TEST(BackKey, InMapLoadsHomeDirectly) {
    CoreWorld world;
    world.Enter("Map");
    world.game().Back();
    // No frame is stepped after the key, so Home must already be the scene when Back returns, with
    // no transition in between.
    EXPECT_EQ(world.game().SceneName(), "Home");
}

TEST(BackKey, InADecorationLevelFinishesItAndGoesStraightToTheMap) {
    CoreWorld world;
    world.Enter("GardenDecoration1");
    GameManager& gm = world.manager();
    gm.levelType = LevelType::GardenDecoration;
    gm.mapLevelNumber = 2;
    // Stop 2 is the one being played and is next in line, so finishing it by the back key must
    // unlock stop 3 by the same rule as a normal finish.
    GV::unlockedLevels = {1, 2};
    GV::nextToPlay = 2;
    world.game().TakeLog();
    world.game().Back();
    EXPECT_EQ(world.game().SceneName(), "Map");
    EXPECT_EQ(GV::finishedLevels, std::vector<int>{2});
    EXPECT_EQ(GV::unlockedLevels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.store().GetString("Finished"), "2,");
    EXPECT_EQ(Count(world.game().TakeLog(), "[20231121] 插屏"), 1) << "the back interstitial handler ran at the load";
    // A second load after the first has used up the handler; a line here would mean that it was
    // still registered.
    world.Load("Home");
    EXPECT_FALSE(Contains(world.game().TakeLog(), "[20231121] 插屏")) << "and removed itself";
}

TEST(BackKey, InAMiniGameOpensItsDialog) {
    for (const char* scene : {"MemoryGame", "MiniGameFruitSlice"}) {
        SCOPED_TRACE(scene);
        CoreWorld world;
        world.Enter(scene);
        // In a garden scene this kind would make the back key finish the level. The empty finished
        // list below shows that the scene is looked at before the kind.
        world.manager().levelType = LevelType::GardenDecoration;  // the level kind plays no part here
        world.game().Back();
        EXPECT_EQ(world.game().SceneName(), scene);
        EXPECT_TRUE(Shown(world.game(), "Canvas/PopUps/PopUpDialog"));
        EXPECT_TRUE(IsOpen(world.game(), "Canvas/PopUps/PopUpDialog"));
        EXPECT_TRUE(GV::finishedLevels.empty());
    }
}

TEST(BackKey, InOtherLevelsOpensTheBackToMapDialog) {
    const std::pair<const char*, LevelType> cases[] = {{"CleaningGarden1", LevelType::CleaningGarden},
                                                       {"GardeningFlowers", LevelType::GardeningFlowers},
                                                       {"FlowerShop", LevelType::FlowerShop}};
    for (auto [scene, type] : cases) {
        SCOPED_TRACE(scene);
        CoreWorld world;
        world.Enter(scene);
        // The world enters the scene directly and not through ChooseLevel, so the kind that the
        // back key looks at has to be set by hand.
        world.manager().levelType = type;
        world.game().Back();
        EXPECT_EQ(world.game().SceneName(), scene);
        EXPECT_TRUE(IsOpen(world.game(), "Canvas/PopUps/PopUpDialogBackToMap"));
        EXPECT_TRUE(GV::finishedLevels.empty());
    }
}

TEST(BackKey, DuringTheTransitionDoesNothing) {
    CoreWorld world;
    world.manager().levelType = LevelType::GardenDecoration;
    // Must be set before the transition scene is entered, because that scene reads it to know
    // where to go. The key press must neither finish a level nor keep the transition from arriving
    // there.
    GV::SceneToLoad = "Map";
    world.Enter("TransitionScene");
    world.game().Back();
    EXPECT_TRUE(GV::finishedLevels.empty());
    world.game().Seconds(0.5);
    EXPECT_EQ(world.game().SceneName(), "Map");
}

// ---------------------------------------------------------------- scene-loaded handler

TEST(SceneLoadedHandler, RunsAtEveryLoadUntilUnregistered) {
    CoreWorld world;
    GameManager& gm = world.manager();
    gm.levelType = LevelType::GardenDecoration;
    gm.RegisterOnSceneLoaded();
    // A second registration must not add a second call: the load below still writes one line.
    gm.RegisterOnSceneLoaded();
    world.game().TakeLog();
    world.Load("GardenDecoration1");
    EXPECT_EQ(Count(world.game().TakeLog(), kHandlerLine), 1);
    world.Load("GardenDecoration1");
    EXPECT_EQ(Count(world.game().TakeLog(), kHandlerLine), 1) << "a reload runs it again";
    gm.UnregisterOnSceneLoaded();
    world.Load("Map");
    EXPECT_EQ(Count(world.game().TakeLog(), kHandlerLine), 0);
}

TEST(SceneLoadedHandler, CleaningGardenLoadTakesTheLevelsRecord) {
    CoreWorld world;
    GameManager& gm = world.manager();
    gm.levelType = LevelType::CleaningGarden;
    // The handler uses this number to pick the level's record, so it has to be set before the load
    // that runs the handler.
    gm.levelNumber = 2;
    gm.RegisterOnSceneLoaded();
    world.Load("CleaningGarden2");
    EXPECT_EQ(gm.currentCleaningLevel().numberOfTrash, 3);
}

}  // namespace
}  // namespace garden::testing
