// The fruit slice game's rules on the shipped scene: the swipe classes and
// their cuts, score and goal texts, slicing fruit and bombs, the stopwatch's
// end with and without the goal, game time standing still, and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FruitSliceWorld.h"
#include "support/TempDir.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "minigames/ShatterHit.h"
#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// Looks in the list held in memory. The saved text under the key "Unlocked" is separate and is
// checked on its own where it matters.
bool Unlocked(int stop) {
    return std::find(GV::unlockedLevels.begin(), GV::unlockedLevels.end(), stop) != GV::unlockedLevels.end();
}

TEST(FruitSliceSwipe, ClassesByMovementPerPhysicsStep) {
    struct Case {
        Vec3 movement;
        int vectorIndex;
    };
    // Seven pixels still count as inside a band and eight do not. With both parts at 7 the
    // horizontal class wins, and a diagonal needs both at 8 or more. Only the row without movement
    // gives vertical although its y is 0.
    const Case cases[] = {
        {{0, 0, 0}, 3},    // no movement: vertical
        {{8, 8, 0}, 1},    // right and up: bottom left to top right
        {{8, -8, 0}, 0},   // right and down
        {{-8, 8, 0}, 0},   // left and up
        {{-8, -8, 0}, 1},  // left and down
        {{7, 7, 0}, 2},    // 7 pixels is within the horizontal band
        {{30, 7, 0}, 2},
        {{30, -7, 0}, 2},
        {{7, 8, 0}, 3},    // 8 up, 7 across: vertical
        {{-7, -30, 0}, 3},
        {{0, 8, 0}, 3},
        {{40, 0, 0}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FruitSliceManager::SwipeClass(c.movement), c.vectorIndex) << c.movement.x << ", " << c.movement.y;
}

TEST(FruitSliceSwipe, CutOutlinesOfABox) {
    const Vec2 size{2, 1};
    // Rows follow the swipe class. In each, points 1 and 3 are the two ends of the cut: row 0 runs
    // from bottom right to top left, row 3 from bottom to top. Rows 0 and 1 are the box's corners;
    // rows 2 and 3 are a diamond reaching 0.58 of the size from the centre (2 × 0.58 = 1.16), with
    // side points 0.1 of the height below it. A different starting point would turn the cut.
    const std::vector<std::vector<Vec2>> expected = {
        {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}},
        {{-1, 0.5f}, {-1, -0.5f}, {1, -0.5f}, {1, 0.5f}},
        {{0, -0.58f}, {1.16f, -0.1f}, {0, 0.58f}, {-1.16f, -0.1f}},
        {{-1.16f, -0.1f}, {0, -0.58f}, {1.16f, -0.1f}, {0, 0.58f}},
    };
    for (int i = 0; i < 4; ++i) {
        const auto got = CutOutline(i, size);
        ASSERT_EQ(got.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k].x, expected[size_t(i)][k].x, 1e-5) << i << "/" << k;
            EXPECT_NEAR(got[k].y, expected[size_t(i)][k].y, 1e-5) << i << "/" << k;
        }
    }
}

TEST(FruitSliceRun, TutorialHoldsEverythingStillUntilPlay) {
    FruitSliceWorld w;
    w.Open();
    EXPECT_TRUE(w.Shown("Canvas/PopUps/PopUpTutorial"));
    EXPECT_EQ(w.game.engine().time().timeScale(), 0);
    EXPECT_FALSE(w.manager().enabled());
    EXPECT_EQ(w.ScoreLabel(), "0");
    EXPECT_EQ(w.GoalLabel(), "\\ 2000");
    EXPECT_EQ(FruitSliceManager::instance.get(), &w.manager());
    const std::string timer = w.TimerLabel();
    // The harness goes on running frames while the time scale is 0, so five seconds would be
    // enough to show a throw or a tick of the stopwatch.
    w.game.Seconds(5);
    EXPECT_TRUE(w.Tagged("Fruits").empty());
    EXPECT_TRUE(w.Tagged("Bomb").empty());
    EXPECT_EQ(w.TimerLabel(), timer);

    w.game.Click(kTutorialPlay);
    EXPECT_EQ(w.game.engine().time().timeScale(), 1);
    EXPECT_TRUE(w.manager().enabled());
    w.game.Seconds(3);
    EXPECT_FALSE(w.Tagged("Fruits").empty()) << "fruits are thrown once time runs";
    EXPECT_NE(w.TimerLabel(), timer);
    EXPECT_FALSE(w.Shown("Canvas/PopUps/PopUpTutorial"));
}

