// The mini-game menu's buttons on a small fixture scene: presses found by the
// camera's ray, the pressed look, actions by name, the pause and final layers,
// restart and exit (through a mini-game frame or, without one, home), and the
// reachability probe against servers on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "minigames/ButtonsScript.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"

namespace garden::testing {
namespace {

// A world button: a picture to see and tap, tagged "Button", with a box as big as the picture.
std::string WorldButton(const std::string& name, int x, int y, const std::string& tag = "Button") {
    // The name and tag are pasted into the JSON as they are, so they must not hold quotes or
    // backslashes. The position counts in canvas units from the middle of the full-size menu.
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "rect": { "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "size": [200, 200] },
        "components": [ { "kind": "Image", "sprite": "ui/button-round" }, { "kind": "BoxCollider", "size": [200, 200, 1] } ] })";
}

// This path ends in a slash because a button's name is appended to it; the two pop-up paths below
// name whole objects.
const std::string kMenuPath = "Canvas/Menu/";
const std::string kPausePath = "Canvas/PausePopUpHolder";
const std::string kFinalPath = "Canvas/FinalPopUpHolder";

// The menu fixture: buttons of every action, one tagged object without a
// collider, the two pop-ups and the loading gate (1 s) on the camera.
std::string MenuScene(const std::string& extraComponents = "") {
    // The extra components are pasted straight after ButtonsScript in the canvas's list, so a
    // non-empty argument has to start with a comma. The gate's clip shrinks the scale from 1 to 0
    // in one second and does not play by itself, which lets a test see from the scale whether it
    // was started and finished. "Sign" carries the Button tag but has no collider, so loading this
    // scene logs an error.
    return R"({ "scene": "ButtonsFixture",
      "controllers": { "Gate": { "default": "Shut", "states": {
        "Shut": {}, "LoadingGateOpen": { "clip": { "length": 1,
          "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": 1 }, { "t": 1, "v": 0 } ] } ] } } } } },
      "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ],
        "children": [ { "name": "LoadingGateHolder", "children": [ { "name": "AnimationHolder",
          "components": [ { "kind": "Animation", "controller": "Gate", "playAutomatically": false } ] } ] } ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas" },
          { "kind": "ButtonsScript", "gameplayScene": "GameplayFixture", "initializeOnStart": true } )" +
           extraComponents + R"( ],
        "children": [
        { "name": "Menu", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
          )" + WorldButton("PlayButton", -300, 600) + "," + WorldButton("PauseScreenButton", 0, 600) + "," +
           WorldButton("RestartGameButton", 300, 600) + "," + WorldButton("HomeScreenButton", -300, 200) + "," +
           WorldButton("MainMenuButton", 0, 200) + "," + WorldButton("ResumeGameButton", 300, 200) + "," +
           WorldButton("Ornament", -300, -200, "Untagged") + "," + R"(
          { "name": "Sign", "tag": "Button", "rect": { "position": [300, -200], "size": [200, 200] },
            "components": [ { "kind": "Image", "sprite": "ui/button-round" } ] } ] },
        { "name": "TutorialHolder", "active": false, "rect": { "position": [0, -600], "size": [400, 200] } },
        { "name": "PausePopUpHolder", "active": false, "rect": { "position": [0, -600], "size": [400, 200] },
          "components": [ { "kind": "Image", "sprite": "ui/panel" } ] },
        { "name": "FinalPopUpHolder", "active": false, "rect": { "position": [0, -600], "size": [400, 200] },
          "children": [ { "name": "AnimationHolder", "children": [ { "name": "BlackPopUp", "children": [
            { "name": "ScoreText", "rect": { "size": [200, 100] }, "components": [ { "kind": "Text" } ] } ] } ] } ] } ] } ] })";
}

// A scene with nothing but a camera, to arrive in. It has no ButtonsScript, so whatever happens to
// the controller's state after a change to it comes from the scene that was left.
std::string PlainScene(const std::string& name) {
    return R"({ "scene": ")" + name + R"(", "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] } ] })";
}

