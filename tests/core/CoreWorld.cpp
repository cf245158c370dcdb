/*
 * Builds a small game world for tests: scenes are assembled as JSON text, registered with a
 * Harness, and played with a handful of made-up clips and sprites. The helpers splice fragments
 * into one another, so a fragment's commas and braces must fit the place it lands in. Object names
 * double as lookup paths, for the accessors here and for the onClick targets inside the JSON, so
 * renaming an object means changing those too. The constructor puts the persistent piece on disk,
 * starts the engine, adds assets and scenes, and creates the persistent objects last.
 */
#include "CoreWorld.h"

#include <fstream>

#include "GameScenes.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/Assets.h"
#include "platform/audio/AudioSource.h"

namespace garden::testing {

namespace {

// A bare `"controllers"` member without enclosing braces: CanvasScene appends it after the objects
// array and closes the scene itself. Animators name "Menu" or "Panel" from here.
const char* kControllers = R"("controllers": {
    "Menu": { "parameters": { "IsOpen": "bool" }, "default": "Closed", "states": { "Closed": {} } },
    "Panel": { "parameters": { "Open": "trigger", "Close": "trigger", "Pressed": "trigger" },
               "default": "Idle", "states": { "Idle": {}, "Open": {}, "CharacterMadDeparting": {} } } })";

// A hidden pop-up under PopUps, opening through its "IsOpen" flag.
std::string PopUp(const std::string& name, const std::string& children = "", bool active = false,
                  const std::string& extra = "") {
    // `extra` lands inside the components array right after Menu, so it must be empty or start
    // with a comma. `children` sits alone in its array and takes no leading comma.
    return R"({ "name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + ", " + kFullRect +
           R"(, "components": [ { "kind": "Animator", "controller": "Menu" }, { "kind": "Menu" } )" + extra +
           R"(], "children": [ )" + children + " ] }";
}

// `components` follows the Image and its comma, so it must hold at least one component; several go
// in one string, separated by commas, as the Restart button does.
std::string Button(const std::string& name, int x, int y, const std::string& components) {
    return R"({ "name": ")" + name + R"(", )" + Rect(x, y) + R"(, "components": [ { "kind": "Image" }, )" +
           components + " ] }";
}

// A scene with a camera and a root canvas carrying a MenuManager.
std::string CanvasScene(const std::string& name, const std::string& canvasChildren,
                        const std::string& managerFields = "") {
    // `managerFields` is spliced into the MenuManager object after its kind, so it too starts with
    // a comma when given. HomeScene uses it to pass `disabledObjects`.
    return R"({ "scene": ")" + name + R"(", "objects": [
        { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
        { "name": "Canvas", )" + kFullRect + R"(, "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" )" +
           managerFields + R"( } ],
          "children": [ )" + canvasChildren + R"( ] } ], )" + kControllers + " }";
}

// One lap of eight map stops, read together with kStopLevels by the same index; MapScene repeats
// the lap for longer maps, so both arrays must keep eight entries.
const char* kStopKinds[] = {"CleaningGarden", "GardenDecoration", "GardeningFlowers", "FlowerShop",
                            "CleaningGarden", "CleaningGarden", "GardenDecoration", "CleaningGarden"};
// The level within the stop's own kind on the first lap: the fifth stop is CleaningGarden level 2.
// The highest level here, 4, is also what MapScene adds per lap.
const int kStopLevels[] = {1, 1, 1, 1, 2, 3, 2, 4};

}  // namespace

std::string CoreWorld::Stop(int n) { return std::string(kLevels) + "/Stop" + std::to_string(n); }
// Mirrors the nesting that MapScene writes, from MapMenu down to MiniPopUps; a holder added or
// renamed there must be changed here as well.
std::string CoreWorld::MiniPopUp(int n) {
    return "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/MiniPopUps/Mini" + std::to_string(n);
}
// The Start button sits under the pop-up's Body, as MapScene builds it.
std::string CoreWorld::MiniStart(int n) { return MiniPopUp(n) + "/Body/Start"; }

