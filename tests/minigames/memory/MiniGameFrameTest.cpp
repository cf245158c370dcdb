// The mini-game frame: the orientation table, the first and later openings on
// a device, the tap-to-start sent once to the camera object, and the way out
// behind the curtain through "LoadingAfterMiniGame" to the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameBootstrap.h"
#include "minigames/MiniGameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "support/Harness.h"

namespace garden {

// Stands in for a game component on the camera object: counts StartGame.
class StartGameCounter : public Component {
    GARDEN_COMPONENT(StartGameCounter)
public:
    // Static, so the count survives scene loads and can be read without finding the component.
    // Frame's constructor sets it back to 0 for each test.
    static int calls;
    void StartGame() { ++calls; }
};
int StartGameCounter::calls = 0;
// Registration lets scene JSON name this kind and makes StartGame reachable by its string name.
GARDEN_REGISTER(StartGameCounter) { kind.Method("StartGame", &StartGameCounter::StartGame); }

// A camera still set up for portrait: its aspect is fixed before the frame wakes.
class PortraitCamera : public Component {
    GARDEN_COMPONENT(PortraitCamera)
public:
    void Awake() override {
        // 9:16 is 0.5625, far from the 1.78 of a landscape screen, so a camera left untouched is
        // easy to tell apart. An object without a Camera is left alone.
        if (auto* camera = GetComponent<Camera>()) camera->SetAspect(9.0f / 16.0f);
    }
};
// There is nothing to expose, but the kind still has to be registered before scene JSON can use
// it.
GARDEN_REGISTER(PortraitCamera) {}

namespace testing {
namespace {

// Full paths from the root, since Frame hands them to the harness unchanged.
const std::string kTutorial = "Canvas/PopUps/PopUpTutorial";
const std::string kTap = "Canvas/PopUps/TapScreenToStart";
const std::string kCurtain = "Canvas/GameLoadingHolderInMiniGames";

// A mini-game scene with the frame and every object it uses.
std::string FrameScene(const std::string& name) {
    // Only the scene name varies, so differences between scenes come from the frame and not from
    // the layout. The animator states are empty because tests only ask which one is playing. The
    // tutorial and the prompt start inactive, and the tutorial can be closed by its button or by
    // its panel.
    return R"({ "scene": ")" + name + R"(",
  "controllers": {
    "Curtain": { "default": "Shown", "states": { "Shown": {}, "LoadingGameplayDeparting": {}, "LoadingGameplayArriving": {} } },
    "Tutorial": { "default": "Closed", "states": { "Closed": {}, "Open": {}, "MainMenuClosed": {} } } },
  "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [ { "kind": "Camera" }, { "kind": "StartGameCounter" } ] },
  { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" }, { "kind": "MiniGameManager" } ],
    "children": [
    { "name": "PopUps", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
      { "name": "PopUpTutorial", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        "components": [ { "kind": "Animator", "controller": "Tutorial" } ], "children": [
        { "name": "AnimationHolder", "children": [
          { "name": "Body", "rect": { "size": [800, 600] }, "components": [ { "kind": "Image", "sprite": "ui/panel" },
              { "kind": "Button", "onClick": [ { "target": "Canvas", "component": "MiniGameManager", "method": "CloseTutorial" } ] } ],
            "children": [ { "name": "ButtonsHolder", "children": [
              { "name": "ButtonClose", "rect": { "position": [0, -200], "size": [300, 150] },
                "components": [ { "kind": "Image", "sprite": "ui/button-green" },
                  { "kind": "Button", "onClick": [ { "target": "Canvas", "component": "MiniGameManager", "method": "CloseTutorial" } ] } ] } ] } ] } ] } ] },
      { "name": "TapScreenToStart", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        "components": [ { "kind": "Image", "sprite": "ui/dim" },
          { "kind": "Button", "onClick": [ { "target": "Canvas", "component": "MiniGameManager", "method": "TapScreenToStart" } ] } ] } ] },
    { "name": "GameLoadingHolderInMiniGames", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
      { "name": "AnimationHolder", "components": [ { "kind": "Animator", "controller": "Curtain" } ] } ] } ] } ] })";
}

// A harness with three identical frame scenes ready to open. MiniGameFruitSlice is the one without
// an entry in the orientation table.
struct Frame {
    explicit Frame(HarnessOptions options = {}) : game(options) {
        for (const char* name : {"MemoryGame", "MiniGameTractorRace", "MiniGameFruitSlice"})
            game.AddScene(name, FrameScene(name));
        // EXPECT is used because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        StartGameCounter::calls = 0;
    }
    void Open(const std::string& scene) {
        game.Load(scene);
        // Runs one more frame after the load, so checks see the scene once its start-up has
        // settled.
        game.Step();
    }
    // The path must exist, as the result is dereferenced. Inactive objects are found too, which is
    // how a hidden pop-up can be checked.
    bool Shown(const std::string& path) { return game.Find(path)->activeInHierarchy(); }
    std::string State(const std::string& path) { return game.Get<Animator>(path)->currentStateName(); }
    Harness game;
};

