// The hint reminder as another level kind uses it, by scene data alone: each
// new instruction text is a step, a reminder after idling or a miss shows the
// hint, says the instruction and points the hand for that step; a pop-up or a
// finger on the screen holds it back; the end of the level stops it. Also the
// parents' gate and the win's confetti, on small scenes of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Confetti.h"
#include "core/GameBootstrap.h"
#include "core/HintReminder.h"
#include "core/ParentalGate.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// Component fields such as "Canvas/Hint/Text" point to objects by path, so renaming an object here
// means changing those fields and the paths in the tests. The step number indexes handTriggers:
// step 0 gives "seed", step 1 gives "" and so no trigger, step 2 gives "water". The corner pop-up
// and the confetti start inactive, so that a test decides when they appear.
const char* kLevel = R"({ "scene": "Level", "controllers": {
    "Hand": { "parameters": { "seed": "trigger", "water": "trigger", "none": "trigger" }, "default": "Idle",
              "states": { "Idle": {} } },
    "Menu": { "parameters": { "IsOpen": "bool" }, "default": "Closed", "states": { "Closed": {} } } },
  "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
  { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" } ], "children": [
    { "name": "Hint", "rect": { "position": [0, 700], "size": [600, 200] }, "components": [ { "kind": "Image" } ],
      "children": [ { "name": "Text", "rect": { "size": [500, 150] },
                      "components": [ { "kind": "Text", "text": "Spray the dirty spot!" } ] } ] },
    { "name": "Hand", "rect": { "size": [100, 100] },
      "components": [ { "kind": "Animator", "controller": "Hand" } ] },
    { "name": "Reminder", "components": [ { "kind": "HintReminder", "hint": "Canvas/Hint",
        "instruction": "Canvas/Hint/Text", "hand": "Canvas/Hand", "handTriggers": ["seed", "", "water"],
        "idleSeconds": 4 } ] },
    { "name": "Gate", "rect": { "position": [400, 800], "size": [150, 150] },
      "components": [ { "kind": "Image" }, { "kind": "ParentalGate", "opens": "Canvas/PopUps/Corner", "fill": "./Fill" } ],
      "children": [ { "name": "Fill", "rect": { "size": [150, 10] }, "scale": [0, 1, 1] } ] },
    { "name": "Confetti", "rect": { "size": [0, 0] }, "active": false, "components": [ { "kind": "Confetti" } ],
      "children": [
        { "name": "A", "rect": { "position": [0, 900], "size": [20, 30] }, "components": [ { "kind": "Image" } ] },
        { "name": "B", "rect": { "position": [200, 950], "size": [20, 30] }, "components": [ { "kind": "Image" } ] } ] },
    { "name": "PopUps", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
      { "name": "Corner", "active": false, "rect": { "size": [400, 400] },
        "components": [ { "kind": "Animator", "controller": "Menu" }, { "kind": "Menu" } ] } ] } ] } ] })";

// Gives each test its own game with the level loaded, one frame run, and the reminder and hand
// already looked up.
class ChildFirstScene : public ::testing::Test {
protected:
    // CreatePersistentObjects returns a value only on an error, so an empty result is the good
    // case. The frame after Load lets the reminder meet the first instruction before a test looks
    // at it.
    void SetUp() override {
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        game.AddScene("Level", kLevel);
        game.Load("Level");
        game.Step();
        reminder = game.Get<HintReminder>("Canvas/Reminder");
        hand = game.Get<Animator>("Canvas/Hand");
        ASSERT_NE(reminder, nullptr);
        // Both queues are emptied here so that a trigger or sound from loading cannot be counted
        // in a test's first check.
        hand->TakeFiredTriggers();
        game.engine().TakeSoundPlays();
    }
    // Runs one frame after the change, because the reminder is not told of it and has to notice
    // the new text by itself.
    void SetInstruction(const std::string& text) {
        game.Get<Text>("Canvas/Hint/Text")->SetText(text);
        game.Step();
    }
    // Taking the plays empties the engine's queue, so each call reports what was said since the
    // last one. Plays from sources other than "voice" are dropped with it.
    std::vector<std::string> Said() {
        std::vector<std::string> clips;
        for (const SoundPlay& p : game.engine().TakeSoundPlays())
            if (p.source == "voice") clips.push_back(p.clip);
        return clips;
    }
    GameObject* Hint() { return game.Find("Canvas/Hint"); }

