#include "core/TransitionScene.h"

#include "core/ErrorScreen.h"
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
    MenuManager* manager = MenuManager::OfRootCanvas(engine());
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
        // The scene could not be loaded (the engine has logged why): the error
        // screen, when the game shows one, says so and then goes back to the
        // map (home when the map itself failed); without it, straight back.
        if (GameManager* gm = GameManager::instance.get()) gm->UnregisterOnSceneLoaded();
        const bool toMap = GlobalVariables::SceneToLoad != "Map";
        if (!ErrorScreen::ReturnInsteadTo(toMap ? "Map" : "Home") && toMap) engine().scenes().LoadScene("Map");
    }
}

}  // namespace garden
