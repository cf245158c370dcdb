// Shared pieces of the play tests: paths into the shipped scenes, and level
// and mini-game scenes that stand in for the real ones while the game core is
// played through them.
#pragma once

#include <string>

#include "core/GameBootstrap.h"
#include "support/Harness.h"

namespace garden::testing {

inline const std::string kHomeBody = "Canvas/Home/AnimationHolder/Body/";
inline const std::string kMapContent = "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/";
inline const std::string kSounds = "Persistent/SoundManager/";

inline const std::string kParents = "Canvas/PopUps/PopUpParents";
inline const std::string kParentsBody = kParents + "/AnimationHolder/Body/";
inline const std::string kResetConfirm = "Canvas/PopUps/PopUpResetConfirm";

// Presses the object at `path`, keeps the finger still for `seconds`, lifts it.
inline void Hold(Harness& game, const std::string& path, double seconds) {
    const auto at = game.driver().CenterOf(path);
    ASSERT_TRUE(at.has_value()) << path << " is not drawn";
    game.driver().PointerDown(*at);
    game.Seconds(seconds);
    game.driver().PointerUp(*at);
    game.Step();
}

inline std::string Stop(int n) { return kMapContent + "Levels/Level" + std::to_string(n); }
inline std::string MiniPopUp(int n) { return kMapContent + "MiniPopUps/MiniPopUp" + std::to_string(n); }

// A level scene with the shared pop-ups every level includes and a back-to-map button.
inline std::string LevelScene(const std::string& name) {
    return R"({ "scene": ")" + name + R"(", "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" } ], "children": [
        { "name": "Field", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          "components": [ { "kind": "Image", "sprite": "backgrounds/garden" } ] },
        { "name": "ButtonBackToMap", "rect": { "position": [-420, 820], "size": [150, 150] },
          "components": [ { "kind": "Image", "sprite": "ui/button-round" }, { "kind": "BackToMapOnClick" } ] },
        { "name": "PopUps", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
          { "include": "pieces/PopUps/PopUpLevelCompleteGardenDecoration.json", "active": false },
          { "include": "pieces/PopUps/PopUpTimeUp.json", "active": false },
          { "include": "pieces/PopUps/PopUpDialogBackToMap.json", "active": false },
          { "include": "pieces/PopUps/PopUpMessage.json", "active": false } ] } ] } ] })";
}

// An empty mini-game scene: the tests only see that it was reached.
inline std::string MiniGameScene(const std::string& name) {
    return R"({ "scene": ")" + name + R"(", "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" } ] } ] })";
}

// Every scene the map leads to, as stand-ins.
inline void AddStandInScenes(Harness& game) {
    for (const char* level : {"CleaningGarden1", "CleaningGarden2", "GardeningFlowers", "FlowerShop", "GardenDecoration1"})
        game.AddScene(level, LevelScene(level));
    for (const char* mini : {"MemoryGame", "MiniGameFruitSlice"}) game.AddScene(mini, MiniGameScene(mini));
}

// Starts a run at `scene` with the persistent objects, as the game's bootstrap
// does, and runs the scene's first frame.
inline void StartAt(Harness& game, const std::string& scene) {
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    game.Load(scene);
    game.Step();
}

}  // namespace garden::testing
