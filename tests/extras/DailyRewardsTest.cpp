// The daily reward streak: which calendar gaps move it on, which start it over,
// what the home screen shows for each, and the coin count of a collected day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/DailyRewards.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// A home screen holding only the reward pop-up: its day markers, the day-one
// marker, the coins label and the collect button.
std::string DayMarker(int n) {
    // The x position is n * 150 - 525, so Day1 sits at -375 and Day6 at 375, centred on the body.
    // The child Image starts at half grey, which lets a test tell a marker that was tinted white
    // from one left alone.
    return R"({ "name": "Day)" + std::to_string(n) + R"(", "rect": { "position": [)" + std::to_string(n * 150 - 525) +
           R"(, 200], "size": [140, 170] }, "components": [ { "kind": "Animator", "controller": "Marker" } ],
          "children": [ { "name": "Image", "rect": { "size": [140, 170] },
                          "components": [ { "kind": "Image", "color": [0.5, 0.5, 0.5, 1] } ] } ] })";
}

// Each marker is added with a trailing comma, which keeps the JSON valid because DayOne follows it
// in the same array. DayOne shares Day1's position but has no Image child, so its tint can't be
// read. The label starts at "999" so that a "0" shows it was really reset. Object names matter:
// the button's onClick target and the path constants below spell out this hierarchy, so a rename
// here must be repeated there.
std::string RewardScene() {
    std::string days;
    for (int n = 1; n <= 6; ++n) days += DayMarker(n) + ",";
    return R"({ "scene": "Home",
      "controllers": {
        "PopUp": { "default": "Away", "states": { "Away": {}, "DailyRewardArrival": {}, "DailyRewardDeparting": {} } },
        "Marker": { "default": "Idle", "states": { "Idle": {}, "DailyRewardDay": {} } } },
      "objects": [
        { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
        { "name": "Canvas", "components": [ { "kind": "Canvas" } ], "children": [
          { "name": "PopUps", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
            { "name": "DailyReward", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
              "components": [ { "kind": "Animator", "controller": "PopUp" }, { "kind": "DailyRewards" } ],
              "children": [
                { "name": "AnimationHolder", "rect": { "size": [1000, 1200] }, "children": [
                  { "name": "Body", "rect": { "size": [1000, 1200] }, "children": [
                    )" + days + R"(
                    { "name": "DayOne", "rect": { "position": [-375, 200], "size": [140, 170] },
                      "components": [ { "kind": "Animator", "controller": "Marker" } ] },
                    { "name": "CoinsHolder", "rect": { "position": [0, -100], "size": [400, 120] }, "children": [
                      { "name": "AnimationHolder", "rect": { "size": [400, 120] }, "children": [
                        { "name": "Text", "rect": { "size": [400, 120] },
                          "components": [ { "kind": "Text", "text": "999", "raycastTarget": false } ] } ] } ] },
                    { "name": "ButtonCollect", "rect": { "position": [0, -400], "size": [400, 160] },
                      "components": [ { "kind": "Image", "color": [0.4, 0.8, 0.3, 1] },
                                      { "kind": "Button", "onClick": [ { "target": "Canvas/PopUps/DailyReward",
                                        "component": "DailyRewards", "method": "Collect" } ] } ] } ] } ] } ] } ] } ] } ] })";
}

constexpr const char* kPopUp = "Canvas/PopUps/DailyReward";
constexpr const char* kBody = "Canvas/PopUps/DailyReward/AnimationHolder/Body/";
constexpr const char* kLabel = "Canvas/PopUps/DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text";

// The parse result is dereferenced unchecked, so pass only well-formed ISO literals.
DateTime At(const char* iso) { return *DateTime::ParseIso(iso); }