// Each goal becomes one entry of `miniGamesLevelUnlock`, in the order given: {100, 250} yields
// pointsToScore 100, then 250. No goals leave an empty array. The cleaning and decoration lists
// have four and two entries, matching the levels that the first lap of stops uses.
std::string CoreWorld::PersistentPiece(const std::vector<int>& goals) {
    std::string unlock;
    // The separator depends on whether text has been written yet, so the first entry gets no comma
    // and the array stays valid JSON.
    for (int g : goals) unlock += std::string(unlock.empty() ? "" : ", ") + R"({ "pointsToScore": )" + std::to_string(g) + " }";
    // The namespace must be spelled out: inside this member the plain name would find
    // CoreWorld::PersistentPiece itself.
    return testing::PersistentPiece(
        {.managerFields = R"("cleaningGardenLevels": [ { "numberOfTrash": 2, "instructions": ["Put the trash in the bin"] },
                                                       { "numberOfTrash": 3 }, { "numberOfTrash": 4 }, { "numberOfTrash": 5 } ],
            "gardenDecorationLevels": [ { "indexesOfSprites": [0, 0] }, { "indexesOfSprites": [1] } ],
            "gardeningFlowersTimes": [90],
            "flowerShopLevels": [ { "time": 90 } ],
            "miniGamesLevelUnlock": [ )" + unlock + " ]",
         .sounds = {{"buttonClick", "ButtonClick", "sfx/click"},
                    {"gameplayMusic", "GameplayMusic", "music/garden", true},
                    {"popUp", "PopUp", "sfx/popup"},
                    {"alert", "Alert", ""}}});
}

// Stops are numbered from 1 and laid out eight to a row, and each one gets a matching MiniN pop-up
// that starts inactive. Zero stops give empty Levels and MiniPopUps arrays.
std::string CoreWorld::MapScene(int stops) {
    std::string levels, minis;
    for (int n = 1; n <= stops; ++n) {
        const int i = (n - 1) % 8;
        // Stop 10 traced: i is 1 and the lap is 1, so it stands at x -330, y 450, with kind
        // GardenDecoration and level 1 + 4 = 5. `mapLevelNumber` stays 10, since it counts along
        // the whole map and not within a kind.
        levels += std::string(n > 1 ? ", " : "") + R"({ "name": "Stop)" + std::to_string(n) + R"(", )" +
                  Rect(-450 + 120 * i, 600 - 150 * ((n - 1) / 8)) + R"(, "components": [ { "kind": "Image" },
              { "kind": "LevelOnMapScript", "levelToLoad": )" + std::to_string(kStopLevels[i] + 4 * ((n - 1) / 8)) +
                  R"(, "levelType": ")" + kStopKinds[i] + R"(", "mapLevelNumber": )" + std::to_string(n) + R"( } ],
              "children": [
                { "name": "Number", )" + kFullRect + R"(, "components": [ { "kind": "Image" } ] },
                { "name": "State", )" + kFullRect + R"(, "components": [ { "kind": "Image" } ] },
                { "name": "Done", "active": false, )" + kFullRect + R"(, "components": [ { "kind": "Image" } ] } ] })";
        minis += std::string(n > 1 ? ", " : "") + R"({ "name": "Mini)" + std::to_string(n) + R"(", "active": false, )" +
                 kFullRect + R"(, "children": [ { "name": "Body", )" + kFullRect + R"(, "children": [ )" +
                 Button("Start", 0, -600, R"({ "kind": "StartMiniGame" })") + " ] } ] }";
    }
    // The chain of holders has to match the path in MiniPopUp. The three sprite ids are the ones
    // the constructor registers.
    return CanvasScene("Map", R"(
        { "name": "MapMenu", )" + std::string(kFullRect) + R"(, "components": [ { "kind": "Map",
            "lockedSprite": "map/locked", "nextToPlaySprite": "map/next", "playedSprite": "map/played" } ],
          "children": [ { "name": "AnimationHolder", )" + kFullRect + R"(, "children": [ { "name": "Body", )" + kFullRect +
                               R"(, "children": [ { "name": "Scroll View", )" + kFullRect +
                               R"(, "children": [ { "name": "Viewport", )" + kFullRect +
                               R"(, "children": [ { "name": "Map", )" + kFullRect + R"(, "children": [
              { "name": "Levels", )" + kFullRect + R"(, "children": [ )" + levels + R"( ] },
              { "name": "MiniPopUps", )" + kFullRect + R"(, "children": [ )" + minis + R"( ] } ] } ] } ] } ] } ] } ] },
        )" + Button("ResetMap", 0, -800, R"({ "kind": "ButtonResetMapOnClick" })"));
}

