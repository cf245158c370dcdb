/*
 * Ends play in a level and sets off for the map. The click handler passes its two flags to a
 * static function, which closes the level through the game manager, leaves flags and target in
 * GlobalVariables, then loads the transition scene. With no live manager, only the closing is
 * skipped.
 */
#include "core/BackToMapOnClick.h"

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(BackToMapOnClick) {
    kind.Field("showBackInterStitial", &BackToMapOnClick::showBackInterStitial)
        .Field("showCheckInterStitial", &BackToMapOnClick::showCheckInterStitial);
}

void BackToMapOnClick::OnPointerClick(const PointerEventData&) {
    SoundManager::PlayButtonClick();
    LeaveForMap(engine(), showBackInterStitial, showCheckInterStitial);
}

void BackToMapOnClick::LeaveForMap(Engine& engine, bool backInterstitial, bool checkInterstitial) {
    if (GameManager* gm = GameManager::instance.get()) {
        // A decoration level counts as finished when it is left.
        if (gm->levelType == LevelType::GardenDecoration) gm->FinishLevel(false);
        // FinishLevel has made both these calls already for a decoration level; other types need
        // them here, or the level's start code would run again on the next scene load.
        gm->StopTimerCoroutine();
        gm->UnregisterOnSceneLoaded();
    }
    GlobalVariables::showBackInterstitial = backInterstitial;
    GlobalVariables::showCheckInterstitial = checkInterstitial;
    GlobalVariables::SceneToLoad = "Map";
    engine.scenes().LoadScene("TransitionScene");
}

}  // namespace garden