// Fixture that opens the home screen at a chosen moment with a chosen saved state, then reads back
// what the pop-up played and showed. A test may call Open more than once to act out successive
// visits.
class DailyReward : public ::testing::Test {
protected:
    // A home screen opened at `today`, after a last visit at `quit` with the streak at `level`.
    void Open(const char* today, std::optional<std::string> quitText, std::optional<int> level) {
        // An empty optional leaves its key out of the store, which is how a first start is set up.
        // The clock goes in through the options and the keys are written before Load, so both are
        // in place when the scene starts.
        HarnessOptions options;
        options.clock = today;
        // Assignment alone would build the new Harness before destroying the old one, so the old
        // one is released first.
        game.reset();  // one engine at a time, as one application run at a time
        game = std::make_unique<Harness>(options);
        game->AddScene("Home", RewardScene());
        if (quitText) game->store().SetString("VremeQuit", *quitText);
        if (level) game->store().SetInt("LevelReward", *level);
        // Taken after the seeding and before Load, so a higher count later means that the game
        // itself saved.
        savesBefore = game->store().saveCount();
        game->Load("Home");
        game->Step();  // the first frame: the pop-up and the day marker play
    }
    // Stores the quit time as text in the default culture's form, the same form that a pause
    // writes.
    void OpenAfter(const char* quit, const char* today, int level) {
        Open(today, Culture::Default().DateTimeText(At(quit)), level);
    }

    // Reading also clears the record: a second call returns just what played since the first.
    // Tests use this to discard the arrival before they look for a departure. A missing animator
    // yields a text naming the path, so a comparison fails with a readable message instead of a
    // null dereference.
    std::vector<std::string> Played(const std::string& path) {
        Animator* a = game->Get<Animator>(path);
        return a ? a->TakePlayedStates() : std::vector<std::string>{"<no animator at " + path + ">"};
    }
    std::string Label() { return game->Get<Text>(kLabel)->GetText(); }
    // Valid for n from 1 to 6, since the pointer is used unchecked.
    Color DayTint(int n) { return game->Get<Image>(std::string(kBody) + "Day" + std::to_string(n) + "/Image")->color; }

    std::unique_ptr<Harness> game;
    long savesBefore = 0;
};

// The two resets both end at level 1 and differ in the marker that plays: Day1 from the row of
// six, or the separate DayOne.
enum class Outcome { Nothing, Advance, ResetToDay1, ResetToDayOne };

// One visit: the last quit and today's start as ISO times, the stored level, and what is expected
// afterwards. The name becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
struct DayCase {
    const char* name;
    const char* quit;
    const char* today;
    int level;
    Outcome outcome;
    int levelAfter;
};

class DailyRewardDays : public DailyReward, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DailyRewardDays, MoveTheStreakByTheCalendar) {
    const DayCase& c = GetParam();
    OpenAfter(c.quit, c.today, c.level);

    // The level is checked in the static field and in the store, because the next start depends on
    // the stored one. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(DailyRewards::LevelReward, c.levelAfter);
    EXPECT_EQ(game->store().GetInt("LevelReward", -1), c.levelAfter);
    const std::vector<std::string> arrival{"DailyRewardArrival"}, day{"DailyRewardDay"}, none{};
    if (c.outcome == Outcome::Nothing) {
        EXPECT_EQ(Played(kPopUp), none);
        EXPECT_EQ(game->store().saveCount(), savesBefore) << "nothing is written on the same day";
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(DayTint(n), (Color{0.5f, 0.5f, 0.5f, 1})) << "Day" << n;
        return;
    }
    EXPECT_EQ(Played(kPopUp), arrival);
    // An advance plays the marker of the new level, so the wrap from day six, with levelAfter 1,
    // expects Day1.
    const std::string marker = c.outcome == Outcome::Advance ? "Day" + std::to_string(c.levelAfter)
                               : c.outcome == Outcome::ResetToDay1 ? "Day1"
                                                                   : "DayOne";
    // All seven markers are checked, so a second marker playing next to the right one fails the
    // test too.
    for (const std::string m : {"Day1", "Day2", "Day3", "Day4", "Day5", "Day6", "DayOne"})
        EXPECT_EQ(Played(kBody + m), m == marker ? day : none) << m;
    // After ResetToDayOne this reads Day1's image: the DayOne marker plays, but the white tint
    // still lands on day 1 of the row.
    EXPECT_EQ(DayTint(c.levelAfter), (Color{1, 1, 1, 1})) << "the active day is tinted white";
}

