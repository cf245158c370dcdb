// The Gardening Flowers rules on the game manager: loading a level, the request
// board and its counts, the switch from flowers to vegetables, the win, the
// time-up, a restart mid-level, and bad level data.
#include <gtest/gtest.h>

#include <algorithm>

#include "GardeningFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/gardening/ChangeLotImage.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

using G = GardeningGame;
using Lines = std::vector<std::string>;

// Drives a whole level through GardeningGame and checks what the player and the manager then show.
// Each test builds its own game and calls PlayLevel before it touches lots, tools or the manager.
// Plants reach the request board in two ways: straight through RegisterFullGrowth, which isolates
// the counting rule, or through GrowAndReap and the tools, which take the whole path from lot to
// customer. The countdown is checked by letting harness seconds pass and reading the timer field,
// its text or the time-up pop-up, so the waits before a check are part of the expected value.
const Sprite* Picture(GardeningGame& g, const char* id) { return g.game().engine().assets().FindSprite(id); }

// Looks for the part anywhere within a single log line, so a message can be checked without its
// prefix or ending. An empty log gives false.
bool Mentions(const Lines& log, const std::string& part) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

bool MessageOpen(GardeningGame& g) { return g.Shown("Canvas/PopUps/PopUpMessage"); }

TEST(GardeningLoad, LevelNShowsNPlusOneLots) {
    // Level 1 shows two lots and level 2 shows three. Each case gets a fresh game, so no lot state
    // carries over from one level to the next.
    const std::pair<int, std::vector<bool>> cases[] = {{1, {true, true, false}}, {2, {true, true, true}}};
    for (const auto& [level, shown] : cases) {
        SCOPED_TRACE(level);
        GardeningGame g;
        g.PlayLevel(level);
        // Lots are numbered from 1 and the expected flags from 0, hence lot - 1.
        for (int lot = 1; lot <= 3; ++lot) EXPECT_EQ(g.Shown(G::Lot(lot)), shown[size_t(lot - 1)]) << "lot " << lot;
        EXPECT_EQ(g.manager().typeOfPlants, TypeOfPlants::Flowers);
        EXPECT_FALSE(g.Shown(G::Tool("SeedsFlowers")));
        EXPECT_FALSE(g.Shown(G::Tool("SeedsVegetables")));
    }
}

TEST(GardeningLoad, TheCountdownShowsTheFullTimeMinusOneForTwoSecondsAndEndsAtTPlusOne) {
    GardeningSetup setup;
    // With T = 5 the text starts at T - 1 = 4, still reads 4 after the first tick, reaches 3 after
    // the second, and the time is up at T + 1 = 6 seconds.
    setup.times = {5, 5};
    GardeningGame g(setup);
    g.PlayLevel(1);
    EXPECT_EQ(g.TextOf("Canvas/Timer/Text"), "0 : 04");
    g.game().Seconds(0.9);
    EXPECT_EQ(g.TextOf("Canvas/Timer/Text"), "0 : 04");
    g.game().Seconds(0.2);
    EXPECT_EQ(g.TextOf("Canvas/Timer/Text"), "0 : 04") << "the full value came back after the first tick";
    g.game().Seconds(1.0);
    EXPECT_EQ(g.TextOf("Canvas/Timer/Text"), "0 : 03");
    // The waits so far add up to 5.7 seconds, on top of what PlayLevel ran, and the next 0.3
    // carries the run past the end at six. Changing one wait moves both checks.
    g.game().Seconds(3.6);  // 5.8 s after the load
    EXPECT_FALSE(g.Shown("Canvas/PopUps/PopUpTimeUp"));
    g.game().Seconds(0.3);
    EXPECT_TRUE(g.Shown("Canvas/PopUps/PopUpTimeUp"));
    EXPECT_TRUE(g.AnimatorAt(G::kCustomer).IsInState("CharacterMadDeparting"));
}

