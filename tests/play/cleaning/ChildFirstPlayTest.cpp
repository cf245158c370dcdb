// A child who cannot read plays the shipped gardens: the hint and the hand come
// back when the child misses or waits, what the finger holds stays on top and
// answers with a movement and a sound, and the win says so and offers the way
// on. Nothing of this changes what the rules count or store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GardenPlayer.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/PlayStopOnClick.h"
#include "levels/shared/TutorialScript.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Drawing.h"
#include "play/core/PlayFixture.h"

namespace garden::testing {
namespace {

// A point of the 1080 × 1920 canvas (origin at the centre, y up) as a screen
// point of the 1080 × 1920 harness (origin top left).
Vec2 Px(float x, float y) { return {540 + x, 960 - y}; }

// Lists the source of each sound played since the plays were last taken. Taking them removes them,
// so a test that checks several sounds keeps the result in a variable, and a second call hears
// only what came later.
std::vector<std::string> Heard(Harness& game) {
    std::vector<std::string> sources;
    for (const SoundPlay& p : game.engine().TakeSoundPlays()) sources.push_back(p.source);
    return sources;
}

// Each test starts with Open, which brings the game to a cleaning level through the map, finds the
// reminder and throws away the triggers and sounds of the way there. What a test then reads from
// Triggers or Heard was caused by its own steps.
class ChildFirst : public ::testing::Test {
protected:
    // Opens stop `stop` (level `level`) with the cleaning tutorial already passed or not.
    void Open(int stop, int level, bool tutorialPassed) {
        // Stored before the map starts, so the level already finds the tutorial passed when it
        // opens.
        if (tutorialPassed) game.store().SetString("CGTut", "true");
        player.StartOnMapAt(stop);
        player.ChooseStop(stop, "CleaningGarden" + std::to_string(level));
        // A failed ASSERT inside a helper returns only from that helper, so the failure is asked
        // for here before the scene is used.
        ASSERT_FALSE(HasFatalFailure());
        // Looked up only now, because the reminder belongs to the level scene that ChooseStop has
        // just opened.
        reminder = HintReminder::InScene();
        ASSERT_NE(reminder, nullptr) << "every cleaning scene has its hint reminder";
        // The result is dropped on purpose: this empties the record of triggers fired while the
        // level opened.
        player.Triggers("Tutorial");
        game.engine().TakeSoundPlays();
    }
    GameObject* Hint() { return player.Body("HintCloud"); }
    void DropInBin(const std::string& piece) { game.Drag(kCleaningBody + "TrashHolder/" + piece, kCleaningBody + "Bin", 12); }