// Calendar dates decide, not elapsed hours: Dec31ToJan1 is ninety minutes apart and still
// advances. A gap inside one month, such as 5 to 10 March, plays DayOne, while a gap across a
// month boundary, such as 20 February to 10 March, plays Day1. A clock set back counts like the
// same day and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DailyRewardDays,
    ::testing::Values(
        DayCase{"NextDayInMonth", "2026-03-09T18:00:00", "2026-03-10T08:00:00", 2, Outcome::Advance, 3},
        DayCase{"Jan31ToFeb1", "2026-01-31T20:00:00", "2026-02-01T09:00:00", 2, Outcome::Advance, 3},
        DayCase{"Jan30ToFeb1", "2026-01-30T20:00:00", "2026-02-01T09:00:00", 2, Outcome::ResetToDay1, 1},
        DayCase{"Feb28ToMar1", "2026-02-28T20:00:00", "2026-03-01T09:00:00", 3, Outcome::Advance, 4},
        DayCase{"Feb29ToMar1", "2024-02-29T20:00:00", "2024-03-01T09:00:00", 3, Outcome::Advance, 4},
        DayCase{"Feb27ToMar1", "2026-02-27T20:00:00", "2026-03-01T09:00:00", 3, Outcome::ResetToDay1, 1},
        DayCase{"Apr30ToMay1", "2026-04-30T20:00:00", "2026-05-01T09:00:00", 1, Outcome::Advance, 2},
        DayCase{"Dec31ToJan1", "2025-12-31T23:00:00", "2026-01-01T00:30:00", 5, Outcome::Advance, 6},
        DayCase{"Dec30ToJan1", "2025-12-30T23:00:00", "2026-01-01T00:30:00", 5, Outcome::ResetToDay1, 1},
        DayCase{"SameDay", "2026-03-10T07:00:00", "2026-03-10T10:00:00", 4, Outcome::Nothing, 4},
        DayCase{"ClockSetBack", "2026-03-15T07:00:00", "2026-03-10T10:00:00", 3, Outcome::Nothing, 3},
        DayCase{"DaySixWraps", "2026-03-09T18:00:00", "2026-03-10T08:00:00", 6, Outcome::Advance, 1},
        DayCase{"GapInMonthUsesDayOne", "2026-03-05T18:00:00", "2026-03-10T08:00:00", 4, Outcome::ResetToDayOne, 1},
        DayCase{"OtherMonthNotFirst", "2026-02-20T18:00:00", "2026-03-10T08:00:00", 4, Outcome::ResetToDay1, 1},
        // The day and month rules alone would read these as the next day.
        DayCase{"MonthSkipped", "2026-01-31T20:00:00", "2026-03-01T09:00:00", 2, Outcome::ResetToDay1, 1},
        DayCase{"LeapDaySkipped", "2024-02-28T20:00:00", "2024-03-01T09:00:00", 2, Outcome::ResetToDay1, 1},
        DayCase{"YearSkipped", "2024-12-31T20:00:00", "2026-01-01T09:00:00", 2, Outcome::ResetToDay1, 1}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

// With neither key stored, the start writes level 0 and saves it, but leaves the quit time unset
// until a pause, a quit or a finished count.
TEST_F(DailyReward, FirstStartWritesDayZeroAndShowsNothing) {
    Open("2026-03-10T10:00:00", std::nullopt, std::nullopt);
    EXPECT_EQ(DailyRewards::LevelReward, 0);
    EXPECT_EQ(game->store().GetInt("LevelReward", -1), 0);
    EXPECT_GT(game->store().saveCount(), savesBefore);
    EXPECT_TRUE(Played(kPopUp).empty());
    EXPECT_EQ(Label(), "0") << "the counter starts at 0 on every showing";
    EXPECT_FALSE(game->store().HasKey("VremeQuit"));
}

TEST_F(DailyReward, PauseAndQuitWriteTheTimeInTheCultureForm) {
    Open("2026-03-10T10:00:00", std::nullopt, std::nullopt);
    // The cast to a reference throws std::bad_cast if the harness runs on another kind of clock,
    // so the test stops here instead of using a wrong object.
    auto& clock = dynamic_cast<ManualClock&>(game->engine().clock());
    clock.Set(At("2026-03-10T21:15:07"));
    game->engine().SetPaused(false);
    EXPECT_FALSE(game->store().HasKey("VremeQuit")) << "regaining focus writes nothing";
    game->engine().SetPaused(true);
    EXPECT_EQ(game->store().GetString("VremeQuit"), "3/10/2026 9:15:07 PM");

    // The clock moves to another day before quitting, so the second text can't be left over from
    // the pause.
    clock.Set(At("2026-03-11T06:00:00"));
    game->engine().Quit();
    EXPECT_EQ(game->store().GetString("VremeQuit"), "3/11/2026 6:00:00 AM");
}

// A round trip: the text goes back exactly as the game wrote it, so the writing and reading forms
// must agree. It is copied out first because the second Open destroys the first game.
TEST_F(DailyReward, TimeWrittenOnPauseIsReadBackNextDay) {
    Open("2026-03-10T10:00:00", std::nullopt, 2);
    game->engine().SetPaused(true);
    const std::string written = game->store().GetString("VremeQuit");
    Open("2026-03-11T10:00:00", written, 2);
    EXPECT_EQ(DailyRewards::LevelReward, 3);
}

// The stored text doesn't say which culture wrote it, and 9 March is ambiguous because both
// numbers can be a month. Read as 3 September it would lie after today, 10 March, and the streak
// would stand still; the right reading is yesterday, which moves level 2 to 3.
TEST_F(DailyReward, QuitTimeWrittenInAnotherCultureIsStillRead) {
    struct Case {
        const char* written;  // the culture when the time was written
        const char* now;      // the culture today
        const char* text;     // what was stored: 9 March 2026, 18:00
    };
    const Case cases[] = {
        {"en-US", "de-DE", "3/9/2026 6:00:00 PM"},
        {"de-DE", "en-US", "09.03.2026 18:00:00"},
        {"en-GB", "de-DE", "09/03/2026 18:00:00"},  // the invariant form reads 3 September, after today
        {"en-GB", "invariant", "09/03/2026 18:00:00"},
        {"sr-Latn-RS", "en-GB", "9.3.2026. 18:00:00"},
        {"invariant", "en-US", "03/09/2026 18:00:00"},
        {"en-US", "sr-Latn-RS", "3/9/2026 6:00:00 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " read under " + c.now);
        // Ties the literal in the table to what the culture really writes, so a change in
        // formatting stops the test here and doesn't show up as a reading failure.
        ASSERT_EQ(Culture::Find(c.written)->DateTimeText(At("2026-03-09T18:00:00")), c.text);
        // Set up by hand because Open has no way to choose the culture.
        HarnessOptions options;
        options.clock = "2026-03-10T08:00:00";
        options.culture = c.now;
        game.reset();
        game = std::make_unique<Harness>(options);
        game->AddScene("Home", RewardScene());
        game->store().SetString("VremeQuit", c.text);
        game->store().SetInt("LevelReward", 2);
        game->Load("Home");
        game->Step();
        EXPECT_EQ(DailyRewards::LevelReward, 3) << "the streak goes on";
        EXPECT_EQ(Played(kPopUp), std::vector<std::string>{"DailyRewardArrival"});
        EXPECT_TRUE(Contains(game->TakeLog(), std::string("DailyRewards: \"VremeQuit\" (") + c.text +
                                                  ") was written in the " + c.written +
                                                  " form; read as 2026-03-09T18:00:00"));
        // What is written now is in today's form, as the rules of the day expect.
        game->engine().SetPaused(true);
        EXPECT_EQ(game->store().GetString("VremeQuit"),
                  Culture::Find(c.now)->DateTimeText(game->engine().clock().Now()));
    }
}

// Stored level 4 must drop to 0, as on a first start, and the log must quote the text that
// couldn't be read. The second text looks like a date but has no valid month in either order.
TEST_F(DailyReward, UnreadableQuitTimeCountsAsFirstStart) {
    for (const std::string& text : {std::string("garbled"), std::string("31/31/2026 18:00:00"), std::string("")}) {
        Open("2026-03-10T10:00:00", text, 4);
        EXPECT_EQ(DailyRewards::LevelReward, 0) << text;
        EXPECT_EQ(game->store().GetInt("LevelReward", -1), 0) << text;
        EXPECT_TRUE(Played(kPopUp).empty()) << text;
        const auto log = game->TakeLog();
        EXPECT_TRUE(Contains(log, "DailyRewards: cannot read \"VremeQuit\" (" + text + "); treated as a first start"))
            << text;
    }
}

// Level 2 moves on to 3, which pays 300 coins: ten steps of 30.
TEST_F(DailyReward, CollectOnDayThreeCountsUpByThirtyInTenSteps) {
    OpenAfter("2026-03-09T18:00:00", "2026-03-10T08:00:00", 2);
    ASSERT_EQ(DailyRewards::LevelReward, 3);
    ASSERT_EQ(Label(), "0");
    // Discards the arrival, so the later checks see only what plays after the click.
    Played(kPopUp);
    // With the key removed, its return can only come from the collecting that follows.
    game->store().DeleteKey("VremeQuit");

    game->Click(std::string(kBody) + "ButtonCollect");
    // The label is read before any further frame, and the expected list begins with "30": the
    // first step is already visible when Click returns.
    std::vector<std::string> shown{Label()};
    std::vector<int> framesBetween;
    int sinceChange = 0;
    // Nine more changes at up to five frames each need about 45 frames; the limit of 120 ends the
    // loop if the count stalls.
    for (int frame = 0; frame < 120 && Label() != "300"; ++frame) {
        game->Step();
        ++sinceChange;
        if (Label() != shown.back()) {
            shown.push_back(Label());
            framesBetween.push_back(sinceChange);
            sinceChange = 0;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"30", "60", "90", "120", "150", "180", "210", "240", "270", "300"}));
    // 0.07 s at 60 frames a second is 4.2 frames, so a step lands on the fourth or fifth frame.
    for (int gap : framesBetween) {
        EXPECT_GE(gap, 4) << "0.07 s between steps at 60 frames a second";
        EXPECT_LE(gap, 5);
    }
    EXPECT_TRUE(Played(kPopUp).empty()) << "the pop-up stays while counting";
    EXPECT_FALSE(game->store().HasKey("VremeQuit"));

    // 0.1 s is enough for the time to be written but shorter than the pop-up's wait. The further
    // 0.25 s brings the total to 0.35 s, past the departure.
    game->Seconds(0.1);
    EXPECT_TRUE(game->store().HasKey("VremeQuit")) << "a finished count writes the time";
    EXPECT_TRUE(Played(kPopUp).empty()) << "the pop-up waits 0.2 s before it leaves";
    game->Seconds(0.25);
    EXPECT_EQ(Played(kPopUp), std::vector<std::string>{"DailyRewardDeparting"});

    // The full second would leave room for another whole count of ten steps, so an unchanged label
    // shows that the second click was ignored.
    game->Click(std::string(kBody) + "ButtonCollect");
    game->Seconds(1);
    EXPECT_EQ(Label(), "300") << "a reward is taken once per showing";
}

// Day six takes another path: collecting sets the flag without counting coins, and the pop-up
// leaves through a separate call to HideAfterSixtDay.
TEST_F(DailyReward, CollectOnDaySixOnlyMarksTheRewardTaken) {
    OpenAfter("2026-03-09T18:00:00", "2026-03-10T08:00:00", 5);
    ASSERT_EQ(DailyRewards::LevelReward, 6);
    auto* rewards = game->Get<DailyRewards>(kPopUp);
    game->Click(std::string(kBody) + "ButtonCollect");
    // Longer than a whole count on day three, so a label still at 0 means that no count ran.
    game->Seconds(1.5);
    EXPECT_TRUE(rewards->rewardCompleted);
    EXPECT_EQ(Label(), "0");
    // Clears what has played so far, so the departure checked below must come from the direct
    // call.
    Played(kPopUp);
    rewards->HideAfterSixtDay();
    EXPECT_EQ(Played(kPopUp), std::vector<std::string>{"DailyRewardDeparting"});
}

// The earlier time comes first. One second across midnight counts as the next day, and so do 46
// hours from early 29 February to late 1 March, while 22 hours within one date don't. Reversed
// dates and a gap of two days are refused.
TEST(DailyRewardCalendar, NextCalendarDay) {
    EXPECT_TRUE(DailyRewards::IsNextCalendarDay(At("2024-02-28T23:59:59"), At("2024-02-29T00:00:00")));
    EXPECT_TRUE(DailyRewards::IsNextCalendarDay(At("2024-02-29T01:00:00"), At("2024-03-01T23:00:00")));
    EXPECT_TRUE(DailyRewards::IsNextCalendarDay(At("2025-12-31T12:00:00"), At("2026-01-01T12:00:00")));
    EXPECT_FALSE(DailyRewards::IsNextCalendarDay(At("2026-03-10T01:00:00"), At("2026-03-10T23:00:00")));
    EXPECT_FALSE(DailyRewards::IsNextCalendarDay(At("2026-03-11T01:00:00"), At("2026-03-10T23:00:00")));
    EXPECT_FALSE(DailyRewards::IsNextCalendarDay(At("2026-03-08T01:00:00"), At("2026-03-10T23:00:00")));
}

}  // namespace
}  // namespace garden::testing

