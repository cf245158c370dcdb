// The play corner played end to end through pointer events, as a child plays
// it: from Home into the menu, through the first-time tutorial, a swipe to the
// bees, a round of tapping with a pause in it, the final pop-up and back home.
#include <gtest/gtest.h>

#include "minigames/ButtonsScript.h"
#include "minigames/Critter.h"
#include "minigames/CritterRound.h"
#include "platform/GameObject.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollSnapList.h"
#include "platform/ui/Text.h"
#include "play/core/PlayFixture.h"

namespace garden::testing {
namespace {

const std::string kMenu = "Canvas/Menu/";
const std::string kTutorial = "Canvas/TutorialHolder/AnimationHolder/Body/";
const std::string kField = "Canvas/Meadow/Field";
const std::string kPause = "Canvas/PausePopUpHolder";
const std::string kFinal = "Canvas/FinalPopUpHolder";
const std::string kFinalBody = kFinal + "/AnimationHolder/BlackPopUp/";

// The centre of a walking friend that is well inside the screen, if there is one.
std::optional<Vec2> WalkingCritterOnScreen(Harness& game) {
    GameObject* field = game.Find(kField);
    for (const auto& child : field->children()) {
        const Critter* critter = child->GetComponent<Critter>();
        if (!critter || critter->tapped() || child->destroyed()) continue;
        const auto r = ScreenRectOf(game.engine(), *child);
        if (!r) continue;
        const Vec2 c{r->x + r->w / 2, r->y + r->h / 2};
        if (c.x > 80 && c.x < 1000 && c.y > 500 && c.y < 1800) return c;
    }
    return std::nullopt;
}

int CrittersOnField(Harness& game) { return int(game.Find(kField)->childCount()); }

// The menu as a child who has seen the tutorial finds it, the gate open.
void StartInTheMenu(Harness& game) {
    game.store().SetInt("WatchedTutorial", 1);
    StartAt(game, "PlayCorner");
    game.Seconds(1.2);
}

TEST(PlayCorner, AChildOpensItFromHomePlaysARoundSeesTheCountAndGoesHome) {
    Harness game;
    StartAt(game, "Home");
    game.Click(kHomeBody + "ButtonPlayCorner");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCorner");

    // The first time on the device the gate opens onto the tutorial: a tap on a ladybug.
    game.Seconds(1.2);
    ASSERT_TRUE(game.Find("Canvas/TutorialHolder")->activeSelf());
    game.Click(kTutorial + "TutorialContinueButton");
    EXPECT_FALSE(game.Find("Canvas/TutorialHolder")->activeSelf());
    EXPECT_EQ(game.store().GetInt("WatchedTutorial"), 1);

    // A swipe to the left brings the bees to the middle.
    ScrollSnapList& row = *game.Get<ScrollSnapList>(kMenu + "Row");
    EXPECT_EQ(row.focusedIndex(), 0);
    game.Drag(Vec2{760, 880}, Vec2{320, 880}, 30);
    game.Seconds(0.6);
    EXPECT_EQ(row.focusedIndex(), 1);
    game.Click(kMenu + "PlayButton");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCornerMeadow");
    EXPECT_EQ(CritterRound::chosenCritter, 1);
    const Sprite* bee = game.engine().assets().FindSprite("playcorner/bee");
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(game.Get<Image>("Canvas/Meadow/Hud/ScoreHolder/Icon")->GetSprite(), bee);

    // The round: tap a friend whenever one walks on the screen.
    CritterRound& round = *game.Get<CritterRound>("Canvas/Meadow");
    game.TakeSounds();
    int taps = 0;
    bool paused = false;
    for (int frame = 0; frame < 60 * 40 && !game.Find(kFinal)->activeSelf(); frame += 20) {
        if (auto at = WalkingCritterOnScreen(game)) {
            game.driver().PointerDown(*at);
            game.Step();
            game.driver().PointerUp(*at);
            ++taps;
        }
        game.Step(20);
        EXPECT_EQ(game.Find("Canvas/Meadow/Hud/ScoreHolder/ScoreText")->GetComponent<Text>()->GetText(),
                  std::to_string(taps));

        if (!paused && round.secondsLeft() < 15) {
            // Half way the child pauses: time and friends stand still until resumed.
            paused = true;
            game.Click("Canvas/Meadow/Hud/PauseScreenButton");
            ASSERT_TRUE(game.Find(kPause)->activeSelf());
            const float left = round.secondsLeft();
            const int walking = CrittersOnField(game);
            game.Seconds(3);
            EXPECT_FLOAT_EQ(round.secondsLeft(), left);
            EXPECT_EQ(CrittersOnField(game), walking) << "no friend comes or goes while paused";
            game.Click(kPause + "/AnimationHolder/Body/ResumeGameButton");
            EXPECT_FALSE(game.Find(kPause)->activeSelf());
        }
    }
    ASSERT_TRUE(paused);
    ASSERT_TRUE(game.Find(kFinal)->activeSelf()) << "the round ends after its thirty seconds";
    EXPECT_GE(taps, 10) << "friends keep coming all round";
    EXPECT_EQ(round.caught(), taps);
    const auto sounds = game.TakeSounds();
    EXPECT_EQ(Count(sounds, "Bee"), taps) << "every catch is heard, as a bee's buzz";
    EXPECT_EQ(Count(sounds, "popUp"), 1) << "and so is the end of the round";
    EXPECT_EQ(ButtonsScript::playerScore, taps);
    EXPECT_EQ(ButtonsScript::Instance()->coins, taps);
    EXPECT_EQ(game.Get<Text>(kFinalBody + "ScoreText")->GetText(), std::to_string(taps));
    EXPECT_EQ(game.Get<Image>(kFinalBody + "Icon")->GetSprite(), bee);

    // Only the final pop-up's buttons answer now; its home button leaves.
    game.Click("Canvas/Meadow/Hud/PauseScreenButton");
    EXPECT_FALSE(game.Find(kPause)->activeSelf());
    game.Click(kFinalBody + "HomeScreenButton");
    EXPECT_EQ(game.SceneName(), "Home");
}

TEST(PlayCorner, RestartFromThePauseScreenStartsAFreshRoundAndTheMenuSendsHomeAndBack) {
    Harness game;
    StartInTheMenu(game);
    EXPECT_FALSE(game.Find("Canvas/TutorialHolder")->activeSelf()) << "watched already";
    game.Click(kMenu + "Forward");
    game.Click(kMenu + "Forward");
    game.Seconds(0.6);
    EXPECT_EQ(game.Get<ScrollSnapList>(kMenu + "Row")->focusedIndex(), 2);
    game.Click(kMenu + "PlayButton");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCornerMeadow");
    game.Seconds(5);
    const float left = game.Get<CritterRound>("Canvas/Meadow")->secondsLeft();
    EXPECT_LT(left, 30.0f);

    game.Click("Canvas/Meadow/Hud/PauseScreenButton");
    game.Click(kPause + "/AnimationHolder/Body/RestartGamePauseButton");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCornerMeadow");
    EXPECT_FLOAT_EQ(game.Get<CritterRound>("Canvas/Meadow")->secondsLeft(), 30.0f);
    EXPECT_EQ(CritterRound::chosenCritter, 2) << "the same friends again";

    // The back key pauses the round, and from the pause screen it goes home.
    game.Seconds(2);
    game.Back();
    EXPECT_TRUE(game.Find(kPause)->activeSelf());
    game.Back();
    EXPECT_EQ(game.SceneName(), "Home");

    game.Click(kHomeBody + "ButtonPlayCorner");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCorner");
    EXPECT_EQ(game.Get<ScrollSnapList>(kMenu + "Row")->focusedIndex(), 2) << "the row opens on the last choice";
    game.Click(kMenu + "HomeScreenButton");
    EXPECT_EQ(game.SceneName(), "Home");
}

TEST(PlayCorner, AChildWhoCannotReadHearsWhatToDoAndIsShownAgainWhenIdle) {
    Harness game;
    StartAt(game, "PlayCorner");
    game.Seconds(1.2);
    ASSERT_TRUE(game.Find("Canvas/TutorialHolder")->activeSelf());
    EXPECT_TRUE(Contains(Said(game), "voice/tap-the-friends-as-they-walk-by")) << "the tutorial is said";
    game.Click(kTutorial + "TutorialContinueButton");
    game.Click(kMenu + "PlayButton");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCornerMeadow");
    game.Seconds(1);
    EXPECT_TRUE(Contains(Said(game), "voice/tap-your-friends")) << "the round starts with what to do";

    // Doing nothing: the line comes back with a tapping hand over the leaves.
    GameObject* hand = game.Find("Canvas/Meadow/HintHand/Picture");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->activeSelf());
    game.Seconds(3.5);  // 4.5 s into the round
    EXPECT_FALSE(hand->activeSelf()) << "not before five seconds";
    game.Seconds(1);
    EXPECT_TRUE(Contains(Said(game), "voice/tap-your-friends"));
    EXPECT_TRUE(hand->activeSelf());
    game.Seconds(3);
    EXPECT_FALSE(hand->activeSelf()) << "the hand goes after its three taps";