// The voice clips started while `frames` frames run, in order.
std::vector<std::string> VoiceOver(FruitSliceWorld& w, int frames) {
    std::vector<std::string> clips;
    for (int i = 0; i < frames; ++i) {
        w.game.Step();
        // Plays are collected after each frame, which keeps the clips in order; effects from other
        // sources are left out.
        for (const SoundPlay& p : w.game.engine().TakeSoundPlays())
            if (p.source == "voice") clips.push_back(p.clip);
    }
    return clips;
}

TEST(FruitSliceRun, WhatThePopUpsSayIsSpoken) {
    FruitSliceWorld w;
    w.Open();
    // Six seconds of frames at 60 a second. The lines are spoken although the time scale is 0, so
    // they cannot depend on game time.
    EXPECT_EQ(VoiceOver(w, 6 * 60), (std::vector<std::string>{"voice/slice-the-fruit", "voice/not-the-bomb", "voice/play"}))
        << "the tutorial, while the game stands still";
    w.game.Click(kTutorialPlay);
    // Without this a thrown fruit or bomb could get under the held pointer and change what is
    // heard.
    w.StopThrowing();
    w.PlaceBomb({0, 6, 0});
    w.Hold({0, 6, 0}, 2);
    EXPECT_EQ(VoiceOver(w, 4 * 60), std::vector<std::string>{"voice/boom-lets-try-again"}) << "a bomb says what happened";
}

TEST(FruitSliceRun, AChildWhoStopsHearsTheInstructionAgain) {
    FruitSliceWorld w;
    w.OpenQuiet();
    VoiceOver(w, 3 * 60);  // the tutorial's lines, said on after Play
    // The idle time runs once the tutorial has gone (1.2 s after Play).
    EXPECT_TRUE(VoiceOver(w, 210).empty());
    // These 90 frames reach from about 390 to 480 and so take in the moment the line is due.
    EXPECT_EQ(VoiceOver(w, 90), std::vector<std::string>{"voice/slice-the-fruit"}) << "after 6 s without a slice";
    // Swiping, and a sliced fruit, keep it quiet.
    for (int i = 0; i < 3; ++i) {
        // Four seconds, or 240 frames, plus the few of a slice stay below the 360 of the idle
        // time, so the wait never runs out if a slice starts it again.
        VoiceOver(w, 4 * 60);
        w.SliceApple({0, 6, 0});
    }
    EXPECT_TRUE(VoiceOver(w, 4 * 60).empty());
}

TEST(FruitSliceRun, GoalLabelShowsTheHandedOverGoal) {
    FruitSliceWorld w;
    // The goal is a static handed over before the scene opens; Open then runs the start-up that
    // writes it into the label.
    FruitSliceManager::pointsToScore = 1500;
    w.Open();
    EXPECT_EQ(w.GoalLabel(), "\\ 1500");
}

TEST(FruitSliceRun, TheTrailFollowsTheHeldPointer) {
    FruitSliceWorld w;
    w.OpenQuiet();
    auto* trail = w.game.Get<ParticleSystem>("FruitSliceController/Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emitting());
    // Goes from world to screen, so the checks below show that the manager's way back from the
    // pointer lands on the same world point.
    const Vec2 p = w.ScreenOf({1.5f, 4, 0});
    w.game.driver().PointerDown(p);
    w.game.Step(3);
    EXPECT_TRUE(trail->emitting());
    EXPECT_NEAR(trail->gameObject().position().x, 1.5f, 1e-3);
    EXPECT_NEAR(trail->gameObject().position().y, 4, 1e-3);
    // The trail has its own depth; the 0 of the point pressed does not carry over.
    EXPECT_EQ(trail->gameObject().position().z, -9);
    EXPECT_FALSE(trail->particles().empty());
    w.game.driver().PointerUp(p);
    w.game.Step();
    EXPECT_FALSE(trail->emitting());
}

TEST(FruitSliceRun, ThreeSlicedFruitsScore300WithSoundAndSplash) {
    FruitSliceWorld w;
    w.OpenQuiet();
    // Opening the scene and clicking Play may have left sounds and log lines behind; both are
    // emptied so the counts cover the three slices only.
    w.game.TakeSounds();
    w.game.TakeLog();
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        w.SliceApple({x, 6, 0});
    }
    EXPECT_EQ(w.ScoreLabel(), "300");
    EXPECT_EQ(FruitSliceManager::score, 300);
    const auto sounds = w.game.TakeSounds();
    EXPECT_EQ(Count(sounds, "sliceFruit"), 3);
    EXPECT_EQ(Count(sounds, "splashFruit"), 3);
    EXPECT_EQ(Count(w.game.TakeLog(), "Destroyed: Fruits"), 3);
    EXPECT_TRUE(w.Tagged("Fruits").empty());
    EXPECT_EQ(w.Pieces().size(), 6u) << "each fruit in two halves";
    int splashes = 0;
    // Searching backwards from position 0 can match only at the start, so this counts names that
    // begin with "Splash". Each match adds 1.
    w.game.engine().scenes().ForEachObject([&](GameObject& o) { splashes += o.name().rfind("Splash", 0) == 0; }, false);
    EXPECT_EQ(splashes, 3);
}

