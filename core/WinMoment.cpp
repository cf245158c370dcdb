/*
 * Cheers on each enable and, in the first LateUpdate after it, finishes the scene's hint reminder
 * once; OnEnable rearms hintPutAway_.
 */
#include "core/WinMoment.h"

#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(WinMoment) {}

void WinMoment::OnEnable() {
    hintPutAway_ = false;
    SoundManager::PlayFeedback(&SoundManager::cheer);
}

void WinMoment::LateUpdate() {
    if (hintPutAway_) return;
    hintPutAway_ = true;
    if (HintReminder* reminder = HintReminder::InScene()) reminder->Finish();
}

}  // namespace garden