TEST(RequestBoard, CountsDownTheFirstEntryOfARequestedPictureOnly) {
    GardeningSetup setup;
    // The two arrays of a phase belong together by index: two roses, no lilies, then one more rose
    // as a separate entry.
    setup.records = {R"({"timesToGrowFlowers": [2, 0, 1], "flowersToGrow": ["pkt/rose", "pkt/lily", "pkt/rose"],
                         "timesToGrowVegetables": [1], "vegetablesToGrow": ["pkt/carrot"]})"};
    setup.times = {60};
    GardeningGame g(setup);
    g.PlayLevel(1);
    GameManager& gm = g.manager();
    EXPECT_EQ(g.Board(), (Lines{"pkt/rose x2", "pkt/lily x0", "pkt/rose x1"})) << "a count of 0 is met from the start";

    struct Step {
        const char* what;
        const char* delivered;
        Lines board;
    };
    // The steps build on each other: each expected board is the one the previous delivery left, so
    // reordering or removing a row changes the rows after it.
    const Step steps[] = {
        {"a rose counts for the first rose entry", "pkt/rose", {"pkt/rose x1", "pkt/lily x0", "pkt/rose x1"}},
        {"a plant nobody asked for changes nothing", "pkt/bean", {"pkt/rose x1", "pkt/lily x0", "pkt/rose x1"}},
        {"a lily already delivered in full stays at 0", "pkt/lily", {"pkt/rose x1", "pkt/lily x0", "pkt/rose x1"}},
        {"the second rose", "pkt/rose", {"pkt/rose x0", "pkt/lily x0", "pkt/rose x1"}},
        {"a third rose finds the first entry met and the second one uncounted", "pkt/rose",
         {"pkt/rose x0", "pkt/lily x0", "pkt/rose x1"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Changed by hand so that a redraw shows; the rule must write the slot again.
        g.game().Find(G::Body("Goal/Slot1/Count"))->GetComponent<Text>()->SetText("stale");
        // Delivers the packet picture directly to the manager, without growing a plant on a lot.
        gm.RegisterFullGrowth(Picture(g, s.delivered));
        EXPECT_EQ(g.Board(), s.board);
        EXPECT_EQ(gm.typeOfPlants, TypeOfPlants::Flowers);
    }
    // The second rose entry still stands at 1, so the flower phase is not over and no message may
    // open.
    EXPECT_FALSE(MessageOpen(g));
}

TEST(PhaseSwitch, TheLastFlowerBringsTheVegetablesAndAStandingCountdown) {
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1);
    // Lot 2 half done and the flower panel open when the last flower comes in.
    g.UseAndWait("Showel", 2);
    // Lot 2 is now dug and raked, so the stage 0 expected further down can only come from the
    // switch putting it back.
    g.UseAndWait("Rake", 2);
    game.Click(G::Tool("SeedButton"));
    game.Seconds(3);
    g.GrowAndReap("SeedsFlowers/Rose", 1);

    EXPECT_TRUE(MessageOpen(g));
    EXPECT_EQ(g.TextOf("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"), "GOOD JOB!");
    EXPECT_EQ(g.TextOf("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"),
              "NOW LETS GROW SOME FRUITS/VEGETABLES");
    EXPECT_EQ(g.manager().typeOfPlants, TypeOfPlants::Vegetables);
    EXPECT_EQ(g.Board(), (Lines{"pkt/carrot x1"}));
    EXPECT_FALSE(g.Shown(G::Tool("SeedsFlowers")));
    EXPECT_FALSE(g.Shown(G::Tool("SeedsVegetables")));
    // Lot 3 is included although level 1 keeps it hidden; it must be at its starting stage and
    // ground too.
    for (int lot : {1, 2, 3}) {
        EXPECT_EQ(g.LotState(lot).stage(), 0) << "lot " << lot;
        EXPECT_EQ(g.PictureOf(G::Lot(lot)), "lot/0") << "lot " << lot;
    }
    EXPECT_TRUE(g.AnimatorAt(G::kCustomer).IsInState("CharacterHappyDeparting"));

    // The countdown stands at the full time while the message is up...
    game.Seconds(5);
    // Several seconds of flower time have already passed, so a reading of 60 shows that the switch
    // set the countdown back to the full time as well as holding it.
    EXPECT_EQ(g.manager().timer, 60);
    // ...and the message's control continues it.
    game.Click("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk");
    // The first second comes off with the click itself. Three more ticks in the following 3.05
    // seconds give 59 - 3 = 56; the extra 0.05 keeps the check clear of the tick.
    EXPECT_EQ(g.manager().timer, 59);
    game.Seconds(3.05);
    EXPECT_EQ(g.manager().timer, 56);
    EXPECT_EQ(g.TextOf("Canvas/Timer/Text"), "0 : 56");

    // Vegetables grow from the vegetable panel with their own growth pictures.
    game.Click(G::Tool("SeedButton"));
    // The same button opens a different panel now, following the phase the manager is in.
    EXPECT_TRUE(g.Shown(G::Tool("SeedsVegetables")));
    EXPECT_FALSE(g.Shown(G::Tool("SeedsFlowers")));
}