TEST(FruitSliceRun, PiecesKeepThePictureFlyApartAndAreNeverSlicedAgain) {
    FruitSliceWorld w;
    w.OpenQuiet();
    // The handle turns false once the object is destroyed, where a plain reference would dangle.
    const Ref<GameObject> apple = w.PlaceApple({0, 6, 0}).ref();
    w.game.Step();
    w.game.TakeLog();
    // Held still inside the left half: the vertical cut through the diamond's
    // top and bottom points, then the held pointer stays on the left piece.
    w.Hold({-0.3f, 6, 0}, 20);
    const auto pieces = w.Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(apple) << "the whole apple is gone";
    // The apple's box is 1.6 by 1.6, so the diamond reaches 1.6 × 0.58 = 0.928 from the centre and
    // its side points lie 1.6 × 0.1 = 0.16 below it. Both halves share the top and bottom points,
    // the ends of the vertical cut.
    const std::vector<Vec2> left{{-0.928f, -0.16f}, {0, -0.928f}, {0, 0.928f}};
    const std::vector<Vec2> right{{0, -0.928f}, {0.928f, -0.16f}, {0, 0.928f}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& points = pieces[i]->GetComponent<PolygonCollider2D>()->points;
        const auto& want = i == 0 ? left : right;
        ASSERT_EQ(points.size(), 3u);
        // Looks for each corner anywhere in the outline, since the point a polygon starts from
        // does not matter here.
        for (const Vec2& p : want)
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](Vec2 q) {
                return std::fabs(q.x - p.x) < 1e-4f && std::fabs(q.y - p.y) < 1e-4f;
            })) << "piece " << i << " lacks " << p.x << ", " << p.y;
    }
    // The halves part: the left one drifts left, the right one right.
    EXPECT_LT(pieces[0]->position().x, -0.01f);
    EXPECT_GT(pieces[1]->position().x, 0.01f);
    // Held over the pieces for 20 frames: each press only logs, nothing scores.
    const auto log = w.game.TakeLog();
    EXPECT_EQ(Count(log, "Destroyed: Fruits"), 1);
    // The log line carries the tag of what was hit. Pieces have no tag, which is how they are told
    // from fruit, and the score stays at the 100 of the one whole apple.
    EXPECT_GT(Count(log, "Destroyed: Untagged"), 0);
    EXPECT_EQ(w.ScoreLabel(), "100");
    EXPECT_EQ(w.Pieces().size(), 2u);
}

