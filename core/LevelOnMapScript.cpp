/*
 * Turns a click on a stop into a level start or a mini pop-up, going by the locked flag that Map
 * writes beforehand. An open stop hands its Choice() to the game manager; without one, nothing
 * starts.
 */
#include "core/LevelOnMapScript.h"

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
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
    // A locked stop reacts only when the stop before it was the last finished: stop 5 needs
    // lastFinished 4, and 5 must not lie below firstMiniGameStop.
    if (!locked)
        LoadLevel();
    else if (mapLevelNumber - 1 == GlobalVariables::lastFinished && mapLevelNumber >= GameManager::firstMiniGameStop)
        ShowMiniPopUp();
}

void LevelOnMapScript::LoadLevel() {
    if (GameManager* gm = GameManager::instance.get()) gm->ChooseLevel(Choice());
}

// Pop-ups are matched by position: stop 5 shows child 4 of "MiniPopUps", a child of this stop's
// grandparent.
void LevelOnMapScript::ShowMiniPopUp() {
    GameObject* holder = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    GameObject* popUps = holder ? holder->FindChild("MiniPopUps") : nullptr;
    if (!popUps) return;
    if (GameObject* popUp = popUps->child(size_t(mapLevelNumber - 1))) popUp->SetActive(true);
}

}  // namespace garden
