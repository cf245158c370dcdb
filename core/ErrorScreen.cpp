/*
 * Registers a built-in scene as the landing place for failed scene loads. The failure callback
 * notes the working scene in returnTo and requests the screen; once started, the screen goes back
 * there on a timer or a tap. The statics carry this state across the scene change, and `coming`
 * marks the time between request and start.
 */
#include "core/ErrorScreen.h"

#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_GAME_VALUE(ErrorScreen::returnTo);
GARDEN_GAME_VALUE(ErrorScreen::coming, false);

// The button in the scene text finds the method by this name, so the two must stay the same.
GARDEN_REGISTER(ErrorScreen) { kind.Method("GoBack", &ErrorScreen::GoBack); }

namespace {

constexpr const char* kSceneName = "ErrorScreen";

// Only engine kinds, so nothing else of the game has to load for it to show.
constexpr const char* kSceneText = R"({
  "scene": "ErrorScreen",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [ { "kind": "Camera", "backgroundColor": "#6ec9ff" } ] },
    { "name": "Canvas", "components": [ { "kind": "Canvas", "referenceResolution": [1080, 1920] } ],
      "children": [
        { "name": "ErrorScreen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          "components": [ { "kind": "Image", "color": "#6ec9ff" }, { "kind": "ErrorScreen" },
                          { "kind": "Button", "onClick": [ { "target": "Canvas/ErrorScreen", "component": "ErrorScreen", "method": "GoBack" } ] } ],
          "children": [
            { "name": "Sign", "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [360, 360] },
              "components": [ { "kind": "Image", "color": "#ffffff", "raycastTarget": false } ],
              "children": [
                { "name": "Mark", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
                  "components": [ { "kind": "Text", "text": "!", "fontSize": 260, "color": "#e8743b", "raycastTarget": false } ] } ] },
            { "name": "Message", "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "position": [0, -330], "size": [960, 160] },
              "components": [ { "kind": "Text", "text": "Something is missing. Going back...", "fontSize": 56, "color": "#ffffff", "raycastTarget": false } ] } ] } ] } ]
})";

}  // namespace

void ErrorScreen::ShowOnFailedLoads(Engine& engine) {
    SceneManager& scenes = engine.scenes();
    scenes.AddSceneSource(kSceneName, kSceneText);
    scenes.OnLoadFailed([&scenes](std::string_view scene, std::string_view) {
        // A failed way back also ends here, with the screen itself active; returning early keeps
        // returnTo for another try.
        const std::string& working = scenes.activeSceneName();
        // Nothing works yet (the very first load), or the screen itself failed.
        if (scene == kSceneName || working.empty() || working == kSceneName) return;
        returnTo = working;
        // LoadScene returns an error when it fails, so the flag is true only if the request was
        // accepted.
        coming = !scenes.LoadScene(kSceneName).has_value();
    });
}

// Works only until Start clears the flag; after that returnTo is left alone and the caller gets
// false.
bool ErrorScreen::ReturnInsteadTo(std::string scene) {
    if (!coming) return false;
    returnTo = std::move(scene);
    return true;
}

void ErrorScreen::Start() {
    coming = false;
    StartRoutine(ReturnLater());
}

// The timer tries once; if that load fails, only a tap tries again.
Routine ErrorScreen::ReturnLater() {
    co_await WaitForSeconds{showSeconds};
    GoBack();
}

// Timer and tap both end here, and leaving_ stops the later one from loading a second time.
void ErrorScreen::GoBack() {
    if (leaving_ || returnTo.empty()) return;
    // A way back that fails too leaves the tap free to try again.
    leaving_ = !engine().scenes().LoadScene(returnTo).has_value();
}

}  // namespace garden