namespace garden::testing {
namespace {

TEST(DailyRewardAfterCrashes, RunsThatEndWithoutAPauseOrQuitAdvanceTheDayOnlyOnce) {
    // Yesterday's visit ended at day 2; today the game starts three times and
    // each run is ended without a pause or a quit (a crash, a kill).
    TempDir data;
    {
        // The inner scope destroys this Harness before the next one opens the same data directory.
        // The SQLite store is what carries the values from one run to the next.
        HarnessOptions options;
        options.sqliteStore = true;
        options.dataDir = data.path();
        options.clock = "2026-03-09T18:00:00";
        Harness yesterday(options);
        yesterday.store().SetInt("LevelReward", 2);
        yesterday.store().SetString("VremeQuit", Culture::Default().DateTimeText(*DateTime::ParseIso("2026-03-09T18:00:00")));
        // Saved explicitly, since this run has no pause or quit to do it.
        yesterday.store().Save();
    }
    const char* starts[] = {"2026-03-10T09:00:00", "2026-03-10T09:05:00", "2026-03-10T15:30:00"};
    std::vector<int> days;
    for (const char* start : starts) {
        SCOPED_TRACE(start);
        HarnessOptions options;
        options.sqliteStore = true;
        options.dataDir = data.path();
        options.clock = start;
        // Each pass builds its own game and destroys it at the end of the loop body, without
        // calling SetPaused or Quit.
        Harness game(options);
        game.AddScene("Home", RewardScene());
        game.Load("Home");
        game.Step();
        days.push_back(DailyRewards::LevelReward);
        // Nothing more is saved before the run ends: what the file holds is what the start wrote.
    }
    // The first start moves 2 to 3 and must itself record that today was counted. If each start
    // still measured from yesterday's quit time, the result would be 3, 4, 5.
    EXPECT_EQ(days, (std::vector<int>{3, 3, 3}));
}

}  // namespace
}  // namespace garden::testing