// One layout serves each level scene, whatever its kind, so a test finds the same buttons,
// characters and pop-ups under any level name.
std::string CoreWorld::LevelScene(const std::string& name) {
    // Two objects named AnimationHolder lie on this path; the Animator is on the inner one, below
    // CharacterHolder.
    auto character = [](const std::string& kind) {
        return R"({ "name": ")" + kind + R"(", )" + std::string(kFullRect) + R"(, "children": [ { "name": "AnimationHolder", )" +
               kFullRect + R"(, "children": [ { "name": "Body", )" + kFullRect + R"(, "children": [ { "name": "CharacterHolder", )" +
               kFullRect + R"(, "children": [ { "name": "AnimationHolder", )" + kFullRect +
               R"(, "components": [ { "kind": "Animator", "controller": "Panel" } ] } ] } ] } ] } ] })";
    };
    // The three BackToMap buttons differ only in their interstitial flags: none, both, and the
    // check alone. The pop-ups take PopUp's default and start inactive.
    return CanvasScene(name, R"(
        { "name": "TimerDisplay", "tag": "Timer", )" + Rect(0, 850, 300, 100) + R"(,
          "children": [ { "name": "Label", )" + kFullRect + R"(, "components": [ { "kind": "Text", "text": "-" } ] } ] },
        )" + character("FlowerShop") + ", " + character("GardeningFlowers") + R"(,
        )" + Button("BackToMap", -300, -800, R"({ "kind": "BackToMapOnClick" })") + R"(,
        )" + Button("BackToMapBoth", -300, -650,
                    R"({ "kind": "BackToMapOnClick", "showBackInterStitial": true, "showCheckInterStitial": true })") + R"(,
        )" + Button("BackToMapCheck", -300, -500, R"({ "kind": "BackToMapOnClick", "showCheckInterStitial": true })") + R"(,
        )" + Button("BackToHome", 0, -800, R"({ "kind": "BackToHomeOnClick" })") + R"(,
        )" + Button("Restart", 300, -800, R"({ "kind": "RestartButtonOnClick" }, { "kind": "Animator", "controller": "Panel" })") + R"(,
        { "name": "PopUps", )" + kFullRect + R"(, "children": [
          )" + PopUp("PopUpLevelCompleteGardenDecoration") + ", " + PopUp("PopUpTimeUp") + ", " +
                           PopUp("PopUpDialogBackToMap") + ", " + PopUp("PopUpDialog") + " ] }");
}

namespace {

std::string HomeScene() {
    // The two texts sit at different depths: the header under HeaderHolder, the message one level
    // further down, under ContentHolder/TextBG.
    const std::string message = PopUp("PopUpMessage", R"({ "name": "AnimationHolder", )" + std::string(kFullRect) +
                                                          R"(, "children": [ { "name": "Body", )" + kFullRect + R"(, "children": [
            { "name": "HeaderHolder", )" + kFullRect + R"(, "children": [ { "name": "TextHeader", )" + kFullRect +
                                                          R"(, "components": [ { "kind": "Text", "text": "Title" } ] } ] },
            { "name": "ContentHolder", )" + kFullRect + R"(, "children": [ { "name": "TextBG", )" + kFullRect +
                                                          R"(, "children": [ { "name": "TextMessage", )" + kFullRect +
                                                          R"(, "components": [ { "kind": "Text", "text": "Message" } ] } ] } ] } ] } ] })");
    // Unlike the other pop-ups this one is written as active, and the scene lists it under
    // `disabledObjects` instead. Both buttons and that list refer to it by its full path.
    const std::string rate = PopUp(
        "PopUpRate",
        Button("Star3", -200, 0, R"({ "kind": "Button", "onClick": [ { "target": "Canvas/PopUps/PopUpRate", "component": "Rate", "method": "RateClicked", "arg": 3 } ] })") +
            ", " +
            Button("NoThanks", 200, 0, R"({ "kind": "Button", "onClick": [ { "target": "Canvas/PopUps/PopUpRate", "component": "Rate", "method": "NoThanks" } ] })"),
        true, R"(, { "kind": "Rate" })");
    // SoundOnOff and MusicOnOff start with their Image disabled, while SoundOn and SoundOff start
    // enabled, so a test of the sound panel can see either change.
    return CanvasScene("Home", R"(
        { "name": "Home", )" + std::string(kFullRect) + R"(, "children": [ { "name": "AnimationHolder", )" + kFullRect +
                                   R"(, "children": [ { "name": "Body", )" + kFullRect + R"(, "children": [
            { "name": "SettingsPanel", )" + kFullRect + R"(, "components": [ { "kind": "Animator", "controller": "Panel" } ] } ] } ] } ] },
        )" + Button("Settings", -300, -700, R"({ "kind": "SettingsButtonOnClick" })") + R"(,
        )" + Button("Link", 300, -700, R"({ "kind": "OpenLink", "appLink": "https://example.org/garden" })") + R"(,
        )" + Button("Play", 0, -500, R"({ "kind": "Button", "onClick": [ { "target": "Canvas", "component": "MenuManager", "method": "LoadScene", "arg": "Map" } ] })") + R"(,
        { "name": "SoundPanel", )" + kFullRect + R"(, "components": [ { "kind": "SoundSettings" } ], "children": [
          { "name": "SoundOn", )" + Rect(-300, 300) + R"(, "components": [ { "kind": "Image" } ] },
          { "name": "SoundOff", )" + Rect(-150, 300) + R"(, "components": [ { "kind": "Image" } ] },
          { "name": "SoundOnOff", )" + Rect(0, 300) + R"(, "components": [ { "kind": "Image", "enabled": false } ] },
          { "name": "MusicOnOff", )" + Rect(150, 300) + R"(, "components": [ { "kind": "Image", "enabled": false } ] },
          )" + Button("Mute", 300, 300, R"({ "kind": "Button", "onClick": [ { "target": "Canvas/SoundPanel", "component": "SoundSettings", "method": "MuteUnMute" } ] })") + R"( ] },
        { "name": "PopUps", )" + kFullRect + R"(, "children": [ )" + rate + ", " + message + " ] }",
                       R"(, "disabledObjects": [ "Canvas/PopUps/PopUpRate" ])");
}

}  // namespace