    // Must stay declared before the player, which is built with a reference to it; members are
    // constructed in the order of declaration.
    Harness game;
    GardenPlayer player{game};
    HintReminder* reminder = nullptr;
};

// ---------------------------------------------------------------- listening

TEST(ChildFirstListening, FromHomeToTheFirstGardenEveryScreenSaysWhatToDo) {
    Harness game;
    StartAt(game, "Home");
    // The greeting and the line about the play button are both collected after this wait, so it
    // has to be long enough for the second to have started.
    game.Seconds(3);
    std::vector<std::string> said = Said(game);
    EXPECT_TRUE(Contains(said, "voice/happy-garden")) << ::testing::PrintToString(said);
    EXPECT_TRUE(Contains(said, "voice/play"));

    game.Click(kHomeBody + "ButtonPlay");
    game.Seconds(4);
    ASSERT_EQ(game.SceneName(), "Map");
    said = Said(game);
    EXPECT_TRUE(Contains(said, "voice/garden-map")) << ::testing::PrintToString(said);
    EXPECT_TRUE(Contains(said, "voice/tap-the-shining-stop"));

    game.Click(MapStop(1));
    game.Seconds(1);
    ASSERT_EQ(game.SceneName(), "CleaningGarden1");
    // A further second after the scene check gives the second line of the level time to start as
    // well.
    game.Seconds(1);
    said = Said(game);
    EXPECT_TRUE(Contains(said, "voice/lets-go")) << ::testing::PrintToString(said);
    EXPECT_TRUE(Contains(said, "voice/drag-the-trash-into-the-bin"));

    // With these three pieces in the bin the trash step is over, and the rake's instruction is the
    // next one due.
    for (const char* piece : {"Trash1", "Trash2", "Trash3"})
        game.Drag(kCleaningBody + "TrashHolder/" + piece, kCleaningBody + "Bin", 12);
    game.Seconds(1);
    EXPECT_TRUE(Contains(Said(game), "voice/sweep-the-rake-over-the-leaves")) << "each new step is said";
}

// ---------------------------------------------------------------- hints that come back

TEST_F(ChildFirst, AMissedDropBringsTheHintTheVoiceAndTheHandBackOnAPassedLevel) {
    // The two numbers differ: stop 5 on the map plays cleaning level 2, so the untouched figures
    // are looked up with Record(2).
    Open(5, 2, true);
    GameObject* piece = player.Body("TrashHolder/Trash1");
    const Vec3 start = piece->position();
    const float rotation = piece->localRotation();
    // Position, rotation and tutorial index are noted before the drag, so that the checks below
    // compare with the state before the miss.
    const int tutorialIndex = player.Body("Tutorial")->GetComponent<TutorialScript>()->triggerIndex();

    // Lets go at screen point (540, 1210), that is 540 + 0 and 960 + 250, which is not on the bin
    // and so counts as a miss.
    game.Drag(*game.driver().CenterOf(kCleaningBody + "TrashHolder/Trash1"), Px(0, -250), 12);
    EXPECT_FALSE(Hint()->activeSelf()) << "the drag put the hint away";
    EXPECT_NEAR(piece->position().x, start.x, 1e-3f) << "the piece is back where it was picked up";
    EXPECT_NEAR(piece->position().y, start.y, 1e-3f);
    const auto heard = Heard(game);
    EXPECT_TRUE(Contains(heard, "pickUp"));
    EXPECT_TRUE(Contains(heard, "missDrop"));
    // The position is restored at once, but the rotation is animated: a tenth of a second after
    // the drop the piece is caught in mid-wobble.
    game.Seconds(0.1);
    EXPECT_NE(piece->localRotation(), rotation) << "it wobbles back";

    game.Seconds(0.6);
    EXPECT_TRUE(Hint()->activeSelf()) << "the hint is back after the wobble";
    // Comparing the whole list, not just looking for "trash", also shows that the miss fired this
    // trigger once and no other.
    EXPECT_EQ(player.Triggers("Tutorial"), std::vector<std::string>{"trash"}) << "the hand shows the step again";
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/put-all-the-trash-in-the-bin"});
    EXPECT_FLOAT_EQ(piece->localRotation(), rotation) << "the wobble has settled";

    // Only what the child sees and hears: the rules and the tutorial are as they were.
    EXPECT_EQ(GameManager::instance->currentCleaningLevel().numberOfTrash, player.Record(2).numberOfTrash);
    // Index 0 is where the instructions start, so the miss has not moved the level on to its next
    // step.
    EXPECT_EQ(GameManager::instance->instructionIndex(), 0);
    EXPECT_EQ(player.Body("Tutorial")->GetComponent<TutorialScript>()->triggerIndex(), tutorialIndex);
    EXPECT_EQ(game.store().GetString("CGTut"), "true");
}

TEST_F(ChildFirst, SecondsWithoutProgressBringTheHintBackAndATapPutsTheHandAway) {
    Open(5, 2, true);
    // Stops half a second short of the limit. The one-second wait further down ends half a second
    // past it, so exactly one reminder is due in between.
    game.Seconds(reminder->idleSeconds - 0.5);
    EXPECT_TRUE(player.Triggers("Tutorial").empty()) << "not yet";
    EXPECT_TRUE(Said(game).empty());
    game.Seconds(1);
    EXPECT_EQ(player.Triggers("Tutorial"), std::vector<std::string>{"trash"});
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/put-all-the-trash-in-the-bin"}) << "the instruction is said again";
    EXPECT_EQ(reminder->reminders(), 1);

    game.Click(kCleaningBody + "TrashHolder/Trash2");
    EXPECT_EQ(player.Triggers("Tutorial"), std::vector<std::string>{"none"}) << "the child is busy: the hand goes";

    // Progress starts the wait over.
    game.Seconds(reminder->idleSeconds - 1);
    // The waits before and after this drop add up to twice idleSeconds less two seconds. Neither
    // reaches the limit alone, so the count stays at 1 only if the drop sets the clock back.
    DropInBin("Trash1");
    game.Seconds(reminder->idleSeconds - 1);
    EXPECT_EQ(reminder->reminders(), 1);
    EXPECT_EQ(GameManager::instance->currentCleaningLevel().numberOfTrash, player.Record(2).numberOfTrash - 1);
}

TEST_F(ChildFirst, AToolThatCleanedNothingIsAMissAndOneThatWorkedIsNot) {
    Open(5, 2, true);
    // The rake comes on screen only when the trash step is done, so all pieces go into the bin
    // first.
    for (GameObject* piece : player.TrashPieces()) DropInBin(piece->name());
    ASSERT_EQ(player.ToolOnScreen(), "Rake");
    game.Seconds(2);  // the rake's instruction is said
    // Clears the sounds and triggers of the trash step and of the rake's arrival, so that the miss
    // below is judged on its own.
    game.engine().TakeSoundPlays();
    player.Triggers("Tutorial");
    const std::string rake = kCleaningBody + "Tools/Rake";

    // Releases the rake at screen point (390, 1460), away from the leaves, so the pass cleans
    // nothing.
    game.Drag(*game.driver().CenterOf(rake), Px(-150, -500), 12);  // over no leaves
    const auto heard = Heard(game);
    EXPECT_TRUE(Contains(heard, "missDrop")) << ::testing::PrintToString(heard);
    game.Seconds(0.7);
    EXPECT_EQ(player.Triggers("Tutorial"), std::vector<std::string>{"rake"}) << "the hand shows the rake's way";
    EXPECT_TRUE(Hint()->activeSelf());

    // The miss above has already raised the count, so the good pass is checked against this value
    // and not against zero.
    const int reminders = reminder->reminders();
    game.Drag(*game.driver().CenterOf(rake), Px(-290, 180), 12);  // one pass over the leaves
    EXPECT_FALSE(Contains(Heard(game), "missDrop"));
    game.Seconds(0.7);
    // The earlier "rake" trigger was taken by the previous call, so one found here would be new.
    // Other triggers are allowed.
    EXPECT_FALSE(Contains(player.Triggers("Tutorial"), "rake")) << "no reminder after a pass that worked";
    EXPECT_EQ(reminder->reminders(), reminders);
}

// ---------------------------------------------------------------- touch feedback

TEST_F(ChildFirst, WhatTheFingerHoldsIsDrawnAboveTheBinAndGrows) {
    Open(1, 1, false);
    GameObject* piece = player.Body("TrashHolder/Trash2");
    const Vec3 scale = piece->localScale();
    const Vec2 bin = *game.driver().CenterOf(kCleaningBody + "Bin");
    // The drag is made by hand, one frame at a time, because the checks have to look at the piece
    // while the finger still holds it.
    game.driver().PointerDown(*game.driver().CenterOf(kCleaningBody + "TrashHolder/Trash2"));
    game.Step();
    for (int i = 1; i <= 10; ++i) {
        // The centre is read again on every pass, so each move covers i tenths of the distance
        // still left: a tenth of it first, then two tenths of the rest. At i = 10 the piece's
        // share is 0 and the bin's is 1, which ends the path exactly on the bin.
        game.driver().PointerMove(*game.driver().CenterOf(kCleaningBody + "TrashHolder/Trash2") * (1 - i / 10.0f) +
                                  bin * (i / 10.0f));
        game.Step();
    }
    EXPECT_TRUE(Contains(Heard(game), "pickUp"));
    // The size is relative to the piece's own scale: a piece at scale 1 is held at 1.12.
    EXPECT_NEAR(piece->localScale().x, scale.x * 1.12f, 1e-3f) << "it grows a little in the finger";

    const DrawList frame = game.engine().BuildDrawList();
    // Gives the place of an object's last item in the draw list. Later items are painted over
    // earlier ones, so a greater place means nearer the top.
    auto last = [&](const GameObject* o) { return LastDrawn(frame, o); };
    const int pieceAt = last(piece);
    // Makes sure the piece is drawn at all before its place is compared with the others.
    ASSERT_GE(pieceAt, 0);
    EXPECT_GT(pieceAt, last(player.Body("Bin"))) << "over the bin it is drawn on top, not behind";
    EXPECT_GT(pieceAt, last(player.Body("HintCloud/Text")));
    EXPECT_GT(pieceAt, last(player.Body("Tutorial")));

    game.driver().PointerUp(bin);
    game.Step();
    EXPECT_FALSE(piece->activeSelf()) << "it went into the bin";
    EXPECT_EQ(player.Triggers("Bin"), std::vector<std::string>{"trashDrop"}) << "and the bin gulps it down";
    EXPECT_FALSE(Contains(Heard(game), "missDrop"));
}

TEST_F(ChildFirst, TheClippersAtTheBushAreDrawnInsideTheScreen) {
    Open(1, 1, true);
    for (GameObject* piece : player.TrashPieces()) DropInBin(piece->name());
    // Rake and broom first: one pile of leaves, one patch of dirt.
    for (const char* step : {"Rake", "Broom"}) {
        const std::string what = std::string(step) == "Rake" ? "Removable/Leaves1" : "Removable/Dirt1";
        // One pass may not finish a tool's work, so it is repeated up to four times and stops as
        // soon as another tool is on screen. The assertion after the loop catches a tool that did
        // not finish.
        for (int pass = 0; pass < 4 && player.ToolOnScreen() == step; ++pass)
            game.Drag(kCleaningBody + "Tools/" + step, kCleaningBody + what, 12);
    }
    ASSERT_EQ(player.ToolOnScreen(), "Clippers");
    const std::string clippers = kCleaningBody + "Tools/Clippers";
    GameObject* tool = game.Find(clippers);
    game.driver().PointerDown(*game.driver().CenterOf(clippers));
    game.Step();
    // Moves towards the left edge through screen points (340, 960), (210, 810) and (160, 770). The
    // last is close enough to the edge for the held clippers to reach past it.
    for (Vec2 at : {Px(-200, 0), Px(-330, 150), Px(-380, 190)}) {
        game.driver().PointerMove(at);
        game.Step();
    }
    const DrawList frame = game.engine().BuildDrawList();
    for (const DrawItem& item : frame.items) {
        if (item.object != tool) continue;
        // Half a pixel of slack on either side allows for rounding, hence −0.5 here and 1080.5 on
        // the right.
        EXPECT_GE(item.screenRect.x, -0.5f) << "the clippers keep inside the left edge";
        EXPECT_LE(item.screenRect.x + item.screenRect.w, 1080.5f);
    }
    // The layout rectangle does cross the left edge while the drawn one does not. So the shift is
    // made in drawing only, and the object stays where the finger put it.
    EXPECT_LT(ScreenRectOf(game.engine(), *tool)->x, 0) << "where the drag puts them would be half off screen";
    game.driver().PointerUp(Px(-380, 190));
    game.Step();
}

// ---------------------------------------------------------------- the win

TEST_F(ChildFirst, TheWinCheersHidesTheHintAndOffersAgainAndNext) {
    game.AddScene("GardeningFlowers", LevelScene("GardeningFlowers"));
    Open(1, 1, false);
    player.PlayLevel(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.Find(kLevelComplete)->activeSelf());
    // Gives the win screen one frame before the hint and the tutorial are checked.
    game.Step();
    EXPECT_FALSE(Hint()->activeSelf()) << "nothing of the level shows through the dim layer";
    EXPECT_EQ(player.AnimatorAt("Tutorial")->currentStateName(), "Hidden");
    // The last pass of the duster is still under way: the cheer and the title are heard now.
    EXPECT_TRUE(game.Get<AudioSource>(kSounds + "cheer")->isPlaying());
    // The voice source is inspected directly, since the title has to be the clip playing at this
    // moment and not just one that was started at some time.
    AudioSource* voice = game.Get<AudioSource>(kSounds + "voice");
    ASSERT_NE(voice->GetClip(), nullptr);
    EXPECT_EQ(voice->GetClip()->id, "voice/well-done");
    EXPECT_TRUE(voice->isPlaying());
    // Drops the plays up to the title, so the message looked for next must have started during the
    // three seconds that follow.
    game.engine().TakeSoundPlays();
    game.Seconds(3);
    EXPECT_TRUE(Contains(Said(game), "voice/your-garden-looks-great")) << "the message follows the title";

    ExpectNextStartsStop(game, 2, "GardeningFlowers", LevelType::GardeningFlowers);
}

TEST_F(ChildFirst, AgainPlaysTheSameStopFromTheStart) {
    Open(1, 1, true);
    player.PlayLevel(1);
    ASSERT_FALSE(HasFatalFailure());
    game.Seconds(0.5);
    // The level's first opening also ran the loader. Emptying the log here makes the count of 1
    // below stand for the replay alone.
    game.TakeLog();
    game.Click(kLevelComplete + "/AnimationHolder/Body/ButtonAgain");
    game.Seconds(1.2);
    ASSERT_EQ(game.SceneName(), "CleaningGarden1");
    EXPECT_EQ(Count(game.TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 1) << "the level's loader ran";
    // Playing the level used up its trash count, so a full count shows that the level's figures
    // were set afresh, not just its scene.
    EXPECT_EQ(GameManager::instance->currentCleaningLevel().numberOfTrash, player.Record(1).numberOfTrash);
    for (GameObject* piece : player.TrashPieces()) EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(GlobalVariables::finishedLevels, std::vector<int>{1}) << "the finished stop stays finished";
}

// The scenes the game shows, one entry per change, from a click on `path` until
// `frames` frames later.
std::vector<std::string> ScenesAfterClicking(Harness& game, const std::string& path, int frames) {
    // The list starts with the scene shown before the click. The name is compared before each
    // step, so with 120 frames it is looked at 121 times and a scene shown for a single frame is
    // still noted. Reloading a scene shows up only because another scene lies in between.
    std::vector<std::string> seen{game.SceneName()};
    game.Click(path);
    for (int frame = 0; frame <= frames; ++frame) {
        if (game.SceneName() != seen.back()) seen.push_back(game.SceneName());
        game.Step();
    }
    return seen;
}

TEST(ChildFirstWin, AgainAndNextGoStraightToTheirLevelWithoutShowingTheMap) {
    struct Case {
        const char* button;
        const char* scene;
        int stop;
    };
    // Each button gets a game of its own, because pressing one leaves the win screen that holds
    // the other.
    for (const Case& c : {Case{"ButtonAgain", "CleaningGarden1", 1}, Case{"ButtonNext", "GardeningFlowers", 2}}) {
        SCOPED_TRACE(c.button);
        Harness fresh;
        GardenPlayer child{fresh};
        fresh.store().SetString("CGTut", "true");
        child.StartOnMapAt(1);
        child.ChooseStop(1, "CleaningGarden1");
        child.PlayLevel(1);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        fresh.Seconds(0.5);
        const auto seen = ScenesAfterClicking(fresh, kLevelComplete + "/AnimationHolder/Body/" + c.button, 120);
        // The exact list is what rules out the map: a single frame of it would add a fourth entry.
        EXPECT_EQ(seen, (std::vector<std::string>{"CleaningGarden1", "TransitionScene", c.scene}));
        // Again keeps the stop at 1, while Next moves it on to 2.
        EXPECT_EQ(GameManager::instance->mapLevelNumber, c.stop);
        EXPECT_TRUE(GameManager::instance->onSceneLoadedRegistered()) << "the level's loader runs on its reloads";
    }
}

TEST_F(ChildFirst, NextBeforeAnyMapWasDrawnTakesTheChildToTheMapWhereTheStopWaits) {
    Open(1, 1, true);
    player.PlayLevel(1);
    ASSERT_FALSE(HasFatalFailure());
    // Next finds no stops to start from here. The list is cleared after the win, since the way
    // into the level went through the map and filled it.
    GameManager::instance->mapStops.clear();  // as in a run that began in the level itself
    game.Seconds(0.5);
    const auto seen = ScenesAfterClicking(game, kLevelComplete + "/AnimationHolder/Body/ButtonNext", 120);
    // The same button that leads straight to a level elsewhere ends at the map here, after the
    // same transition scene.
    EXPECT_EQ(seen, (std::vector<std::string>{"CleaningGarden1", "TransitionScene", "Map"}));
    EXPECT_FALSE(GameManager::instance->onSceneLoadedRegistered()) << "no level loader at the map";
    EXPECT_FALSE(GlobalVariables::levelLoad);
}

TEST_F(ChildFirst, NextIsHiddenWhileTheNextStopIsLocked) {
    Open(5, 2, true);
    // Takes the level number, which is 2, and not the number of the stop, which is 5.
    player.PlayLevel(2);
    ASSERT_FALSE(HasFatalFailure());
    game.Step();
    const std::string next = kLevelComplete + "/AnimationHolder/Body/ButtonNext";
    EXPECT_FALSE(game.Get<PlayStopOnClick>(next)->Available()) << "stop 6 waits for its mini-game";
    // The button object is still there, so hiding it takes both settings: alpha 0 makes it
    // invisible, and without blocking raycasts it takes no taps.
    EXPECT_FLOAT_EQ(game.Get<CanvasGroup>(next)->alpha, 0);
    EXPECT_FALSE(game.Get<CanvasGroup>(next)->blocksRaycasts);
    game.Seconds(0.5);
    game.Click(next);
    EXPECT_EQ(game.SceneName(), "CleaningGarden2") << "a hidden Next does nothing";
}

}  // namespace
}  // namespace garden::testing
