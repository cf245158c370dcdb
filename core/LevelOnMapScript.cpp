/*
 * Turns a click on a map stop into a scene change or a pop-up, depending on `locked`. LoadLevel
 * first makes sure the level's scene exists, then writes the choice into the game manager and the
 * hand-over values of GlobalVariables, and last loads "TransitionScene". That order matters,
 * because the transition scene takes its target from those values.
 */
#include "core/LevelOnMapScript.h"

#include <string>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(LevelOnMapScript) {
    kind.Field("levelToLoad", &LevelOnMapScript::levelToLoad)
        .Field("levelType", &LevelOnMapScript::levelType)
        .Field("locked", &LevelOnMapScript::locked)
        .Field("mapLevelNumber", &LevelOnMapScript::mapLevelNumber);
    kind.Method("LoadLevel", &LevelOnMapScript::LoadLevel).Method("ShowMiniPopUp", &LevelOnMapScript::ShowMiniPopUp);
}

void LevelOnMapScript::OnPointerClick(const PointerEventData&) {
    SoundManager::PlayButtonClick();
    // A locked stop reacts only when it directly follows lastFinished and is not before
    // firstMiniGameStop: with lastFinished 4 that can only be stop 5. Other locked stops just give
    // the click sound.
    if (!locked)
        LoadLevel();
    else if (mapLevelNumber - 1 == GlobalVariables::lastFinished && mapLevelNumber >= GameManager::firstMiniGameStop)
        ShowMiniPopUp();
}

// Only two kinds carry the number, so level 3 gives "CleaningGarden3", while "FlowerShop" is the
// same scene for every level.
std::string LevelOnMapScript::SceneNameOf(LevelType type, int level) {
    switch (type) {
        case LevelType::CleaningGarden: return "CleaningGarden" + std::to_string(level);
        case LevelType::GardenDecoration: return "GardenDecoration" + std::to_string(level);
        case LevelType::GardeningFlowers: return "GardeningFlowers";
        case LevelType::FlowerShop: return "FlowerShop";
    }
    return "";
}

void LevelOnMapScript::LoadLevel() {
    // A stop whose level is not part of the game yet keeps the player on the
    // map (with the engine's load error in the log) instead of leaving for a
    // transition that could never go on.
    const std::string scene = SceneNameOf(levelType, levelToLoad);
    // Checked before the writes below, so a refused stop leaves the game manager and the hand-over
    // values unchanged.
    if (!scene.empty())
        if (auto missing = engine().scenes().MissingSceneError(scene)) {
            engine().log().Error(*missing);
            return;
        }
    if (GameManager* gm = GameManager::instance.get()) {
        gm->levelNumber = levelToLoad;
        gm->levelType = levelType;
        gm->mapLevelNumber = mapLevelNumber;
    }
    GlobalVariables::levelLoad = true;
    if (scene.empty()) return;
    GlobalVariables::SceneToLoad = scene;
    GlobalVariables::showBackInterstitial = false;
    GlobalVariables::showCheckInterstitial = false;
    engine().scenes().LoadScene("TransitionScene");
}

void LevelOnMapScript::ShowMiniPopUp() {
    GameObject* holder = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    GameObject* popUps = holder ? holder->FindChild("MiniPopUps") : nullptr;
    if (!popUps) return;
    // Pop-ups are matched to stops by position: stop 5 opens child 4.
    if (GameObject* popUp = popUps->child(size_t(mapLevelNumber - 1))) popUp->SetActive(true);
}

}  // namespace garden