// The persistent piece is written before the Harness is given the assets folder; the temporary
// stream closes at the end of its statement, so the file is complete by then.
CoreWorld::CoreWorld(CoreWorldOptions options) {
    std::filesystem::create_directories(assets_.path() / "scenes" / "pieces");
    std::ofstream(assets_.path() / "scenes" / "pieces" / "Persistent.json") << PersistentPiece(options.miniGameGoals);
    HarnessOptions h;
    h.assetsDir = assets_.path();
    h.sqliteStore = options.sqliteStore;
    h.dataDir = options.dataDir;
    h.seed = options.seed;
    game_ = std::make_unique<Harness>(h);
    Assets& assets = engine().assets();
    // Only the first entry spells out std::pair: the list's element type is deduced from it, and
    // the braced entries after it convert. The ids are those named in PersistentPiece.
    for (auto [id, length] : {std::pair{"sfx/click", 0.2f}, {"sfx/popup", 0.3f}, {"music/garden", 60.0f}}) {
        AudioClip clip;
        clip.id = id;
        clip.length = length;
        assets.AddClip(clip);
    }
    // The address kept is that of the object AddSprite returns, not of the local `s`, which is
    // gone after the call.
    auto sprite = [&](const char* id) {
        Sprite s;
        s.id = id;
        return &assets.AddSprite(s);
    };
    locked_ = sprite("map/locked");
    next_ = sprite("map/next");
    played_ = sprite("map/played");

    game_->AddScene("Home", HomeScene());
    game_->AddScene("Map", MapScene(options.stops));
    game_->AddScene("TransitionScene", CanvasScene("TransitionScene", R"({ "name": "Transition", "components": [ { "kind": "TransitionScene" } ] })"));
    game_->AddScene("Splash", R"({ "scene": "Splash", "objects": [ { "name": "Splash", "components": [ { "kind": "SplashScene" } ] } ] })");
    // The names must be exactly those the game asks for when it loads a level: some carry a level
    // number, others are the bare kind.
    for (const char* level : {"CleaningGarden1", "CleaningGarden2", "GardenDecoration1", "GardenDecoration2",
                              "GardeningFlowers", "FlowerShop", "MemoryGame", "MiniGameFruitSlice"})
        game_->AddScene(level, LevelScene(level));

    // Comes after the clips and scenes are registered. EXPECT is used because googletest's ASSERT
    // cannot return from a constructor; `*error` is read only when the expectation fails, so an
    // empty result is never dereferenced.
    if (options.createPersistent) {
        auto error = CreatePersistentObjects(engine());
        EXPECT_FALSE(error) << *error;
    }
}

// Needs the persistent objects to exist, so with `createPersistent` off a test must create them
// before calling this.
GameManager& CoreWorld::manager() {
    GameManager* gm = GameManager::instance.get();
    EXPECT_NE(gm, nullptr) << "no game manager";
    return *gm;
}

// A missing object gives null without failing the test, so the caller checks the result.
AudioSource* CoreWorld::Source(const std::string& name) {
    GameObject* o = game_->Find("Persistent/SoundManager/" + name);
    return o ? o->GetComponent<AudioSource>() : nullptr;
}

}  // namespace garden::testing