// Starts each test in the menu scene with one frame run and the log emptied. The tests that need
// the messages of that first frame, other scene data or another probe address make their own
// Harness instead.
class ButtonsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All three scenes are registered up front because the buttons load the gameplay scene and
        // "Home" by name.
        game.AddScene("ButtonsFixture", MenuScene());
        game.AddScene("GameplayFixture", PlainScene("GameplayFixture"));
        game.AddScene("Home", PlainScene("Home"));
        game.Load("ButtonsFixture");
        game.Step();
        // Loading reports the "Sign" without a box. Dropping that here lets the tests read the log
        // by position, as log[0] and back() do.
        game.TakeLog();
    }
    // Fetched anew on each call, since a restart or a reload replaces the controller and a kept
    // reference would point at the old one.
    ButtonsScript& buttons() { return *ButtonsScript::Instance(); }
    // The result is dereferenced unchecked, so the name must be that of an object in the menu.
    Vec2 At(const std::string& name) { return *game.driver().CenterOf(kMenuPath + name); }
    float Scale(const std::string& name) { return game.Find(kMenuPath + name)->localScale().x; }
    int Layer(const std::string& name) { return game.Find(kMenuPath + name)->layer(); }
    // The pointer event is followed by one frame, in which the controller reacts to it. Press and
    // Release therefore take a frame each, and a test can look at the state between them.
    void Press(Vec2 at) { game.driver().PointerDown(at); game.Step(); }
    void Release(Vec2 at) { game.driver().PointerUp(at); game.Step(); }

    Harness game;
};

TEST_F(ButtonsScriptTest, APressGivesTheButtonItsPressedLookAndLogsWhereAndWhat) {
    const Vec2 at = At("PauseScreenButton");
    Press(at);
    EXPECT_FLOAT_EQ(Scale("PauseScreenButton"), 0.9f);
    // The log gives the pointer in screen pixels from the bottom left: the
    // button sits 600 canvas units above the middle of a 1080 × 1920 screen.
    const auto log = game.TakeLog();
    // Stops the test before the two lines below index into a log that is too short.
    ASSERT_EQ(log.size(), 2u);
    // The middle of the screen is (540, 960), and 960 + 600 = 1560.
    EXPECT_EQ(log[0], "(540.0, 1560.0, 0.0)");
    EXPECT_EQ(log[1], "PauseScreenButton");
    Release(at);
    EXPECT_FLOAT_EQ(Scale("PauseScreenButton"), 1.0f);
}

TEST_F(ButtonsScriptTest, OnlyAPressAndReleaseOnTheSameButtonActs) {
    struct Case { const char* what; std::string down, up; bool paused; };
    // The top row of buttons ends 600 + 100 = 700 units above the middle, at 1660, so a press at
    // 1900 is clear of it. An empty name in a case stands for this point.
    const Vec2 empty{540, 1900};  // the top edge: nothing there
    for (const Case& c : {Case{"same button", "PauseScreenButton", "PauseScreenButton", true},
                          Case{"released on another button", "PauseScreenButton", "RestartGameButton", false},
                          Case{"released over empty space", "PauseScreenButton", "", false},
                          Case{"pressed over empty space", "", "PauseScreenButton", false}}) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, because the first case leaves the game paused and its
        // buttons out of reach of the ray.
        game.Load("ButtonsFixture");
        game.Step(2);
        Press(c.down.empty() ? empty : At(c.down));
        Release(c.up.empty() ? empty : At(c.up));
        EXPECT_EQ(game.SceneName(), "ButtonsFixture") << "no restart, no exit";
        EXPECT_EQ(game.Find(kPausePath)->activeSelf(), c.paused);
        EXPECT_EQ(buttons().canPlay, !c.paused);
        // Both buttons are checked since a case may press one and release on the other; the
        // pressed one has to grow back wherever the pointer is let go.
        for (const char* name : {"PauseScreenButton", "RestartGameButton"})
            EXPECT_FLOAT_EQ(Scale(name), 1.0f) << name << " has its size back";
    }
}

TEST_F(ButtonsScriptTest, TheRayTakesOnlyObjectsWithABoxAndPassesTheIgnoredLayer) {
    Press(At("Ornament"));
    // The press logs the position first and the name of the hit object last, so back() is the
    // name, or "null" when the ray met nothing.
    EXPECT_EQ(game.TakeLog().back(), "Ornament") << "an untagged object with a box is hit";
    EXPECT_FLOAT_EQ(Scale("Ornament"), 1.0f) << "but only buttons take the pressed look";
    Release(At("Ornament"));
    Press(At("Sign"));
    EXPECT_EQ(game.TakeLog().back(), "null") << "a tagged object without a box cannot be hit";
    Release(At("Sign"));
    // This button has both the tag and the box, so the layer alone is what keeps the ray from
    // finding it.
    game.Find(kMenuPath + "PlayButton")->SetLayer(ButtonsScript::kIgnoredLayer);
    Press(At("PlayButton"));
    EXPECT_EQ(game.TakeLog().back(), "null");
    Release(At("PlayButton"));
    // Play changes the scene a frame after the click, so extra frames are needed before its
    // absence proves anything.
    game.Step(2);
    EXPECT_EQ(game.SceneName(), "ButtonsFixture");
}

