/*
 * Keeps the control's visibility in step with the unlocked stops and, on a click, starts the
 * target stop or falls back to the map. Available() gates both the display and the click, and
 * TargetStop() supplies the number to each.
 */
#include "core/PlayStopOnClick.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/CanvasGroup.h"

namespace garden {

GARDEN_REGISTER(PlayStopOnClick) { kind.Field("stopOffset", &PlayStopOnClick::stopOffset); }

// On stop 4 an offset of 1 gives 5. Without a game manager the result is 0, which is no stop,
// since they count from 1.
int PlayStopOnClick::TargetStop() const {
    GameManager* gm = GameManager::instance.get();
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
    if (!group) group = &gameObject().AddComponent<CanvasGroup>();
    const bool on = Available();
    // Hidden through the group and not by deactivating the object, so Update keeps running and can
    // show the control again.
    group->alpha = on ? 1.0f : 0.0f;
    group->blocksRaycasts = on;
    group->interactable = on;
}

std::optional<LevelChoice> PlayStopOnClick::Target() const {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return std::nullopt;
    // Replaying does not depend on the stops recorded by the map, so it works even when mapStops
    // is empty.
    if (stopOffset == 0) return gm->CurrentLevel();
    if (const LevelChoice* stop = gm->MapStop(TargetStop())) return *stop;
    return std::nullopt;
}

void PlayStopOnClick::OnPointerClick(const PointerEventData&) {
    if (!Available()) return;
    SoundManager::PlayButtonClick();
    GameManager* gm = GameManager::instance.get();
    if (gm) {
        gm->StopTimerCoroutine();
        gm->UnregisterOnSceneLoaded();
    }
    const std::optional<LevelChoice> target = Target();
    if (gm && target && gm->ChooseLevel(*target)) return;
    // Not startable from here: the map, where the stop waits to be tapped.
    GlobalVariables::levelLoad = false;
    GlobalVariables::showBackInterstitial = false;
    GlobalVariables::showCheckInterstitial = false;
    // Set before the load, so the destination is in place when "TransitionScene" starts.
    GlobalVariables::SceneToLoad = "Map";
    engine().scenes().LoadScene("TransitionScene");
}

}  // namespace garden
