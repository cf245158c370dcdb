// A child of four is never stuck and never scolded by a clock, played on the
// shipped scenes with the finger and the back key: every clock waits while the
// game asks something, the fruit slice game can always be left, a stop lost
// again and again gets easier and then opens anyway, a bomb says what happened,
// and a grown-up can switch the clocks off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "core/StartMiniGame.h"
#include "minigames/CardScript.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/FruitSpawner.h"
#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"
#include "play/cleaning/GardenPlayer.h"
#include "play/core/PlayFixture.h"
#include "play/flowershop/ShopPlayer.h"

namespace garden::testing {
namespace {

// Plays mini-games and timed levels on seeded progress and checks their clocks, pop-ups, voices
// and unlocks. The usual path seeds stop 5 as still locked with one mini-game next in turn, opens
// the map, starts the game from the stop's pop-up and taps past its tutorial or prompt. From there
// a test waits, presses fruit or turns cards, and reads labels, the store, GlobalVariables and the
// managers' static values. The store has to be seeded before the scene opens. The entering helpers
// assert, so tests look at HasFatalFailure after them.
const std::string kPopUps = "Canvas/PopUps/";
const std::string kDialog = kPopUps + "PopUpDialog";
const std::string kTimeUpBody = kPopUps + "PopUpTimeUp/AnimationHolder/Body/";
const std::string kMessageBody = kPopUps + "PopUpMessage/AnimationHolder/Body/";
const std::string kFruitTutorialPlay = kPopUps + "PopUpTutorial/AnimationHolder/Body/ButtonPlay";
const std::string kMemoryTutorialClose = kPopUps + "PopUpTutorial/AnimationHolder/Body/ButtonsHolder/ButtonClose";
const std::string kMemoryClock = "Canvas/HUD/TimerPanel/TextTimer";
const std::string kStopwatch = "Canvas/HUD/Stopwatch/TimerText";
const std::string kLevelClock = "Canvas/Timer/Text";
// Opened by holding the finger on it for 3.1 s, not by a click.
const std::string kGate = "Canvas/MapMenu/AnimationHolder/Body/TopBar/ButtonParents";

// False for a path that finds nothing, as well as for an object that is inactive or under an
// inactive parent.
bool Shown(Harness& game, const std::string& path) {
    GameObject* o = game.Find(path);
    return o && o->activeInHierarchy();
}

// A missing label gives a text no clock shows, so a failed comparison prints it instead of the
// test crashing on a null pointer.
std::string Label(Harness& game, const std::string& path) {
    Text* text = game.Get<Text>(path);
    return text ? text->text : "<none>";
}

// Looks at the list in memory; the tests compare the stored text separately, as the two could
// differ.
bool Unlocked(int stop) {
    const auto& list = GlobalVariables::unlockedLevels;
    return std::find(list.begin(), list.end(), stop) != list.end();
}

// Stops 1 to 4 finished; stop 5 waits for a mini-game, `next` starts first.
void SeedStopFiveWaiting(Harness& game, const char* next) {
    // The lists end with a comma, and later checks compare the whole text, so a newly opened stop
    // 5 reads "1,2,3,4,5,". Leaving 5 out here is what keeps it locked.
    game.store().SetString("Unlocked", "1,2,3,4,");
    game.store().SetString("Finished", "1,2,3,4,");
    game.store().SetInt("LastFinished", 4);
    game.store().SetInt("Next", 4);
    game.store().SetString("MGT", next);
    game.store().Save();
}

// On the map: stop 5's mini pop-up and its start button.
void StartStopFiveFromTheMap(Harness& game) {
    // The first click opens the stop's pop-up and the second one starts the mini-game, with a
    // frame after each for the game to react.
    game.Click(Stop(5));
    game.Step();
    ASSERT_TRUE(Shown(game, MiniPopUp(5)));
    game.Click(MiniPopUp(5) + "/Body/ButtonStart");
    game.Step();
}

// Into the fruit slice game of stop 5, past its tutorial.
void FruitSliceFromTheMap(Harness& game) {
    SeedStopFiveWaiting(game, "FruitSlice");
    StartAt(game, "Map");
    StartStopFiveFromTheMap(game);
    ASSERT_EQ(game.SceneName(), "MiniGameFruitSlice");
    game.Click(kFruitTutorialPlay);
    // Leaves time for the tutorial to close. Waits in the tests are counted from here, so the run
    // is already slightly under way.
    game.Seconds(1.3);
}

// Into the memory game of stop 5 on a device that has seen its tutorial: the
// tap-to-start prompt, tapped.
void MemoryFromTheMap(Harness& game) {
    SeedStopFiveWaiting(game, "Memory");
    // Has to be stored before the scene loads, for it decides between the picture tutorial and the
    // tap-to-start prompt.
    game.store().SetInt("MGTut", 1);
    StartAt(game, "Map");
    StartStopFiveFromTheMap(game);
    ASSERT_EQ(game.SceneName(), "MemoryGame");
    game.Click(kPopUps + "TapScreenToStart");
    game.Seconds(1.2);
}

// A fruit floating still at `at`, and the finger pressed on it for two frames.
GameObject& PressOnFloatingFruit(Harness& game, Vec3 at, double holdSeconds = 0) {
    // The spawner serves as the source of the template here; the fruit is made directly, so this
    // works with the spawner switched off too.
    FruitSpawner* spawner = game.Get<FruitSpawner>("FruitSpawner");
    GameObject& fruit = game.engine().scenes().Instantiate(*spawner->fruit[0], at);
    // Without gravity the fruit stays where it was put, so the screen point worked out once below
    // remains right for the whole press.
    fruit.GetComponent<Rigidbody2D>()->gravityScale = 0;
    // The finger works in the coordinates of the draw list, so the fruit's place in the world is
    // converted through the main camera's view.
    const Vec2 p = MainView(game.engine()).WorldToDrawList(at);
    game.driver().PointerMove(p);
    game.Step(2);
    game.driver().PointerDown(p);
    game.Step(2);
    if (holdSeconds > 0) game.Seconds(holdSeconds);
    game.driver().PointerUp(p);
    game.Step();
    return fruit;
}

// Waits for the map after leaving a mini-game.
void WaitForTheMap(Harness& game) {
    // Waits up to 600 frames, ten seconds at 60 frames a second, and stops as soon as the map is
    // there. A loading scene comes in between, so the map does not follow directly.
    for (int i = 0; i < 10 * 60 && game.SceneName() != "Map"; ++i) game.Step();
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
}

// ---------------------------------------------------------------- clocks wait while the game asks

struct AskingCase {
    // Compared with the scene's name and also used as the test's name, so it has to consist of
    // letters and digits and differ from case to case.
    const char* scene;
    std::function<void(Harness&)> enter;  // into the scene with its clock running
    std::string clock;                    // the clock's label
    std::string question;                 // the pop-up the back key opens
    std::string no;                       // its answer that stays
};

// googletest prints a case by its scene through this; without it the raw bytes would be shown.
std::ostream& operator<<(std::ostream& out, const AskingCase& c) { return out << c.scene; }

// Copies the path constants above while the program's static objects are set up. Within one source
// file this happens in the order of definition, so the table must stay below them.
const AskingCase kAskingCases[] = {
    {"MemoryGame", MemoryFromTheMap, kMemoryClock, kDialog, kDialog + "/AnimationHolder/Body/ButtonNo"},
    {"MiniGameFruitSlice", FruitSliceFromTheMap, kStopwatch, kDialog, kDialog + "/AnimationHolder/Body/ButtonNo"},
    {"GardeningFlowers",
     [](Harness& game) {
         // The map player is needed just for the way in; the harness it works on belongs to the
         // test and lives on.
         GardenPlayer map(game);
         map.StartOnMapAt(2);
         map.ChooseStop(2, "GardeningFlowers");
         game.Seconds(2);
     },
     kLevelClock, kPopUps + "PopUpDialogBackToMap", kPopUps + "PopUpDialogBackToMap/AnimationHolder/Body/ButtonNo"},
    {"FlowerShop",
     [](Harness& game) {
         ShopPlayer shop(game);
         shop.StartOnMapAt(3);
         shop.ChooseStop(3);
         // Rings for the first customer before waiting, so that the level clock is running by the
         // time the test reads it.
         game.Click(kShopBody + "Order/Icon");
         game.Seconds(2);
     },
     kLevelClock, kPopUps + "PopUpDialogBackToMap", kPopUps + "PopUpDialogBackToMap/AnimationHolder/Body/ButtonNo"},
};

class ClocksWait : public ::testing::TestWithParam<AskingCase> {};

TEST_P(ClocksWait, TheBackKeyQuestionHoldsTheClockUntilItIsAnswered) {
    const AskingCase& c = GetParam();
    Harness game;
    c.enter(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(game.SceneName(), c.scene);
    const std::string running = Label(game, c.clock);
    game.Seconds(1.5);
    ASSERT_NE(Label(game, c.clock), running) << "the clock runs before the question";

    game.Back();
    game.Step();
    ASSERT_TRUE(Shown(game, c.question));
    const std::string asked = Label(game, c.clock);
    // Long enough for a running clock to change its label many times over.
    game.Seconds(12);
    EXPECT_EQ(Label(game, c.clock), asked) << "the clock stands while the question is open";

    game.Click(c.no);
    // Gives the pop-up time to close and the clock time to move on by at least one whole second.
    game.Seconds(3);
    EXPECT_EQ(game.SceneName(), c.scene);
    EXPECT_NE(Label(game, c.clock), asked) << "and runs on once it is answered";
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ClocksWait, ::testing::ValuesIn(kAskingCases),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(ClocksWait, TheMemoryClockStartsOnlyOnceItsTutorialIsGoneAndShowsItsDefaultWithoutAHandOver) {
    Harness game;  // a fresh device: the picture tutorial opens
    StartAt(game, "MemoryGame");
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpTutorial"));
    // 16:40 is 1000 s.
    EXPECT_EQ(Label(game, kMemoryClock), "16:40") << "the class-wide starting time, shown from the first frame";
    game.Seconds(8);
    EXPECT_EQ(Label(game, kMemoryClock), "16:40") << "the tutorial is open: the clock waits";

    game.Click(kMemoryTutorialClose);
    // A clock started by the click would show 16:39 by now, since a second that has begun is
    // already taken off the label.
    game.Seconds(0.8);
    EXPECT_EQ(Label(game, kMemoryClock), "16:40") << "the tutorial is still closing";
    game.Seconds(1.2);
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTutorial"));
    // 998 s, two less than at the start: more than one second has run since the tutorial went, and
    // the second one has begun.
    EXPECT_EQ(Label(game, kMemoryClock), "16:38") << "it runs from the moment the tutorial has gone";
}

TEST(ClocksWait, TheMemoryClockWaitsForTheTapToStart) {
    Harness game;
    game.store().SetInt("MGTut", 1);
    // A static value, so it can be set before the scene and its manager exist. 100 s is shown as
    // 1:40.
    MemoryGameManager::startingTime = 100;
    StartAt(game, "MemoryGame");
    ASSERT_TRUE(Shown(game, kPopUps + "TapScreenToStart"));
    game.Seconds(6);
    EXPECT_EQ(Label(game, kMemoryClock), "1:40");
    game.Click(kPopUps + "TapScreenToStart");
    game.Seconds(2.5);
    // 97 s: of the 2.5 s since the tap, two are complete and the third has begun, so three are
    // taken off.
    EXPECT_EQ(Label(game, kMemoryClock), "1:37");
}

// ---------------------------------------------------------------- the fruit slice game can be left

struct LeaveCase {
    const char* name;
    std::function<void(Harness&)> leave;
};

TEST(FruitSliceLeaving, TheBackKeyQuestionAndTheMapButtonLeadToTheMapAndUnlockNothing) {
    const LeaveCase cases[] = {
        {"back key, then Yes",
         [](Harness& game) {
             game.Back();
             // The dialog needs a moment to open before its text is read and its button clicked.
             game.Seconds(0.4);
             ASSERT_TRUE(Shown(game, kDialog));
             EXPECT_EQ(Label(game, kDialog + "/AnimationHolder/Body/HeaderHolder/TextHeader"), "Back to the map?");
             EXPECT_TRUE(Contains(Said(game), "voice/back-to-the-map")) << "the question is asked aloud";
             game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
         }},
        {"the map button", [](Harness& game) { game.Click("Canvas/HUD/ButtonBack"); }},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each way out, so the second case cannot profit from what the first
        // left behind.
        Harness game;
        FruitSliceFromTheMap(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Drops what was said on the way in, so that the voice heard during the leaving belongs to
        // the question.
        game.engine().TakeSoundPlays();
        c.leave(game);
        game.Step();
        EXPECT_EQ(game.SceneName(), "LoadingAfterMiniGame") << "the usual curtain";
        WaitForTheMap(game);
        // Checked in three places: the list in memory, the stored text, and the stop as the map
        // shows it.
        EXPECT_FALSE(Unlocked(5));
        EXPECT_EQ(game.store().GetString("Unlocked"), "1,2,3,4,");
        EXPECT_TRUE(game.Get<LevelOnMapScript>(Stop(5))->locked);
    }
}

TEST(FruitSliceLeaving, NoSliceReachesThroughTheQuestion) {
    Harness game;
    FruitSliceFromTheMap(game);
    game.Back();
    game.Seconds(0.4);
    ASSERT_TRUE(Shown(game, kDialog));
    // Counted before the test adds a fruit of its own. Those in the air may still fall and vanish,
    // which is why the later count may be lower but not higher.
    const int thrown = int(game.engine().scenes().FindAllWithTag("Fruits").size());
    game.Seconds(10);
    EXPECT_LE(int(game.engine().scenes().FindAllWithTag("Fruits").size()), thrown) << "nothing new is thrown";
    // A finger held on the dialog, over a fruit behind it, slices nothing.
    GameObject& fruit = PressOnFloatingFruit(game, {0, 9, 0}, 1);
    EXPECT_FALSE(fruit.destroyed());
    // The fruit still being there could also mean that a slice was counted without removing it, so
    // the score is checked as well.
    EXPECT_EQ(FruitSliceManager::score, 0);
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp"));
}

// ---------------------------------------------------------------- a bomb says what happened

TEST(FruitSliceBomb, TheTimeUpPopUpShowsTheBombAndSaysBoom) {
    Harness game;
    FruitSliceFromTheMap(game);
    FruitSpawner* spawner = game.Get<FruitSpawner>("FruitSpawner");
    // Keeps thrown fruit and other bombs away from the finger. The component still hands out its
    // bomb template while it is off.
    spawner->SetEnabled(false);
    GameObject& bomb = game.engine().scenes().Instantiate(*spawner->bombTemplate, {0, 6, 0});
    bomb.GetComponent<Rigidbody2D>()->gravityScale = 0;
    const Vec2 at = MainView(game.engine()).WorldToDrawList({0, 6, 0});
    game.driver().PointerMove(at);
    game.Step(2);
    // Called right before the press, so what is said afterwards comes from the bomb.
    game.engine().TakeSoundPlays();
    game.driver().PointerDown(at);
    game.Step(2);
    game.driver().PointerUp(at);
    game.Seconds(1);
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpTimeUp"));
    EXPECT_EQ(Label(game, kTimeUpBody + "HeaderHolder/TextHeader"), "Boom! Let's try again!");
    EXPECT_LE(game.Get<Text>(kTimeUpBody + "HeaderHolder/TextHeader")->fontSize, FruitSliceManager::bombLineFontSize)
        << "the longer line keeps to one row of the ribbon";
    EXPECT_TRUE(Shown(game, kTimeUpBody + "ContentHolder/Boom")) << "the bomb picture";
    // The bomb picture stands in for the usual text, so the two must not show together.
    EXPECT_FALSE(Shown(game, kTimeUpBody + "ContentHolder/TextBG"));
    const auto said = Said(game);
    EXPECT_TRUE(Contains(said, "voice/boom-lets-try-again"));
    EXPECT_FALSE(Contains(said, "voice/times-up"));
    // The stop's number is part of the key, so the count belongs to stop 5.
    EXPECT_EQ(game.store().GetInt("LostRuns5"), 1) << "a bomb is a lost run";
}

TEST(FruitSliceBomb, TimeRunningOutStillSaysTimesUp) {
    Harness game;
    FruitSliceFromTheMap(game);
    // With nothing thrown no bomb can end the run early; it is the clock that does.
    game.Get<FruitSpawner>("FruitSpawner")->SetEnabled(false);
    game.engine().TakeSoundPlays();
    game.Seconds(61);
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpTimeUp"));
    EXPECT_EQ(Label(game, kTimeUpBody + "HeaderHolder/TextHeader"), "Time's up!");
    EXPECT_FALSE(Shown(game, kTimeUpBody + "ContentHolder/Boom"));
    const auto said = Said(game);
    EXPECT_TRUE(Contains(said, "voice/times-up"));
    EXPECT_TRUE(Contains(said, "voice/lets-slice-more-fruit"));
    EXPECT_FALSE(Contains(said, "voice/boom-lets-try-again"));
}

// ---------------------------------------------------------------- never stuck on a stop

// Loses the running fruit slice run by waiting, then takes "Again".
void LoseFruitSliceAndTryAgain(Harness& game) {
    // Has to be done again for each run: after the restart the tutorial opens anew and the scene's
    // spawner is throwing again.
    game.Get<FruitSpawner>("FruitSpawner")->SetEnabled(false);
    game.Seconds(61);
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpTimeUp"));
    game.Seconds(0.5);
    game.Click(kTimeUpBody + "ButtonRestart");
    game.Step();
    ASSERT_EQ(game.SceneName(), "MiniGameFruitSlice");
    game.Click(kFruitTutorialPlay);
    game.Seconds(1.3);
}

TEST(NeverStuck, AfterThreeLostFruitSliceRunsEachRunHasALowerGoalAndFewerBombs) {
    Harness game;
    FruitSliceFromTheMap(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Noted from a run without help, so the test compares multiples of it and holds whatever the
    // shipped value is.
    const float bombGap = game.Get<FruitSpawner>("FruitSpawner")->bombSpawnDelay;
    EXPECT_EQ(Label(game, "Canvas/HUD/Goal/GoalText"), "\\ 1000");
    struct After {
        int lost;
        const char* goal;
        float bombGaps;
    };
    // Help starts with the third lost run and grows by one step with each further one. Three lost:
    // 1000 - 250 = 750 and twice the gap between bombs; four lost: 500 and three times the gap. A
    // longer gap means fewer bombs.
    for (const After a : {After{1, "\\ 1000", 1}, After{2, "\\ 1000", 1}, After{3, "\\ 750", 2}, After{4, "\\ 500", 3}}) {
        SCOPED_TRACE(a.lost);
        LoseFruitSliceAndTryAgain(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(game.store().GetInt("LostRuns5"), a.lost);
        EXPECT_EQ(Label(game, "Canvas/HUD/Goal/GoalText"), a.goal);
        EXPECT_FLOAT_EQ(game.Get<FruitSpawner>("FruitSpawner")->bombSpawnDelay, bombGap * a.bombGaps);
    }
    // After four lost runs the stop must still be locked, or the fifth would prove nothing.
    EXPECT_FALSE(Unlocked(5));

    // The fifth lost run in a row opens the stop anyway, with praise.
    game.Get<FruitSpawner>("FruitSpawner")->SetEnabled(false);
    game.engine().TakeSoundPlays();
    game.Seconds(61);
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp"));
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpMessage"));
    EXPECT_EQ(Label(game, kMessageBody + "ContentHolder/TextBG/TextMessage"), "You tried so hard! The next stop is open.");
    EXPECT_TRUE(Contains(Said(game), "voice/you-tried-so-hard-the-next-stop-is-open"));
    EXPECT_TRUE(Unlocked(5));
    EXPECT_EQ(game.store().GetString("Unlocked"), "1,2,3,4,5,");
    // The key itself has to be gone; a stored 0 would not pass.
    EXPECT_FALSE(game.store().HasKey("LostRuns5")) << "the count starts again";

    game.Seconds(0.5);
    game.Click(kMessageBody + "ButtonOk");
    WaitForTheMap(game);
    EXPECT_FALSE(game.Get<LevelOnMapScript>(Stop(5))->locked);
}

TEST(NeverStuck, LostRunsCountAcrossBothMiniGamesOfAStopReopenedFromTheMap) {
    Harness game;
    MemoryFromTheMap(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The way in has already used 1.2 s of the countdown, so this ends safely past zero.
    game.Seconds(MemoryGameManager::startingTime + 1);
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpTimeUp"));
    EXPECT_EQ(game.store().GetInt("LostRuns5"), 1);
    game.Seconds(0.5);
    game.Click(kTimeUpBody + "ButtonMap");
    WaitForTheMap(game);

    // Reopened from the map: the fruit slice game's turn, the same stop.
    StartStopFiveFromTheMap(game);
    // The store still holds what the first run left, so the turn has passed to the other mini-game
    // without any new seeding.
    ASSERT_EQ(game.SceneName(), "MiniGameFruitSlice");
    game.Click(kFruitTutorialPlay);
    game.Seconds(1.3);
    game.Get<FruitSpawner>("FruitSpawner")->SetEnabled(false);
    game.Seconds(61);
    // The count goes on from 1 to 2, which shows that it is kept for the stop and not for each
    // mini-game.
    EXPECT_EQ(game.store().GetInt("LostRuns5"), 2);
}

TEST(NeverStuck, AfterThreeLostMemoryRunsTheCountdownIsThirtySecondsLongerEachTime) {
    struct Case {
        int lost;
        int extra;
    };
    for (const Case c : {Case{2, 0}, Case{3, 30}, Case{4, 60}}) {
        SCOPED_TRACE(c.lost);
        Harness game;
        // Puts the count straight into the store instead of playing the lost runs; the seeding
        // done on the way in does not touch this key.
        game.store().SetInt("LostRuns5", c.lost);
        MemoryFromTheMap(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The clock shows the run's time less the seconds since the tap.
        const int total = int(MemoryGameManager::startingTime) + c.extra;
        // 1.2 s have passed since the tap and a begun second counts in full, so 2 is taken off. A
        // total of 130 s would leave 128, which is 2 minutes and 8 seconds.
        const auto [minutes, seconds] = std::div(total - 2, 60);
        EXPECT_EQ(Label(game, kMemoryClock), Timer::LabelText(minutes, float(seconds)));
    }
}

TEST(NeverStuck, TheFifthLostMemoryRunOpensTheStopWithPraiseAndAWinClearsTheCount) {
    Harness game;
    // One short of the five that open the stop, so a single lost run is enough.
    game.store().SetInt("LostRuns5", 4);
    MemoryFromTheMap(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    game.engine().TakeSoundPlays();
    game.Seconds(MemoryGameManager::startingTime + 60 + 5);  // two steps easier: 60 s more
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp"));
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpMessage"));
    EXPECT_TRUE(Contains(Said(game), "voice/you-tried-so-hard-the-next-stop-is-open"));
    EXPECT_EQ(game.store().GetString("Unlocked"), "1,2,3,4,5,");
    EXPECT_FALSE(game.store().HasKey("LostRuns5"));
    game.Seconds(0.5);
    // The praise pop-up has a map button too; the fruit slice test leaves through its OK button
    // instead.
    game.Click(kMessageBody + "ButtonMap");
    WaitForTheMap(game);
    EXPECT_FALSE(game.Get<LevelOnMapScript>(Stop(5))->locked);
}

TEST(NeverStuck, AWonFruitSliceRunClearsTheCount) {
    Harness game;
    game.store().SetInt("LostRuns5", 2);
    FruitSliceFromTheMap(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Leaves the test's own ten fruits as the ones to slice, so the score can be checked exactly.
    game.Get<FruitSpawner>("FruitSpawner")->SetEnabled(false);
    // Ten fruits, each floating where the finger presses.
    for (int i = 0; i < 10; ++i) {
        // Puts the fruits at x = -4, -2, 0, 2 and 4, then goes through the same five places again.
        PressOnFloatingFruit(game, {float(i % 5) * 2 - 4, 6, 0});
        game.Seconds(0.5);
    }
    // Ten slices at 100 each. Two lost runs do not lower the goal yet, so 1000 just reaches it.
    ASSERT_EQ(FruitSliceManager::score, 1000);
    // With the clock on, the run is waited out to the end of its time even though the goal is
    // reached.
    game.Seconds(61);
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpMessage"));
    EXPECT_TRUE(Unlocked(5));
    EXPECT_FALSE(game.store().HasKey("LostRuns5"));
}

// ---------------------------------------------------------------- relaxed play

// Holds the map's grown-ups' door open and turns "Relaxed play" on.
void SwitchRelaxedPlayOn(Harness& game) {
    Hold(game, kGate, 3.1);
    game.Seconds(0.5);
    ASSERT_TRUE(Shown(game, kParents));
    // The ClockOff picture on the button is the sign of the switch: hidden while the clocks run,
    // shown once they are off.
    EXPECT_FALSE(Shown(game, kParentsBody + "ButtonRelaxed/ClockOff")) << "off by default";
    game.Click(kParentsBody + "ButtonRelaxed");
    EXPECT_TRUE(Shown(game, kParentsBody + "ButtonRelaxed/ClockOff"));
    EXPECT_EQ(game.store().GetInt("RelaxedPlay"), 1);
    game.Click(kParentsBody + "ButtonClose");
    // Lets the pop-up close before the caller clicks on the map behind it.
    game.Seconds(1.3);
}

TEST(RelaxedPlay, TheSwitchIsKeptAndTurnsOffAgain) {
    {
        // The block ends this game before the next one is created. That one gets the value 1
        // through its own store, the same value the switch is seen to write in the helper.
        Harness game;
        StartAt(game, "Map");
        SwitchRelaxedPlayOn(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_TRUE(GlobalVariables::relaxedPlay);
    }
    Harness game;
    game.store().SetInt("RelaxedPlay", 1);
    StartAt(game, "Map");
    EXPECT_TRUE(GlobalVariables::relaxedPlay) << "loaded with the progress";
    Hold(game, kGate, 3.1);
    game.Seconds(0.5);
    EXPECT_TRUE(Shown(game, kParentsBody + "ButtonRelaxed/ClockOff"));
    game.Click(kParentsBody + "ButtonRelaxed");
    EXPECT_FALSE(GlobalVariables::relaxedPlay);
    EXPECT_EQ(game.store().GetInt("RelaxedPlay"), 0);
}

TEST(RelaxedPlay, TheFruitSliceRunHasNoClockAndEndsAtItsGoal) {
    Harness game;
    SeedStopFiveWaiting(game, "FruitSlice");
    StartAt(game, "Map");
    SwitchRelaxedPlayOn(game);
    StartStopFiveFromTheMap(game);
    ASSERT_EQ(game.SceneName(), "MiniGameFruitSlice");
    game.Click(kFruitTutorialPlay);
    game.Seconds(1.3);
    EXPECT_FALSE(Shown(game, "Canvas/HUD/Stopwatch")) << "the stopwatch is put away";
    game.Get<FruitSpawner>("FruitSpawner")->SetEnabled(false);
    // Well past the 61 s after which a run with a clock is lost in the tests above.
    game.Seconds(90);
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp")) << "no time runs out";

    for (int i = 0; i < 10; ++i) {
        // Asked before each press, so a run that ended after fewer than ten fruits is caught,
        // together with the number of the fruit.
        ASSERT_FALSE(Shown(game, kPopUps + "PopUpMessage")) << "not before the goal, fruit " << i;
        PressOnFloatingFruit(game, {float(i % 5) * 2 - 4, 6, 0});
        game.Seconds(0.5);
    }
    EXPECT_TRUE(Shown(game, kPopUps + "PopUpMessage")) << "the goal ends the run";
    EXPECT_TRUE(Unlocked(5));
}

TEST(RelaxedPlay, TheMemoryRunHasNoClockAndEndsAtTheBoardThatUnlocks) {
    Harness game;
    SeedStopFiveWaiting(game, "Memory");
    game.store().SetInt("MGTut", 1);
    StartAt(game, "Map");
    SwitchRelaxedPlayOn(game);
    StartStopFiveFromTheMap(game);
    ASSERT_EQ(game.SceneName(), "MemoryGame");
    game.Click(kPopUps + "TapScreenToStart");
    game.Seconds(1.2);
    EXPECT_FALSE(Shown(game, "Canvas/HUD/TimerPanel")) << "the countdown is put away";
    game.Seconds(MemoryGameManager::startingTime + 30);
    EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp")) << "no time runs out";

    // Taken once and used for every board, since the boards follow one another within the same
    // scene.
    MemoryGameManager& manager = *MemoryGameManager::memoryGameManager.get();
    for (int board = 1; board <= 6; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        // Read anew for each board, as the number of cards may differ from one to the next.
        const size_t cards = manager.randomizedIndices.size();
        std::vector<bool> found(cards, false);
        for (size_t a = 0; a < cards; ++a) {
            // Looks for the partner among the later cards. With pictures A B A B, card 0 finds
            // card 2 and card 1 finds card 3; cards 2 and 3 are then marked as found, and the loop
            // condition skips them.
            for (size_t b = a + 1; b < cards && !found[a]; ++b) {
                CardScript* first = manager.cards[a].get();
                CardScript* second = manager.cards[b].get();
                if (found[b] || first->image != second->image) continue;
                game.Click(first->gameObject().Path());
                game.Click(second->gameObject().Path());
                // Lets the game deal with the pair before the next card is clicked.
                game.Seconds(0.6);
                found[a] = found[b] = true;
            }
        }
        // Leaves time for the next board to be laid out before its cards are read.
        game.Seconds(0.4);
    }
    ASSERT_TRUE(Shown(game, kPopUps + "PopUpMessage"));
    EXPECT_EQ(game.store().GetString("Unlocked"), "1,2,3,4,5,");
    EXPECT_TRUE(manager.runOver()) << "no seventh board";
    game.Seconds(0.5);
    game.Click(kMessageBody + "ButtonPlayOn");
    game.Seconds(0.5);
    EXPECT_TRUE(Shown(game, kPopUps + "PopUpFinished")) << "the run ends there";
}

TEST(RelaxedPlay, TheLevelCountdownsAreHiddenAndNeverRunOut) {
    {
        SCOPED_TRACE("GardeningFlowers");
        Harness game;
        GardenPlayer map(game);
        // Stored before the map opens, because the setting is loaded together with the progress.
        game.store().SetInt("RelaxedPlay", 1);
        map.StartOnMapAt(2);
        map.ChooseStop(2, "GardeningFlowers");
        EXPECT_FALSE(Shown(game, "Canvas/Timer"));
        // Longer than the 180 s this level has with its clock on.
        game.Seconds(200);
        EXPECT_FALSE(Shown(game, kPopUps + "PopUpTimeUp"));
    }
    SCOPED_TRACE("FlowerShop");
    Harness game;
    ShopPlayer shop(game);
    game.store().SetInt("RelaxedPlay", 1);
    shop.StartOnMapAt(3);
    shop.ChooseStop(3);
    EXPECT_FALSE(Shown(game, "Canvas/Timer")) << "not even before the first customer";
    // Rings for the first customer, so the 200 s are spent in a level that is really being played.
    game.Click(kShopBody + "Order/Icon");
    game.Seconds(200);
    EXPECT_FALSE(Shown(game, "Canvas/Timer"));
    EXPECT_FALSE(Shown(game, kShopTimeUp));
}

// ---------------------------------------------------------------- tall screens

TEST(FruitSliceCamera, OnATallScreenEveryThrowRisesInView) {
    // Taller than the 1080 by 1920 screen the gardening test measures against: the same width has
    // to do for a longer picture.
    Harness game(HarnessOptions{.screenWidth = 1080, .screenHeight = 2400});
    FruitSliceFromTheMap(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const CameraView view = MainView(game.engine());
    EXPECT_GE(view.worldWidth() / 2, 6.0f) << "the whole throwing width, x from -6 to 6";
    EXPECT_NEAR(view.center.y - view.halfHeight, -5.0f, 1e-4) << "the lower edge stays where throws come up";
    // Every throw leaves from the spawner's place: each one is inside the screen.
    const GameObject* spawner = game.Find("FruitSpawner");
    int throws = 0;
    // The spawner moves to a new place for each throw, so a changed x is taken as one throw.
    // Starting from its present place keeps the first frame from counting as one.
    float lastX = spawner->position().x;
    // At most 2400 frames, 40 s at 60 frames a second, or less if the run ends before that.
    for (int frame = 0; frame < 40 * 60 && !Shown(game, kPopUps + "PopUpTimeUp"); ++frame) {
        game.Step();
        const float x = spawner->position().x;
        if (x == lastX) continue;
        lastX = x;
        ++throws;
        // Uses y = -5, the lower edge checked above, where the throws enter the picture.
        const Vec2 p = view.WorldToDrawList({x, -5, 0});
        EXPECT_GE(p.x, 0) << "a throw from x = " << x;
        EXPECT_LE(p.x, 1080) << "a throw from x = " << x;
    }
    // Without this the test would pass even if the spawner had not moved and no place had been
    // checked.
    EXPECT_GT(throws, 20);
}

}  // namespace
}  // namespace garden::testing