TEST(ButtonsScriptBadData, AButtonWithoutABoxIsReportedAndTheSceneRunsOn) {
    // The fixture class would not do here: its SetUp empties the log, and with it the message this
    // test looks for.
    Harness game;
    game.AddScene("ButtonsFixture", MenuScene());
    game.Load("ButtonsFixture");
    game.Step();
    EXPECT_TRUE(Contains(game.TakeLog(),
                         "Error: ButtonsScript: button \"Canvas/Menu/Sign\" has no BoxCollider; it cannot be pressed"));
    // The faulty "Sign" must not stop the setting up of the other buttons, so a sound one is
    // clicked afterwards.
    game.Click(kMenuPath + "PauseScreenButton");
    EXPECT_TRUE(game.Find(kPausePath)->activeSelf());
}

TEST(ButtonsScriptBadData, AMenuWithoutGateOrPopUpsSaysWhatIsMissingAndPlaysOn) {
    Harness game;
    // The controller gets a camera and a canvas but none of the objects it looks up: no gate
    // holder under the camera and no pop-ups under the canvas.
    game.AddScene("Bare", R"({ "scene": "Bare", "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "ButtonsScript", "initializeOnStart": true } ] } ] })");
    game.Load("Bare");
    game.Step();
    EXPECT_TRUE(Contains(game.TakeLog(), "Error: ButtonsScript: no loading gate clip \"LoadingGateOpen\" on the main "
                                         "camera's \"LoadingGateHolder/AnimationHolder\""));
    ButtonsScript& buttons = *ButtonsScript::Instance();
    EXPECT_TRUE(buttons.canPlay) << "without a gate, play may begin at once";
    // Each of the two screens is asked for while its object is absent. The calls have to log that
    // and return, and the score of 4 has to reach the message because there is no pop-up to show
    // it in.
    buttons.ShowPauseScreen();
    buttons.AddScore(4);
    buttons.ShowFinal();
    const auto log = game.TakeLog();
    EXPECT_TRUE(Contains(log, "Error: ButtonsScript: no \"PausePopUpHolder\" to show; the game stays paused without it"));
    EXPECT_TRUE(Contains(log, "Error: ButtonsScript: no \"FinalPopUpHolder\" to show the score 4 in"));
    // A second of frames after the failed calls shows that the controller still runs without its
    // objects.
    game.Seconds(1);
    EXPECT_EQ(game.SceneName(), "Bare");
}

TEST_F(ButtonsScriptTest, PlayStartsTheGameplaySceneAFrameLater) {
    game.Click(kMenuPath + "PlayButton");
    // The click asks for the scene, and the change is complete after this further frame.
    game.Step();
    EXPECT_EQ(game.SceneName(), "GameplayFixture");
}

TEST_F(ButtonsScriptTest, WhilePausedNoButtonCanBeHitUntilThePauseScreenIsHidden) {
    game.Click(kMenuPath + "PauseScreenButton");
    ASSERT_TRUE(game.Find(kPausePath)->activeSelf());
    // Pausing moves the buttons to the ignored layer, so the camera's ray passes through them.
    // That includes the pause button itself, which therefore cannot be pressed twice.
    for (const char* name : {"PlayButton", "PauseScreenButton", "RestartGameButton", "HomeScreenButton", "ResumeGameButton"})
        EXPECT_EQ(Layer(name), ButtonsScript::kIgnoredLayer) << name;
    // The click lands on the button's place but the ray finds nothing there, so the game stays
    // paused until HidePauseScreen is called directly.
    game.Click(kMenuPath + "ResumeGameButton");
    EXPECT_FALSE(buttons().canPlay) << "the resume button is behind the hit test too";

    // Undoes all three effects of the pause together: play is allowed again, the pop-up is hidden
    // and the buttons return to the default layer.
    buttons().HidePauseScreen();
    EXPECT_TRUE(buttons().canPlay);
    EXPECT_FALSE(game.Find(kPausePath)->activeSelf());
    EXPECT_EQ(Layer("PlayButton"), ButtonsScript::kDefaultLayer);
}

