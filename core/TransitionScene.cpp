/*
 * Waits briefly, turns the pending flags in GlobalVariables into handlers for the next scene load,
 * clears the flags, then loads SceneToLoad. Registration has to come before LoadScene, since the
 * handlers are meant for that load.
 */
#include "core/TransitionScene.h"

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(TransitionScene) {}

void TransitionScene::Start() { StartRoutine(Transition()); }

Routine TransitionScene::Transition() {
    co_await WaitForSeconds{transitionSeconds};
    MenuManager* manager = MenuManager::OfRootCanvas();
    // Back wins when both flags are set; the check request is then dropped, because both are
    // cleared below.
    if (GlobalVariables::showBackInterstitial) {
        if (manager) manager->RegisterShowBackInterstitial();
        LogLine("Dodat ShowBackInterStitial na naredno load-ovanje scene!");
    } else if (GlobalVariables::showCheckInterstitial) {
        if (manager) manager->RegisterShowCheckInterstitial();
        LogLine("Dodat ShowCHECKInterStitial na naredno load-ovanje scene!");
    }
    GlobalVariables::showBackInterstitial = false;
    GlobalVariables::showCheckInterstitial = false;
    if (GlobalVariables::levelLoad)
        if (GameManager* gm = GameManager::instance.get()) gm->RegisterOnSceneLoaded();
    GlobalVariables::levelLoad = false;
    if (engine().scenes().LoadScene(GlobalVariables::SceneToLoad)) {
        // The scene could not be loaded (the engine has logged why): back to
        // the map rather than a transition screen with no way on.
        if (GameManager* gm = GameManager::instance.get()) gm->UnregisterOnSceneLoaded();
        // If the map itself was the scene that failed, it is not tried again.
        if (GlobalVariables::SceneToLoad != "Map") engine().scenes().LoadScene("Map");
    }
}

}  // namespace garden
