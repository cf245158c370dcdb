/*
 * Starts a map stop chosen relative to the current one. Update keeps the control's visibility in
 * line with the unlocked list, and a click tests the same list again before acting. The choice
 * travels to the map in static variables, which are set before the scene changes.
 */
#include "core/PlayStopOnClick.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/Map.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/CanvasGroup.h"

namespace garden {

GARDEN_REGISTER(PlayStopOnClick) { kind.Field("stopOffset", &PlayStopOnClick::stopOffset); }

int PlayStopOnClick::TargetStop() const {
    GameManager* gm = GameManager::instance.get();
    // With mapLevelNumber 4, offset 0 gives stop 4 and offset 1 gives stop 5.
    return gm ? gm->mapLevelNumber + stopOffset : 0;
}

bool PlayStopOnClick::Available() const {
    const auto& unlocked = GlobalVariables::unlockedLevels;
    return std::find(unlocked.begin(), unlocked.end(), TargetStop()) != unlocked.end();
}

// Checked every frame: finishing a level unlocks the next stop only after its
// pop-up has been shown.
void PlayStopOnClick::Update() { ShowAvailable(); }

void PlayStopOnClick::ShowAvailable() {
    auto* group = GetComponent<CanvasGroup>();
    // Hiding goes through a canvas group and leaves the object active, so Update can show the
    // control again once its stop is unlocked.
    if (!group) group = &gameObject().AddComponent<CanvasGroup>();
    const bool on = Available();
    group->alpha = on ? 1.0f : 0.0f;
    group->blocksRaycasts = on;
    group->interactable = on;
}

void PlayStopOnClick::OnPointerClick(const PointerEventData&) {
    if (!Available()) return;
    SoundManager::PlayButtonClick();
    if (GameManager* gm = GameManager::instance.get()) {
        gm->StopTimerCoroutine();
        gm->UnregisterOnSceneLoaded();
    }
    Map::stopToStart = TargetStop();
    GlobalVariables::showBackInterstitial = false;
    GlobalVariables::showCheckInterstitial = false;
    GlobalVariables::SceneToLoad = "Map";
    engine().scenes().LoadScene("TransitionScene");
}

}  // namespace garden