TEST_F(ButtonsScriptTest, TheFinalPopUpShowsTheScoreAndLeavesExactlyThreeButtonsPressable) {
    // The two additions sum to the 7 shown in the pop-up. Coins are counted apart and must not
    // leak into that figure.
    buttons().AddScore(3);
    buttons().AddScore(4);
    buttons().AddCoins(2);
    buttons().ShowFinal();
    EXPECT_FALSE(buttons().canPlay);
    EXPECT_TRUE(game.Find(kFinalPath)->activeSelf());
    EXPECT_EQ(game.Get<Text>(kFinalPath + "/AnimationHolder/BlackPopUp/ScoreText")->GetText(), "7");
    EXPECT_EQ(buttons().coins, 2);
    struct Case { const char* name; int layer; };
    // Layer 0 can be hit and layer 2 is passed by the ray. The three buttons that leave or restart
    // the round stay in reach, while those that belong to running play do not.
    for (const Case& c : {Case{"RestartGameButton", 0}, Case{"HomeScreenButton", 0}, Case{"MainMenuButton", 0},
                          Case{"PlayButton", 2}, Case{"PauseScreenButton", 2}, Case{"ResumeGameButton", 2}})
        EXPECT_EQ(Layer(c.name), c.layer) << c.name;
}

TEST_F(ButtonsScriptTest, RestartReloadsTheSceneWithTheScoreCleared) {
    buttons().AddScore(5);
    // A restart ends in a scene of the same name, so the name cannot prove a reload. The odd layer
    // marks the old copy, and finding 0 afterwards shows that the objects were made anew.
    game.Find(kMenuPath + "Ornament")->SetLayer(7);
    game.Click(kMenuPath + "RestartGameButton");
    EXPECT_EQ(game.SceneName(), "ButtonsFixture");
    EXPECT_EQ(Layer("Ornament"), 0) << "a fresh copy of the scene";
    EXPECT_EQ(ButtonsScript::playerScore, 0);
    // A restart records "game" here, whereas the exit through the main menu button records "main".
    EXPECT_EQ(buttons().nextScene, "game");
}

TEST_F(ButtonsScriptTest, ExitWithoutAMiniGameFrameSaysSoAndGoesHome) {
    buttons().AddScore(5);
    // The count is taken just before the click, so saves made while the scene was starting do not
    // count towards the result.
    const long saves = game.store().saveCount();
    game.Click(kMenuPath + "HomeScreenButton");
    EXPECT_TRUE(Contains(game.TakeLog(), "ButtonsScript: scene \"ButtonsFixture\" has no MiniGameManager to leave "
                                         "through; going back to \"Home\""));
    EXPECT_EQ(game.SceneName(), "Home");
    EXPECT_EQ(ButtonsScript::playerScore, 0);
    EXPECT_GT(game.store().saveCount(), saves) << "progress is flushed on the way out";
}

TEST(ButtonsScriptFrame, ExitLeavesThroughTheSceneMiniGameFrame) {
    Harness game;
    // The leading comma joins the frame to the component list. It is the only difference from the
    // menu scene that the exit test above uses, and it changes the way out.
    game.AddScene("ButtonsFixture", MenuScene(R"(, { "kind": "MiniGameManager" })"));
    game.AddScene("LoadingAfterMiniGame", PlainScene("LoadingAfterMiniGame"));
    game.Load("ButtonsFixture");
    game.Step();
    game.Click(kMenuPath + "MainMenuButton");
    EXPECT_EQ(ButtonsScript::Instance()->nextScene, "main");
    EXPECT_EQ(game.SceneName(), "ButtonsFixture") << "the frame does the leaving, behind its curtain";
    // The frame needs time to close its curtain before it changes the scene; right after the click
    // the old scene is still there.
    game.Seconds(2.1);
    EXPECT_EQ(game.SceneName(), "LoadingAfterMiniGame");
}