TEST(PhaseSwitch, TheLastVegetableWinsTheLevel) {
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1, 2);
    g.GrowAndReap("SeedsFlowers/Rose", 1);
    game.Click("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk");
    game.Seconds(1.3);
    // The steps are played one by one here instead of through GrowAndReap, so that the pictures
    // between them can be checked.
    g.UseAndWait("Showel", 2);
    g.UseAndWait("Rake", 2);
    g.Tend(2);
    game.Click(G::Tool("SeedButton"));
    g.UseAndWait("SeedsVegetables/Carrot", 2);
    EXPECT_EQ(g.PictureOf(G::Lot(2) + "/Plant"), "grow/v1");
    // Vegetables have one growth picture, so a single tending after the sprout ripens the carrot,
    // where a flower with two pictures needs two.
    g.Tend(2);
    EXPECT_EQ(g.PictureOf(G::Lot(2) + "/Plant"), "plant/carrot");
    // A ripe carrot does not win yet; the level completes once it is reaped.
    EXPECT_FALSE(g.Shown("Canvas/PopUps/PopUpLevelCompleteGardenDecoration"));
    g.UseAndWait("ReapingHook", 2);

    EXPECT_TRUE(g.AnimatorAt(G::kCustomer).IsInState("CharacterHappyDeparting"));
    EXPECT_TRUE(g.Shown("Canvas/PopUps/PopUpLevelCompleteGardenDecoration"));
    // The finished entry is the map stop passed to PlayLevel, 2, and not the level number, 1. The
    // store keeps it as text with a comma after the number.
    EXPECT_EQ(GlobalVariables::finishedLevels, std::vector<int>{2});
    EXPECT_EQ(game.store().GetString("Finished", ""), "2,");
    EXPECT_FALSE(g.manager().onSceneLoadedRegistered());
    // The countdown stopped with the win.
    const int left = g.manager().timer;
    game.Seconds(3);
    EXPECT_EQ(g.manager().timer, left);
}

TEST(Restart, MidLevelLeavesOneCountdownAndAFreshRecord) {
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1);
    game.Seconds(5.05);
    EXPECT_EQ(g.manager().timer, 55);
    g.UseAndWait("Showel", 1);
    // A delivery without a picture comes just before the restart, which must still bring back the
    // full board.
    g.manager().RegisterFullGrowth(nullptr);

    game.Click("Canvas/ButtonRestart");
    EXPECT_EQ(g.manager().timer, 60);
    EXPECT_EQ(g.LotState(1).stage(), 0);
    EXPECT_EQ(g.Board(), (Lines{"pkt/rose x1"}));
    game.Seconds(10.05);
    // If the countdown from before the restart were still running beside the new one, the timer
    // would lose about twenty seconds here and read near 40.
    EXPECT_EQ(g.manager().timer, 50) << "one countdown: one second a second";
    EXPECT_EQ(g.TextOf("Canvas/Timer/Text"), "0 : 50");
}

TEST(Restart, AfterTheSwitchStartsOverInTheFlowerPhase) {
    GardeningGame g;
    Harness& game = g.game();
    g.PlayLevel(1);
    g.GrowAndReap("SeedsFlowers/Rose", 1);
    ASSERT_EQ(g.manager().typeOfPlants, TypeOfPlants::Vegetables);
    game.Click("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk");
    game.Seconds(2);
    g.manager().RestartLevel();
    EXPECT_EQ(g.manager().typeOfPlants, TypeOfPlants::Flowers);
    EXPECT_EQ(g.Board(), (Lines{"pkt/rose x1"})) << "a fresh copy of the record";
    // Index 0 holds level 1. Deliveries must count down a copy: if the rose had lowered this
    // record to 0, the restarted board would open with nothing left to ask for.
    EXPECT_EQ(g.manager().gardeningFlowersLevels[0].timesToGrowFlowers, std::vector<int>{1}) << "the level data untouched";
    game.Seconds(4.05);
    // Four ticks from the full 60, so neither the time used before the switch nor the vegetable
    // countdown carries over.
    EXPECT_EQ(g.manager().timer, 56);
}