    // Paused, nobody is stuck: no reminder however long the pause.
    game.Click("Canvas/Meadow/Hud/PauseScreenButton");
    Said(game);
    game.Seconds(12);
    EXPECT_FALSE(Contains(Said(game), "voice/tap-your-friends"));
    EXPECT_FALSE(hand->activeSelf());
    game.Click(kPause + "/AnimationHolder/Body/ResumeGameButton");

    // The round's end is praised, and no reminder comes over the final pop-up.
    game.Seconds(31);
    ASSERT_TRUE(game.Find(kFinal)->activeSelf());
    EXPECT_TRUE(Contains(Said(game), "voice/well-done"));
    game.Seconds(12);
    EXPECT_FALSE(Contains(Said(game), "voice/tap-your-friends"));
}

struct FriendSound {
    int critter;        // place on the menu's row
    const char* sound;  // the audio source its catch plays
};
std::ostream& operator<<(std::ostream& out, const FriendSound& f) { return out << f.sound; }

class PlayCornerFriends : public ::testing::TestWithParam<FriendSound> {};

TEST_P(PlayCornerFriends, ATappedFriendAnswersWithItsOwnSound) {
    Harness game;
    StartInTheMenu(game);
    ScrollSnapList& row = *game.Get<ScrollSnapList>(kMenu + "Row");
    for (int swipe = 0; swipe < GetParam().critter; ++swipe) {
        game.Drag(Vec2{760, 880}, Vec2{320, 880}, 30);
        game.Seconds(0.6);
    }
    ASSERT_EQ(row.focusedIndex(), GetParam().critter);
    game.Click(kMenu + "PlayButton");
    game.Step();
    ASSERT_EQ(game.SceneName(), "PlayCornerMeadow");
    std::optional<Vec2> at;
    for (int frame = 0; frame < 600 && !at; frame += 10) {
        game.Step(10);
        at = WalkingCritterOnScreen(game);
    }
    ASSERT_TRUE(at.has_value()) << "a friend walks by";
    game.TakeSounds();
    game.driver().PointerDown(*at);
    game.Step();
    game.driver().PointerUp(*at);
    const auto sounds = game.TakeSounds();
    EXPECT_EQ(Count(sounds, GetParam().sound), 1) << ::testing::PrintToString(sounds);
    for (const char* other : {"Ladybug", "Bee", "Butterfly", "buttonClick2"})
        if (std::string(other) != GetParam().sound) {
            EXPECT_EQ(Count(sounds, other), 0) << other;
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayCornerFriends,
                         ::testing::Values(FriendSound{0, "Ladybug"}, FriendSound{1, "Bee"}, FriendSound{2, "Butterfly"}));

TEST(PlayCorner, TheExitDoorQuitsWithTheStoreSavedOnlyAfterTheGrownUpsHold) {
    Harness game;
    StartInTheMenu(game);
    const long saves = game.store().saveCount();
    // A child's tap, and a press let go too early, are answered but leave nothing.
    game.TakeSounds();
    game.Click(kMenu + "ExitButton");
    EXPECT_TRUE(Contains(game.TakeSounds(), "buttonClick")) << "the tap is heard";
    Hold(game, kMenu + "ExitButton", 2);
    game.Seconds(1);
    EXPECT_FALSE(game.engine().quitRequested());
    EXPECT_EQ(game.SceneName(), "PlayCorner");

    // The grown-ups' hold opens the door.
    Hold(game, kMenu + "ExitButton", 3.2);
    EXPECT_TRUE(game.engine().quitRequested());
    EXPECT_GT(game.store().saveCount(), saves);
}

}  // namespace
}  // namespace garden::testing
