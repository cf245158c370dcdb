// The memory game's countdown on its own: the label format, the ticking in
// whole frames, the red last seconds, added and set time, and the time-up.
#include <gtest/gtest.h>

#include "core/GameBootstrap.h"
#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "platform/GameObject.h"
#include "support/Harness.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

// Pins down the countdown in two ways. The label text is checked by calling the static formatter
// directly, with no scene at all. The rest runs in a Countdown, which writes the starting time,
// loads a tiny scene and then steps the engine in quarter-second frames, so the tests can name the
// exact frame at which a second falls. The timer begins paused, and the tests clear its flag
// before any time passes. Starting time and timer are reached through static members, so each test
// builds a Countdown of its own.
TEST(TimerLabel, MinutesColonSecondsWithALeadingZero) {
    struct Case {
        int minutes;
        float seconds;
        const char* label;
    };
    // Seconds under ten get the zero and keep their fraction, so 7.5 reads 07.5. A negative minute
    // means run out and gives 0:00 whatever the seconds are.
    const Case cases[] = {
        {1, 5, "1:05"}, {0, 9, "0:09"}, {16, 40, "16:40"}, {0, 0, "0:00"}, {2, 59, "2:59"},
        {0, 10, "0:10"}, {1, 7.5f, "1:07.5"}, {-1, 59, "0:00"},  // run out
    };
    for (const Case& c : cases)
        EXPECT_EQ(Timer::LabelText(c.minutes, c.seconds), c.label) << c.minutes << " min " << c.seconds << " s";
}

// A countdown label, a card under "Cards" and a time-up pop-up, without the game.
const char* kTimerScene = R"({ "scene": "TimerFixture", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
  { "name": "Cards", "children": [ { "name": "Card1", "components": [ { "kind": "CardScript" } ] } ] },
  { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" } ], "children": [
    { "name": "Countdown", "rect": { "size": [300, 120] },
      "components": [ { "kind": "Text", "text": "", "color": [1, 1, 1, 0.8] }, { "kind": "Timer" } ] },
    { "name": "PopUps", "children": [ { "name": "PopUpTimeUp", "active": false, "components": [ { "kind": "Menu" } ] } ] } ] } ] })";

class Countdown {
public:
    explicit Countdown(float startingTime) {
        // The starting time must be written before the scene loads: the label already shows it
        // when the constructor returns.
        MemoryGameManager::startingTime = startingTime;
        game.AddScene("TimerFixture", kTimerScene);
        // The call hands back an error if there is one. EXPECT is used because gtest's ASSERT
        // macros cannot stand in a constructor.
        EXPECT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        game.Load("TimerFixture");
    }
    Timer& timer() { return *Timer::instance.get(); }
    Text& label() { return *game.Get<Text>("Canvas/Countdown"); }
    // Frames of a quarter second: exactly 25 hundredths each.
    void Frames(int n) {
        // A quarter is exact in binary floating point, so four frames add up to one second without
        // drift.
        for (int i = 0; i < n; ++i) game.engine().Frame(0.25f);
    }
    // The label starts white, with green at 1, so green at 0 is what tells red apart.
    bool red() { return label().color.r == 1 && label().color.g == 0; }
    bool popUpShown() { return game.Find("Canvas/PopUps/PopUpTimeUp")->activeSelf(); }

    Harness game;
};

TEST(TimerCountdown, WaitsPausedThenTakesASecondOffInItsFirstRunningFrame) {
    Countdown c(120);
    EXPECT_EQ(c.label().text, "2:00");
    EXPECT_TRUE(c.timer().gamePaused);
    c.Frames(20);
    EXPECT_EQ(c.label().text, "2:00") << "paused: nothing changes";
    c.timer().gamePaused = false;
    // The first second goes at once, not after four frames; the next one goes in the fifth running
    // frame.
    c.Frames(1);
    EXPECT_EQ(c.label().text, "1:59");
    c.Frames(3);
    EXPECT_EQ(c.label().text, "1:59") << "a second is four quarter frames";
    c.Frames(1);
    EXPECT_EQ(c.label().text, "1:58");
    c.timer().gamePaused = true;
    c.Frames(40);
    EXPECT_EQ(c.label().text, "1:58");
}