TEST(TimeUp, TheCustomerLeavesCrossAndAgainStartsTheLevelOver) {
    GardeningSetup setup;
    setup.times = {3, 3};
    GardeningGame g(setup);
    Harness& game = g.game();
    g.PlayLevel(1);
    // Three seconds run out at T + 1 = 4, so 4.1 is just past the end.
    game.Seconds(4.1);
    EXPECT_TRUE(g.AnimatorAt(G::kCustomer).IsInState("CharacterMadDeparting"));
    ASSERT_TRUE(g.Shown("Canvas/PopUps/PopUpTimeUp"));
    game.Click("Canvas/PopUps/PopUpTimeUp/AnimationHolder/Body/ButtonRestart");
    // One tick after the restart leaves 3 - 1 = 2. The later waits bring the total to 3.4 and then
    // 4.1 seconds, on either side of the new end at four.
    game.Seconds(1.5);
    EXPECT_FALSE(g.Shown("Canvas/PopUps/PopUpTimeUp"));
    EXPECT_EQ(g.manager().timer, 2);
    game.Seconds(1.9);  // 3.4 s after the restart
    EXPECT_FALSE(g.Shown("Canvas/PopUps/PopUpTimeUp"));
    game.Seconds(0.7);
    EXPECT_TRUE(g.Shown("Canvas/PopUps/PopUpTimeUp")) << "the new countdown ran out";
}

TEST(BadData, IsNamedInTheLogAndTheLevelStaysPlayable) {
    GardeningSetup setup;
    setup.records = {R"({"timesToGrowFlowers": [1, 1, 1], "flowersToGrow": ["pkt/rose", "pkt/lily", "pkt/bean"],
                         "timesToGrowVegetables": [1], "vegetablesToGrow": ["pkt/carrot"]})"};
    setup.times = {60};
    // Four faults are set up at once: fewer slots than requests, lots without their animation, and
    // a rose packet without its grown picture would each be logged, while play must go on.
    setup.boardSlots = 2;
    setup.lotAnimations = false;
    setup.roseGrowsUp = false;
    GardeningGame g(setup);
    Harness& game = g.game();
    g.PlayLevel(1);
    const Lines log = game.TakeLog();
    EXPECT_TRUE(Mentions(log, "request board \"Canvas/GardeningFlowers/AnimationHolder/Body/Goal\" has 2 slots for 3 requests"));
    EXPECT_TRUE(Mentions(log, "lot \"Canvas/GardeningFlowers/AnimationHolder/Body/Lots/Lot1\" has no \"Animation\" child"));
    // The board shows the first two requests in order; the third has no slot to appear in.
    EXPECT_EQ(g.Board(), (Lines{"pkt/rose x1", "pkt/lily x1"}));

    // Without the animation the shovel still digs; the rose without its grown
    // picture ripens into its packet picture and still counts.
    g.GrowAndReap("SeedsFlowers/Rose", 1);
    EXPECT_TRUE(Mentions(game.TakeLog(),
                         "Seed: packet \"Canvas/GardeningFlowers/AnimationHolder/Body/Tools/SeedsFlowers/Rose\" has no GrownPlantSprite"));
    // The count goes by the packet picture, so the missing grown picture does not keep the rose
    // from being counted.
    EXPECT_EQ(g.Board(), (Lines{"pkt/rose x0", "pkt/lily x1"}));
}

TEST(BadData, ALevelWithoutARecordAsksForNothing) {
    GardeningGame g;  // two records
    Harness& game = g.game();
    // Levels count from 1, so two records cover levels 1 and 2, and level 3 is the first without
    // one.
    g.PlayLevel(3);
    const Lines log = game.TakeLog();
    EXPECT_TRUE(Contains(log, "Error: GameManager: no gardeningFlowersLevels record for level 3 (2 records); the customer asks for nothing"));
    EXPECT_TRUE(Contains(log, "Error: GameManager: no gardeningFlowersTimes entry for level 3; the countdown runs 180 seconds"));
    EXPECT_TRUE(g.Board().empty());
    EXPECT_EQ(g.manager().timer, 180);
    // Any plant completes the flowers, the next one the level.
    g.GrowAndReap("SeedsFlowers/Lily", 1);
    // An empty board does not end the phase at load: the manager stays with the flowers until a
    // plant is delivered, and with nothing outstanding that first delivery switches it.
    EXPECT_EQ(g.manager().typeOfPlants, TypeOfPlants::Vegetables);
    game.Click("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk");
    game.Seconds(1.3);
    g.GrowAndReap("SeedsVegetables/Bean", 1);
    EXPECT_TRUE(g.Shown("Canvas/PopUps/PopUpLevelCompleteGardenDecoration"));
}

}  // namespace
}  // namespace garden::testing