    Harness game;
    // Both pointers belong to objects of the loaded scene and are not owned here. They are good as
    // long as "Level" stays loaded.
    HintReminder* reminder = nullptr;
    Animator* hand = nullptr;
};

TEST_F(ChildFirstScene, EachNewInstructionTextIsTheNextStep) {
    EXPECT_EQ(reminder->step(), 0);
    SetInstruction("Wipe the bubbles with the sponge!");
    EXPECT_EQ(reminder->step(), 1);
    SetInstruction("Wipe the bubbles with the sponge!");
    EXPECT_EQ(reminder->step(), 1) << "the same text is the same step";
    SetInstruction("Dust away the cobweb!");
    EXPECT_EQ(reminder->step(), 2);
}

// Case i runs at step i, so the order of the cases must follow handTriggers. The fourth case is
// step 3, one past the three entries, and must still show the hint and speak. The clip name is the
// instruction in lower case with hyphens for spaces and no exclamation mark.
TEST_F(ChildFirstScene, IdlingRemindsWithTheHintTheVoiceAndTheStepsHandTrigger) {
    struct Case {
        const char* instruction;
        std::vector<std::string> triggers;  // the hand's, for that step
        const char* clip;
    };
    const Case cases[] = {
        {"Spray the dirty spot!", {"seed"}, "voice/spray-the-dirty-spot"},
        {"Wipe the bubbles with the sponge!", {}, "voice/wipe-the-bubbles-with-the-sponge"},  // "" : no hand
        {"Dust away the cobweb!", {"water"}, "voice/dust-away-the-cobweb"},
        {"Rake up the leaves!", {}, "voice/rake-up-the-leaves"},  // past the list: no hand
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].instruction);
        // The scene already starts with the first instruction, so only the later cases set theirs.
        if (i > 0) SetInstruction(cases[i].instruction);
        // The hint is hidden by hand so that seeing it active again proves the reminder showed it.
        Hint()->SetActive(false);
        // Throws away what was said up to now, so the check below sees just the reminder's own
        // clip.
        Said();
        // The idle time is 4 seconds: 3.5 is still short of it, and the further second brings the
        // wait to 4.5.
        game.Seconds(3.5);
        EXPECT_FALSE(Hint()->activeSelf()) << "not before the idle time";
        game.Seconds(1);
        EXPECT_TRUE(Hint()->activeSelf());
        EXPECT_EQ(hand->TakeFiredTriggers(), cases[i].triggers);
        EXPECT_EQ(Said(), std::vector<std::string>{cases[i].clip});
    }
}

// The answer to a miss must come between 0.3 and 0.7 seconds after it, far sooner than the 4 idle
// seconds.
TEST_F(ChildFirstScene, AMissIsAnsweredSoonAndProgressStartsTheWaitOver) {
    HintReminder::NoteMiss();
    game.Seconds(0.3);
    EXPECT_EQ(reminder->reminders(), 0);
    game.Seconds(0.4);
    EXPECT_EQ(reminder->reminders(), 1);
    EXPECT_EQ(hand->TakeFiredTriggers(), std::vector<std::string>{"seed"});

    game.Seconds(3);
    HintReminder::NoteProgress();
    // Six seconds have now passed since the note of the first reminder, more than the idle time,
    // but just three since the progress. The next 1.5 make it 4.5 and bring the second reminder.
    game.Seconds(3);
    EXPECT_EQ(reminder->reminders(), 1) << "progress restarted the idle time";
    game.Seconds(1.5);
    EXPECT_EQ(reminder->reminders(), 2);
}

TEST_F(ChildFirstScene, APopUpOrAFingerOnTheScreenHoldsRemindersBack) {
    game.Find("Canvas/PopUps/Corner")->SetActive(true);
    // Six seconds is well past the idle time of 4, so a count of zero can only come from the
    // pop-up holding the reminder back.
    game.Seconds(6);
    EXPECT_EQ(reminder->reminders(), 0) << "nothing talks over a pop-up";
    game.Find("Canvas/PopUps/Corner")->SetActive(false);

    game.driver().PointerDown({100, 1500});
    game.Seconds(6);
    EXPECT_EQ(reminder->reminders(), 0) << "nor over a busy finger";
    game.driver().PointerUp({100, 1500});
    // The wait begins again once the finger is up, so 4.5 seconds give exactly one reminder.
    game.Seconds(4.5);
    EXPECT_EQ(reminder->reminders(), 1);
    // The queue was not taken since the reminder, so it holds that reminder's "seed" first and
    // then the "none" fired by this press.
    game.Click("Canvas/Gate");
    EXPECT_EQ(hand->TakeFiredTriggers(), (std::vector<std::string>{"seed", "none"})) << "a press puts the hand away";
}