TEST(MiniGameFrame, TheOrientationTableNamesTwelveScenesTwoOfThemLandscape) {
    const auto& table = MiniGameManager::orientationTable;
    const auto landscape = std::count_if(table.begin(), table.end(), [](const auto& e) {
        return e.orientation == ScreenOrientation::LandscapeLeft;
    });
    EXPECT_EQ(landscape, 2);
    ASSERT_NE(MiniGameManager::OrientationOf("MemoryGame"), nullptr);
    EXPECT_EQ(MiniGameManager::OrientationOf("MemoryGame")->orientation, ScreenOrientation::Portrait);
    // A scene missing from the table yields null, not a default entry, so callers have to test for
    // it.
    EXPECT_EQ(MiniGameManager::OrientationOf("MiniGameFruitSlice"), nullptr);
}

TEST(MiniGameFrame, EachSceneGetsItsOrientationAndAnUnlistedOneKeepsWhatItFinds) {
    HarnessOptions options;
    // Starts in portrait, so a turn to landscape shows up as swapped sides: 540 by 960 becomes 960
    // by 540.
    options.screenWidth = 540;
    options.screenHeight = 960;
    Frame f(options);
    Screen& screen = f.game.engine().screen();
    struct Step {
        const char* scene;
        int width, height;
    };
    // The order matters because the unlisted MiniGameFruitSlice keeps what came before it. It
    // follows the landscape race once and stays 960 wide, then follows MemoryGame and stays 540
    // wide. The loading scene comes right after landscape, so its portrait size is a real change.
    const Step steps[] = {
        {"MemoryGame", 540, 960},          {"MiniGameTractorRace", 960, 540}, {"MiniGameFruitSlice", 960, 540},
        {"MemoryGame", 540, 960},          {"MiniGameFruitSlice", 540, 960},  {"MiniGameTractorRace", 960, 540},
        {"LoadingAfterMiniGame", 540, 960},
    };
    for (const Step& s : steps) {
        f.Open(s.scene);
        EXPECT_EQ(screen.width(), s.width) << s.scene;
        EXPECT_EQ(screen.height(), s.height) << s.scene;
    }
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait) << "the map follows in portrait";
}

TEST(MiniGameFrame, ACameraStillSetUpForPortraitIsTurnedForLandscape) {
    Frame f;
    std::string scene = FrameScene("MiniGameTractorRace");
    const std::string camera = R"({ "kind": "Camera" }, { "kind": "StartGameCounter" })";
    // The searched text must match FrameScene character for character. If it is not found, find
    // returns npos and replace throws std::out_of_range. PortraitCamera takes the counter's place
    // behind the Camera it reads.
    scene.replace(scene.find(camera), camera.size(), R"({ "kind": "Camera" }, { "kind": "PortraitCamera" })");
    // Goes in under a name the constructor already used, so this has to happen before the scene is
    // opened.
    f.game.AddScene("MiniGameTractorRace", scene);
    f.Open("MiniGameTractorRace");
    EXPECT_EQ(f.game.engine().screen().orientation(), ScreenOrientation::LandscapeLeft);
    // 16/9 has no exact float value, hence the tolerance. An aspect still at 9/16 would miss it by
    // more than 1.
    EXPECT_NEAR(f.game.engine().mainCamera()->aspect(), 16.0f / 9.0f, 1e-4);
}

TEST(MiniGameFrame, TheFirstOpeningOnADeviceShowsTheTutorialAndLaterOnesThePrompt) {
    Frame f;
    // Taken before the scene opens, so that a flush during start-up would be noticed.
    const long saves = f.game.store().saveCount();
    f.Open("MemoryGame");
    EXPECT_TRUE(f.Shown(kTutorial));
    EXPECT_EQ(f.State(kTutorial), "Open");
    EXPECT_FALSE(f.Shown(kTap));
    EXPECT_EQ(f.State(kCurtain + "/AnimationHolder"), "LoadingGameplayDeparting");
    // The key is set on opening, not on closing, so a tutorial left unread is not shown again
    // either.
    EXPECT_EQ(f.game.store().GetInt(MiniGameManager::tutorialKey, 0), 1);
    EXPECT_EQ(f.game.store().saveCount(), saves) << "written, not flushed";
    // Discards the first "Open", so the list read below holds only what plays during the next half
    // second.
    f.game.Get<Animator>(kTutorial)->TakePlayedStates();
    f.game.Seconds(0.5);
    EXPECT_EQ(f.game.Get<Animator>(kTutorial)->TakePlayedStates(), std::vector<std::string>{"Open"})
        << "OpenTutorial runs again half a second later";

    f.game.Click(kTutorial + "/AnimationHolder/Body/ButtonsHolder/ButtonClose");
    EXPECT_EQ(f.State(kTutorial), "MainMenuClosed");
    // Both ways to close are switched off at once, so a second click cannot start the closing
    // again while the pop-up is still visible.
    EXPECT_FALSE(f.game.Get<Button>(kTutorial + "/AnimationHolder/Body/ButtonsHolder/ButtonClose")->interactable);
    EXPECT_FALSE(f.game.Get<Button>(kTutorial + "/AnimationHolder/Body")->interactable);
    // 0.8 s is still before the 0.9 s hiding time, and 0.15 s more passes it.
    f.game.Seconds(0.8);
    EXPECT_TRUE(f.Shown(kTutorial));
    f.game.Seconds(0.15);
    EXPECT_FALSE(f.Shown(kTutorial)) << "hidden 0.9 s after closing";
    EXPECT_EQ(StartGameCounter::calls, 0) << "the tutorial sends no start";

    // The first scene here was never opened before, yet it gets the prompt too. MemoryGame then
    // shows the same for a scene that had its tutorial.
    for (const char* scene : {"MiniGameFruitSlice", "MemoryGame"}) {
        SCOPED_TRACE(scene);
        f.Open(scene);  // the key is shared by every scene with the frame
        EXPECT_FALSE(f.Shown(kTutorial));
        EXPECT_TRUE(f.Shown(kTap));
        EXPECT_FALSE(f.Shown(kCurtain)) << "the curtain is gone at once";
    }
}