TEST(FruitSliceRun, AFastHorizontalSwipeCutsAcross) {
    FruitSliceWorld w;
    w.OpenQuiet();
    w.PlaceApple({0, 6, 0});
    w.game.Step();
    // From the left edge of the apple through it, 12 pixels a frame.
    const Vec2 centre = w.ScreenOf({0, 6, 0});
    // Pressing outside the apple lets the pointer arrive already moving. A press on it without
    // movement would be class 3, the vertical cut.
    w.game.driver().PointerDown({centre.x - 240, centre.y});
    // Stops at the first cut, so the recorded class is that of the slice. The limit of 30 steps
    // takes the pointer 360 pixels, to 120 past the centre, and ends the loop if nothing is cut.
    for (int k = 1; k <= 30 && w.Pieces().empty(); ++k) {
        w.game.driver().PointerMove({centre.x - 240 + 12.0f * float(k), centre.y});
        w.game.Step();
    }
    w.game.driver().PointerUp(centre);
    w.game.Step();
    EXPECT_EQ(w.manager().vectorIndex, 2);
    const auto pieces = w.Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Bottom piece below the side points (−0.16), top piece above it.
    const auto& bottom = pieces[0]->GetComponent<PolygonCollider2D>()->points;
    const auto& top = pieces[1]->GetComponent<PolygonCollider2D>()->points;
    // The cut joins the two side points, so both pieces touch −0.16 and the small margin allows
    // for rounding. Piece 0 is the lower one.
    for (Vec2 p : bottom) EXPECT_LE(p.y, -0.16f + 1e-4f);
    for (Vec2 p : top) EXPECT_GE(p.y, -0.16f - 1e-4f);
}

TEST(FruitSliceRun, ABombEndsTheRunWhateverTheScore) {
    FruitSliceWorld w;
    FruitSliceManager::pointsToScore = 100;
    FruitSliceManager::levelToUnlock = 5;
    w.OpenQuiet();
    w.SliceApple({-2, 6, 0});
    // The goal of 100 is met by one apple, so a run that ended by time would be won. That makes
    // the missing unlock below the bomb's doing.
    ASSERT_EQ(FruitSliceManager::score, 100) << "already at the goal";
    w.game.TakeSounds();
    w.PlaceBomb({2, 6, 0});
    w.Hold({2, 6, 0}, 2);
    EXPECT_EQ(Count(w.game.TakeSounds(), "bomb"), 1);
    EXPECT_TRUE(StopwatchScript::stopTimer);
    EXPECT_FALSE(w.spawner().enabled());
    EXPECT_FALSE(w.manager().enabled());
    EXPECT_TRUE(w.Shown(kTimeUp));
    EXPECT_FALSE(w.Shown(kMessage));
    EXPECT_TRUE(w.Tagged("Bomb").empty());
    EXPECT_NE(w.game.Find("Explosion"), nullptr);
    EXPECT_FALSE(w.game.Get<ParticleSystem>("FruitSliceController/Trail")->emitting()) << "no finger is followed any more";
    const std::string timer = w.TimerLabel();
    // Seventy seconds is longer than the whole 60 second run; a stopwatch still going would reach
    // its end and show the message for a met goal.
    w.game.Seconds(70);  // the stopwatch stays stopped: no second ending
    EXPECT_EQ(w.TimerLabel(), timer);
    EXPECT_FALSE(w.Shown(kMessage));
    EXPECT_FALSE(Unlocked(5));
}

TEST(FruitSliceRun, TimeUpUnlocksAtExactlyTheGoalAndNotOnePointBelow) {
    struct Case {
        int goal;
        bool unlocks;
    };
    // Three apples give 300 points, so the goals lie on the boundary and one point above it. Stop
    // 6 must be locked again in the second case, which needs the static list to start afresh with
    // each world.
    for (const Case c : {Case{300, true}, Case{301, false}}) {
        SCOPED_TRACE(c.goal);
        FruitSliceWorld w;
        FruitSliceManager::pointsToScore = c.goal;
        FruitSliceManager::levelToUnlock = 6;
        w.OpenQuiet();
        for (float x : {-3.0f, 0.0f, 3.0f}) {
            w.SliceApple({x, 6, 0});
        }
        ASSERT_EQ(FruitSliceManager::score, 300);
        // 60 s on the stopwatch: it ends in the frame in which less than one second is left.
        w.game.Seconds(58.5);
        EXPECT_EQ(w.TimerLabel(), "1");
        EXPECT_FALSE(w.Shown(kMessage) || w.Shown(kTimeUp));
        w.game.Seconds(1);
        EXPECT_EQ(w.TimerLabel(), "0");
        EXPECT_TRUE(StopwatchScript::stopTimer);
        EXPECT_FALSE(w.manager().enabled());
        EXPECT_FALSE(w.spawner().enabled());
        // Exactly one of the two pop-ups may open, and the unlock must agree with it.
        EXPECT_EQ(w.Shown(kMessage), c.unlocks);
        EXPECT_EQ(w.Shown(kTimeUp), !c.unlocks);
        EXPECT_EQ(Unlocked(6), c.unlocks);
        if (c.unlocks) {
            EXPECT_EQ(w.Label(kMessage + "/AnimationHolder/Body/HeaderHolder/TextHeader"), "CONGRATULATIONS!");
            EXPECT_EQ(w.Label(kMessage + "/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"),
                      "Level successfully unlocked!");
            // The stop must also reach the store, where entries are followed by a comma, or the
            // unlock would exist in memory only.
            EXPECT_EQ(w.game.store().GetString("Unlocked").find("6,") != std::string::npos, true);
        }
    }
}