TEST_F(ChildFirstScene, TheEndOfTheLevelPutsHintAndHandAwayForGood) {
    reminder->Finish();
    EXPECT_FALSE(Hint()->activeSelf());
    EXPECT_EQ(hand->TakeFiredTriggers(), std::vector<std::string>{"none"});
    // A miss would normally bring a reminder in under a second, and 10 seconds also cover the idle
    // wait twice, so both ways to a reminder are shown to be closed.
    HintReminder::NoteMiss();
    game.Seconds(10);
    EXPECT_EQ(reminder->reminders(), 0);
    EXPECT_FALSE(Hint()->activeSelf());
}

// ---------------------------------------------------------------- the parents' gate

TEST_F(ChildFirstScene, TheGateOpensOnlyAfterAHoldOfItsSecondsInRealTime) {
    ParentalGate* gate = game.Get<ParentalGate>("Canvas/Gate");
    GameObject* corner = game.Find("Canvas/PopUps/Corner");
    GameObject* fill = game.Find("Canvas/Gate/Fill");
    const Vec2 at = *game.driver().CenterOf("Canvas/Gate");

    game.Click("Canvas/Gate");
    EXPECT_FALSE(corner->activeSelf()) << "a tap opens nothing";
    game.driver().PointerDown(at);
    game.Seconds(1.5);
    // Half full after 1.5 seconds means a hold of 3 seconds, which is the component's own default
    // because the scene sets none. Changing that default breaks this check, while the later ones
    // read holdSeconds.
    EXPECT_NEAR(fill->localScale().x, 0.5f, 0.05f) << "the fill shows how far the hold has come";
    game.driver().PointerUp(at);
    game.Step();
    EXPECT_FALSE(corner->activeSelf());
    EXPECT_FLOAT_EQ(fill->localScale().x, 0) << "let go early, it starts over";

    game.engine().time().SetTimeScale(0);  // a paused game still lets the parents in
    game.driver().PointerDown(at);
    // Stops 0.2 seconds short of the hold, then goes 0.1 past it, which leaves room for frame
    // steps on both sides.
    game.Seconds(gate->holdSeconds - 0.2);
    EXPECT_FALSE(corner->activeSelf());
    game.Seconds(0.3);
    EXPECT_TRUE(corner->activeSelf());
    game.driver().PointerUp(at);
    game.Step();
}

// ---------------------------------------------------------------- confetti

TEST_F(ChildFirstScene, ConfettiFallsSwayingAndFadesOutEachTimeItIsShown) {
    GameObject* confetti = game.Find("Canvas/Confetti");
    Confetti* fall = confetti->GetComponent<Confetti>();
    GameObject* a = game.Find("Canvas/Confetti/A");
    // Kept as a copy, since the piece moves while falling and its first height is needed again
    // after each round.
    const Vec3 start = a->localPosition();
    // The second round shows that hiding the confetti resets it fully, position and fade included.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        confetti->SetActive(true);
        game.Step();
        EXPECT_TRUE(fall->falling());
        game.Seconds(fall->fallSeconds / 2);
        // A quarter of the distance at half the time is a loose bound, so the fall need not be at
        // an even speed.
        EXPECT_LT(a->localPosition().y, start.y - fall->fallDistance / 4);
        game.Seconds(fall->fallSeconds);
        EXPECT_FALSE(fall->falling());
        EXPECT_FLOAT_EQ(a->GetComponent<Graphic>()->GetColor().a, 0) << "gone at the end";
        // The piece must be back in place as soon as it is hidden, with no frame run in between.
        confetti->SetActive(false);
        EXPECT_FLOAT_EQ(a->localPosition().y, start.y) << "ready for the next win";
    }
}

}  // namespace
}  // namespace garden::testing