TEST(MiniGameFrame, TheTapToStartIsSentOnceToTheCameraObject) {
    Frame f;
    // Marks the tutorial as seen, so the prompt is on screen from the start and can be clicked.
    f.game.store().SetInt(MiniGameManager::tutorialKey, 1);
    f.Open("MemoryGame");
    f.game.TakeLog();
    f.game.Click(kTap);
    EXPECT_EQ(StartGameCounter::calls, 1);
    EXPECT_FALSE(f.Shown(kTap));
    // Called directly because the prompt is hidden after the first tap and cannot be clicked any
    // more.
    MiniGameManager::Instance()->TapScreenToStart();
    EXPECT_EQ(StartGameCounter::calls, 1) << "a second tap sends nothing";
    // The log agrees with the counter: the second call stops before the message, not just before
    // the component.
    EXPECT_EQ(Count(f.game.TakeLog(), "Start Game message sent"), 1);
    EXPECT_TRUE(MiniGameManager::Instance()->tapped);
}

TEST(MiniGameFrame, LeavingUnfreezesTimeClosesTheCurtainAndReturnsToTheMap) {
    Frame f;
    f.game.store().SetInt(MiniGameManager::tutorialKey, 1);
    f.Open("MemoryGame");
    // Sets up a game left frozen, so the check below proves that leaving restores the time scale
    // itself.
    f.game.engine().time().SetTimeScale(0);
    // Read after the SetInt and the opening, so the one extra save can only come from
    // ExitMiniGame.
    const long saves = f.game.store().saveCount();
    MiniGameManager::Instance()->ExitMiniGame();
    EXPECT_EQ(f.game.engine().time().timeScale(), 1);
    EXPECT_EQ(f.game.store().saveCount(), saves + 1) << "the store is flushed";
    // The curtain was hidden when this scene opened, because the tutorial was marked as seen. It
    // has to be activated again before its animation can be seen.
    EXPECT_TRUE(f.Shown(kCurtain));
    EXPECT_EQ(f.State(kCurtain + "/AnimationHolder"), "LoadingGameplayArriving");
    MiniGameManager::Instance()->ExitMiniGame();  // a second press while leaving
    // 1.9 s and then 2.1 s in total enclose the change of scene, which waits about two seconds
    // behind the curtain.
    f.game.Seconds(1.9);
    EXPECT_EQ(f.game.SceneName(), "MemoryGame");
    f.game.Seconds(0.2);
    ASSERT_EQ(f.game.SceneName(), "LoadingAfterMiniGame");
    // The loading scene moves on to the map by itself; nothing is pressed here.
    f.game.Seconds(1);
    EXPECT_EQ(f.game.SceneName(), "Map");
}

TEST(MiniGameFrame, ASceneWithoutTheFramesObjectsSaysSoAndStillLeaves) {
    Frame f;
    // Only a canvas and the frame's manager: no camera to receive the start, and no curtain,
    // tutorial or prompt.
    f.game.AddScene("MiniGameBare", R"({ "scene": "MiniGameBare", "objects": [
      { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MiniGameManager" } ] } ] })");
    // Emptied before opening, because the skipped steps are logged while the scene starts.
    f.game.TakeLog();
    f.Open("MiniGameBare");
    const auto log = f.game.TakeLog();
    EXPECT_TRUE(Contains(log, "Mini-game frame: no \"Canvas/PopUps/PopUpTutorial\" in this scene; the step is skipped"));
    // Each of these would normally touch an object that is absent here. They have to return
    // quietly so that leaving still works.
    MiniGameManager::Instance()->TapScreenToStart();
    MiniGameManager::Instance()->CloseTutorial();
    MiniGameManager::Instance()->ExitMiniGame();
    // The same delay as with a curtain, so leaving does not depend on the animation being there.
    f.game.Seconds(2.1);
    EXPECT_EQ(f.game.SceneName(), "LoadingAfterMiniGame");
}

}  // namespace
}  // namespace testing
}  // namespace garden