TEST(FruitSliceRun, TimeScaleZeroFreezesPhysicsThrowingAndTheStopwatch) {
    FruitSliceWorld w;
    w.OpenAndPlay();
    w.game.Seconds(2.5);
    auto fruits = w.Tagged("Fruits");
    ASSERT_FALSE(fruits.empty());
    std::vector<Vec3> at;
    for (GameObject* f : fruits) at.push_back(f->position());
    const std::string timer = w.TimerLabel();
    // The spawner's countdown is compared as well: no new fruit could also mean that the next
    // throw was merely not due yet.
    const float nextFruit = w.spawner().fruitTimer;
    w.game.engine().time().SetTimeScale(0);
    w.game.Seconds(5);
    const auto still = w.Tagged("Fruits");
    ASSERT_EQ(still.size(), fruits.size()) << "nothing new is thrown";
    // Compared exactly, without a tolerance: at time scale 0 a body may not drift at all.
    for (size_t i = 0; i < still.size(); ++i) EXPECT_EQ(still[i]->position(), at[i]);
    EXPECT_EQ(w.TimerLabel(), timer);
    EXPECT_EQ(w.spawner().fruitTimer, nextFruit);
    // Goes through the manager's own call, so the test also shows that UnPause sets time running
    // again.
    w.manager().UnPause();
    w.game.Seconds(0.5);
    EXPECT_NE(w.Tagged("Fruits")[0]->position(), at[0]);
}

TEST(FruitSliceRun, WhatFallsBelowTheScreenIsRemoved) {
    FruitSliceWorld w;
    w.OpenQuiet();
    GameObject& apple = w.PlaceApple({1, -7, 0});
    // Place turns gravity off so that fruit floats; this one has to fall.
    apple.GetComponent<Rigidbody2D>()->gravityScale = 1;
    const Ref<GameObject> ref = apple.ref();
    w.game.Seconds(2);
    // The check uses the handle because the reference to the apple is no longer valid once it has
    // been removed.
    EXPECT_FALSE(ref);
    EXPECT_EQ(FruitSliceManager::score, 0) << "a missed fruit costs nothing";
}

TEST(FruitSliceRun, RestartBeginsAgainAtTheTutorialWithTheSameHandOver) {
    FruitSliceWorld w;
    FruitSliceManager::pointsToScore = 1200;
    FruitSliceManager::levelToUnlock = 9;
    w.OpenQuiet();
    w.SliceApple({0, 6, 0});
    ASSERT_EQ(FruitSliceManager::score, 100);
    w.manager().RestartLevel();
    // Gives the restart two frames to load the scene and run its start-up before the labels are
    // read.
    w.game.Step(2);
    EXPECT_EQ(w.game.SceneName(), "MiniGameFruitSlice");
    EXPECT_EQ(FruitSliceManager::score, 0);
    EXPECT_EQ(w.ScoreLabel(), "0");
    EXPECT_EQ(w.GoalLabel(), "\\ 1200");
    // The goal and the stop to unlock are statics and must outlive the reload, while the score, a
    // static too, has to go back to 0.
    EXPECT_EQ(FruitSliceManager::levelToUnlock, 9);
    EXPECT_TRUE(w.Shown("Canvas/PopUps/PopUpTutorial"));
    EXPECT_EQ(w.game.engine().time().timeScale(), 0);
}

// The shipped assets, seen through links, with one scene file left out.
std::filesystem::path AssetsWithout(const TempDir& dir, const std::string& scene) {
    namespace fs = std::filesystem;
    const fs::path shipped = GARDEN_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), dir / entry.path().filename().string());
    // The scenes folder is a real directory filled with links one by one; a link to the whole
    // folder could not leave out a single scene.
    fs::create_directory(dir / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
        if (entry.path().filename() != scene + ".json")
            fs::create_symlink(entry.path(), dir / "scenes" / entry.path().filename().string());
    return dir.path();
}