TEST_F(ButtonsScriptTest, OnceTheLoadingGateHasOpenedPlayBeginsOrTheTutorialShows) {
    struct Case { bool watched; bool canPlayAfterGate; bool tutorialShown; };
    // The order matters: the case without a watched tutorial comes last, because the checks after
    // the loop hide the tutorial that it leaves open.
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.watched ? "tutorial watched" : "tutorial not watched");
        // Both cases share one store, so the key is set or deleted outright before the scene loads
        // and nothing carries over from the case before.
        if (c.watched) game.store().SetInt("WatchedTutorial", 1);
        else game.store().DeleteKey("WatchedTutorial");
        game.Load("ButtonsFixture");
        game.Step(2);
        EXPECT_TRUE(buttons().canPlay) << "InitializeGame resumes at once";
        // canPlay is already true at this point, so without this line the first case would pass
        // even if the opening gate did nothing.
        buttons().canPlay = false;  // as a game holding play back until the gate is open
        // A little longer than the clip's one second, so that the gate has finished and what
        // follows it has run.
        game.Seconds(1.1);
        EXPECT_EQ(buttons().canPlay, c.canPlayAfterGate);
        EXPECT_EQ(game.Find("Canvas/TutorialHolder")->activeSelf(), c.tutorialShown);
        EXPECT_FLOAT_EQ(game.Find("Main Camera/LoadingGateHolder/AnimationHolder")->localScale().x, 0.0f)
            << "the gate clip played to its end";
    }
    // Hiding the tutorial starts play, puts the buttons back on layer 0 and stores the key that
    // the first case of the loop set by hand.
    buttons().HideTutorial();
    EXPECT_TRUE(buttons().canPlay);
    EXPECT_FALSE(game.Find("Canvas/TutorialHolder")->activeSelf());
    EXPECT_EQ(Layer("PlayButton"), 0);
    EXPECT_EQ(game.store().GetInt("WatchedTutorial"), 1) << "the tutorial is not shown again";
}

TEST_F(ButtonsScriptTest, TheControllerClearsTheScoreWhenItGoes) {
    buttons().AddScore(9);
    // The score is static and would outlive the scene. As the new scene has no ButtonsScript, the
    // zero must come from the old controller as it goes.
    game.Load("GameplayFixture");
    EXPECT_EQ(ButtonsScript::playerScore, 0);
}

// The probe against loopback: the answers arrive on their own thread, so the
// frames are stepped until it is done (bounded only so a broken probe cannot hang).
void StepUntilChecked(Harness& game) {
    // 600 rounds of at least 5 ms allow about three seconds or more, well above the 0.3 s timeout
    // that the probe test sets.
    for (int i = 0; i < 600 && !ButtonsScript::Instance()->internetCheckDone; ++i) {
        game.Step();
        // Headless frames pass much faster than real time, so the thread with the answer needs a
        // real pause to get its turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(ButtonsScriptProbe, TheFirstFrameAsksOnceWhetherTheInternetAnswers) {
    // The servers live outside the loop, so this one counts its requests over the whole test. Just
    // the first case uses its address, which makes the expected total 1.
    LoopbackServer answering(LoopbackServer::Reply::Ok);
    LoopbackServer silent(LoopbackServer::Reply::Never);
    struct Case { const char* what; std::string url; bool ok; };
    for (const Case& c : {Case{"answers", answering.url(), true}, Case{"refuses", ClosedPortUrl(), false},
                          Case{"times out", silent.url(), false}, Case{"not an address", "no address", false}}) {
        SCOPED_TRACE(c.what);
        Harness game;
        // The address and the timeout have to be in place before the scene loads, because its
        // first frame sends the request.
        game.engine().reachability().SetUrl(c.url);
        // Short enough that the silent server's case ends soon, well inside the limit of
        // StepUntilChecked.
        game.engine().reachability().SetTimeout(0.3);
        game.AddScene("ButtonsFixture", MenuScene());
        game.Load("ButtonsFixture");
        game.Step();
        EXPECT_TRUE(static_cast<RecordingHost&>(game.engine().host()).screenNeverSleeps);
        StepUntilChecked(game);
        EXPECT_TRUE(ButtonsScript::Instance()->internetCheckDone);
        EXPECT_EQ(ButtonsScript::Instance()->internetOK, c.ok);
        const auto log = game.TakeLog();
        // rfind with position 0 tests whether the line starts with the text. The reason in the
        // brackets differs between the failures and is left open.
        const bool said = std::any_of(log.begin(), log.end(),
                                      [](const std::string& l) { return l.rfind("ButtonsScript: no internet (", 0) == 0; });
        EXPECT_EQ(said, !c.ok) << "a failed probe says why in the log";
        EXPECT_EQ(game.SceneName(), "ButtonsFixture") << "and the scene plays on";
    }
    // Many frames ran while waiting for the answer, so a probe repeated on each frame would show
    // up here as a higher count.
    EXPECT_EQ(answering.requests(), 1);
}

}  // namespace
}  // namespace garden::testing