TEST(TimerCountdown, NinetySecondsRunOutNinetySecondsAfterStarting) {
    Countdown c(90);
    EXPECT_EQ(c.label().text, "1:30");
    c.timer().gamePaused = false;
    c.Frames(1);
    EXPECT_EQ(c.label().text, "1:29");
    // Frame 4k + 1 begins second k + 1; after 89 seconds the label shows 0:00.
    c.Frames(4 * 85);
    EXPECT_EQ(c.label().text, "0:04");
    EXPECT_TRUE(c.red()) << "red from 0:04";
    EXPECT_EQ(c.label().color.a, 0.8f) << "the label's alpha is kept";
    c.Frames(4 * 3);
    EXPECT_EQ(c.label().text, "0:01");
    EXPECT_TRUE(c.red());
    c.Frames(4);
    EXPECT_EQ(c.label().text, "0:00");
    EXPECT_TRUE(c.red());
    c.Frames(3);
    EXPECT_FALSE(c.popUpShown());
    EXPECT_FALSE(c.timer().gameoverCalled);
    c.Frames(1);  // 90 seconds of running frames
    EXPECT_EQ(c.label().text, "0:00");
    // Going below 0:00 borrows a minute, which leaves minutes at -1 and seconds at 59.
    EXPECT_EQ(c.timer().minutes, -1);
    EXPECT_FALSE(c.red()) << "white again once run out (seconds is 59)";
    EXPECT_TRUE(c.timer().gameoverCalled);
    EXPECT_TRUE(c.popUpShown());
    EXPECT_TRUE(MemoryGameManager::gamePaused);
    EXPECT_FALSE(c.game.Get<CardScript>("Cards/Card1")->enabled());

    c.game.TakeSounds();
    // Hidden by hand, so that a second run of the time-up actions would show up as an open pop-up.
    c.game.Find("Canvas/PopUps/PopUpTimeUp")->SetActive(false);
    c.Frames(40);
    EXPECT_EQ(c.label().text, "0:00") << "it keeps showing 0:00";
    EXPECT_FALSE(c.popUpShown()) << "the time-up actions run once";
}

TEST(TimerCountdown, AddedAndSetTimeShowAtTheNextRunningFrame) {
    Countdown c(56);
    c.timer().gamePaused = false;
    c.Frames(1);
    EXPECT_EQ(c.label().text, "0:55");
    // 55 + 10 is 65 seconds, carried over as 1 minute and 5 seconds.
    c.timer().AddTime(10);
    EXPECT_EQ(c.timer().minutes, 1);
    EXPECT_EQ(c.timer().seconds, 5);
    EXPECT_EQ(c.label().text, "0:55") << "shown at the next running frame";
    c.Frames(1);
    EXPECT_EQ(c.label().text, "1:05");

    c.timer().SetTime(125);
    EXPECT_EQ(c.timer().minutes, 2);
    EXPECT_EQ(c.timer().seconds, 5);
    c.timer().AddTime(130);  // two full minutes and ten seconds
    EXPECT_EQ(c.timer().minutes, 4);
    EXPECT_EQ(c.timer().seconds, 15);
}

TEST(TimerCountdown, AddedTimeThatLandsOnAFullMinuteShowsTheNextMinuteNeverSixtySeconds) {
    struct Case {
        float startingTime;  // seconds on the clock before the first running frame
        float added;
        const char* shown;   // at the next running frame
    };
    // The first running frame takes a second off: 50 s shows 0:49, and 11 more
    // land on exactly 60 seconds.
    const Case cases[] = {{50, 11, "1:00"}, {110, 11, "2:00"}, {50, 71, "2:00"}, {50, 10, "0:59"}};
    // The second running frame takes nothing off, so the label shows the bare sum: 49 + 71 is 120
    // seconds, or 2:00.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.startingTime) + " + " + std::to_string(k.added));
        Countdown c(k.startingTime);
        c.timer().gamePaused = false;
        c.Frames(1);
        c.timer().AddTime(k.added);
        EXPECT_LT(c.timer().seconds, 60);
        c.Frames(1);
        EXPECT_EQ(c.label().text, k.shown);
    }
}

}  // namespace
}  // namespace garden::testing