TEST(FruitSliceRun, LeavingGoesToTheLoadingSceneWhenTheGameHasItElseToTheMap) {
    // Declared outside the loop because the first case keeps only a path into this directory,
    // which has to exist while its world runs.
    TempDir without;
    struct Case {
        std::filesystem::path assets;
        const char* next;
    };
    const Case cases[] = {{AssetsWithout(without, "LoadingAfterMiniGame"), "Map"},
                          {GARDEN_ASSETS_DIR, "LoadingAfterMiniGame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        FruitSliceWorld w(1, c.assets);
        // Adds an empty scene under this name only if the assets have none, so the second case
        // finds a loading scene either way.
        if (std::string(c.next) == "LoadingAfterMiniGame" && !w.game.engine().scenes().SceneExists(c.next))
            w.game.AddScene(c.next, R"({ "scene": "LoadingAfterMiniGame", "objects": [] })");
        w.OpenAndPlay();
        // Leaving from a pause is the harder case: the time scale has to be 1 again, or the next
        // scene would stand still.
        w.game.engine().time().SetTimeScale(0);
        w.manager().LeaveGame();
        w.game.Step();
        EXPECT_EQ(w.game.SceneName(), c.next);
        EXPECT_EQ(w.game.engine().time().timeScale(), 1);
    }
}

TEST(FruitSliceBadData, ASecondManagerRemovesItself) {
    FruitSliceWorld w;
    w.Open();
    GameObject& copy = w.game.engine().scenes().active().CreateObject("Second");
    copy.AddComponent<FruitSliceManager>();
    // Checked without a frame in between: the second manager gives way while it is being added,
    // and the instance stays the first one.
    EXPECT_TRUE(copy.destroyed());
    EXPECT_EQ(FruitSliceManager::instance.get(), &w.manager());
}

TEST(FruitSliceBadData, AGoalOfZeroOrBelowPlaysForTheStartGoal) {
    for (int goal : {0, -5}) {
        FruitSliceWorld w;
        FruitSliceManager::pointsToScore = goal;
        FruitSliceManager::levelToUnlock = 6;
        w.Open();
        // A goal of 0 or less would be met by a score of 0, and a child who sliced nothing would
        // win. Falling back to 2000 makes the same idle run end in a time-up.
        EXPECT_TRUE(Contains(w.game.TakeLog(), "Fruit slice goal " + std::to_string(goal) +
                                                   " is not above 0; playing for 2000 points"));
        EXPECT_EQ(w.GoalLabel(), "\\ 2000");
        w.game.Click(kTutorialPlay);
        w.StopThrowing();
        w.game.Seconds(61);
        EXPECT_TRUE(w.Shown(kTimeUp)) << "nothing sliced, nothing won";
        EXPECT_FALSE(Unlocked(6));
    }
}

TEST(FruitSliceBadData, AStopNotOnTheMapIsNeverUnlocked) {
    FruitSliceWorld w;
    FruitSliceManager::pointsToScore = 100;
    FruitSliceManager::levelToUnlock = 99;
    w.OpenQuiet();
    w.SliceApple({0, 6, 0});
    w.game.TakeLog();
    // Just over the stopwatch's 60 seconds, so the run ends by time with its goal of 100 met.
    w.game.Seconds(61);
    EXPECT_TRUE(w.Shown(kMessage)) << "the child won and is told so";
    EXPECT_TRUE(Contains(w.game.TakeLog(), "Fruit slice: map stop 99 is not on the map; nothing is unlocked"));
    EXPECT_FALSE(Unlocked(99));
    // The unknown stop must not be saved either, or it would come back with the stored list.
    EXPECT_EQ(w.game.store().GetString("Unlocked").find("99"), std::string::npos);
}

TEST(FruitSliceBadData, AFruitWithoutABodyScoresInEveryHeldFrameButStaysWhole) {
    FruitSliceWorld w;
    w.OpenQuiet();
    GameObject& apple = w.PlaceApple({0, 6, 0});
    // Removes the body only; the collider stays, so the pointer still finds the apple.
    w.game.engine().scenes().Destroy(*apple.GetComponent<Rigidbody2D>());
    w.game.Step();
    w.game.TakeLog();
    w.Hold({0, 6, 0}, 3);
    EXPECT_FALSE(apple.destroyed());
    // Normally the first hit destroys the fruit and ends its scoring. This one stays under the
    // pointer, so three held frames give 3 × 100 points.
    EXPECT_EQ(FruitSliceManager::score, 300);
    const auto log = w.game.TakeLog();
    EXPECT_EQ(Count(log, "Destroyed: Fruits"), 3);
    EXPECT_EQ(Count(log, "Slicer: \"" + apple.name() + "\" has no Rigidbody2D and stays whole"), 3);
    EXPECT_TRUE(w.Pieces().empty());
}

TEST(FruitSliceBadData, AThrownFruitWithoutPictureOrOutlineIsNamed) {
    FruitSliceWorld w;
    // A small stand-in for the game's scene whose only fruit is bare.
    w.game.AddScene("MiniGameFruitSlice", R"({ "scene": "MiniGameFruitSlice", "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 5.7, -10],
        "components": [ { "kind": "Camera", "orthographicSize": 10.7 } ] },
      { "name": "FruitSliceController", "components": [ { "kind": "FruitSliceManager" } ] },
      { "name": "FruitSpawner", "components": [ { "kind": "FruitSpawner", "fruit": ["Bare"], "fruitSpeed": 100,
                                                  "fruitSpawnDelay": 0.1, "bombSpawnDelay": 100 } ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" } ] } ],
      "templates": { "Bare": { "name": "Bare", "tag": "Fruits", "components": [ { "kind": "Rigidbody2D" } ] } } })");
    w.Open();
    // This scene has no tutorial to click through, so the two calls start time and the manager
    // directly.
    w.manager().UnPause();
    w.manager().EnableManager();
    w.game.TakeLog();
    // With a delay of 0.1 s between fruits, 0.3 s leaves room for a throw, while the bomb delay of
    // 100 s keeps bombs out.
    w.game.Seconds(0.3);
    const auto log = w.game.TakeLog();
    EXPECT_TRUE(Contains(log, "\"Bare\" has no picture"));
    EXPECT_TRUE(Contains(log, "\"Bare\" has no collider outline and cannot be sliced"));
    EXPECT_FALSE(w.Tagged("Fruits").empty()) << "the run plays on";
}

TEST(FruitSliceBadData, AFruitWithoutAnOutlineScoresButStaysWhole) {
    FruitSliceWorld w;
    w.OpenQuiet();
    GameObject& bare = w.PlaceApple({0, 6, 0});
    w.game.engine().scenes().Destroy(*bare.GetComponent<Collider2D>());
    w.game.Step();
    w.game.TakeLog();
    ShatterHit(bare, 60, 3);  // as the manager would, had a hit test found it
    const auto log = w.game.TakeLog();
    EXPECT_TRUE(Contains(log, "Destroyed: Fruits"));
    EXPECT_TRUE(Contains(log, "\"" + bare.name() + "\" has no outline to break along and stays whole"));
    // Points and log line do not depend on the break: the hit counts even though the fruit cannot
    // be cut.
    EXPECT_EQ(FruitSliceManager::score, 100);
    EXPECT_FALSE(bare.destroyed());
}

TEST(FruitSliceRun, ASliceScoresOnTheManagerThatSlicesWhateverItsObjectIsCalled) {
    FruitSliceWorld w;
    w.OpenQuiet();
    FruitSliceManager& manager = w.manager();
    manager.gameObject().SetName("Blade");  // no "FruitSliceController" left to find
    w.SliceApple({0, 6, 0});
    EXPECT_EQ(FruitSliceManager::score, fruitPoints) << "the held finger's slice reaches the manager that made it";
    EXPECT_EQ(w.ScoreLabel(), std::to_string(fruitPoints));
    // A slice from outside the manager looks it up by name, and here finds none.
    GameObject& apple = w.PlaceApple({3, 6, 0});
    ShatterHit(apple, 60, 3);
    // The score is unchanged because no manager was found; breaking the fruit does not need one.
    EXPECT_EQ(FruitSliceManager::score, fruitPoints);
    EXPECT_TRUE(apple.destroyed()) << "the apple still breaks";
}

}  // namespace
}  // namespace garden::testing
