/*
 * Hands the pause and resume calls to the game manager's countdown, and does nothing while
 * GameManager::instance is empty.
 */
#include "minigames/TimerScript.h"

#include "core/GameManager.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(TimerScript) {
    kind.Method("StopTimer", &TimerScript::StopTimer).Method("Continue", &TimerScript::Continue);
}

void TimerScript::StopTimer() {
    if (GameManager* gm = GameManager::instance.get()) gm->StopTimerCoroutine();
}

void TimerScript::Continue() {
    if (GameManager* gm = GameManager::instance.get()) gm->StartTimer();
}

}  // namespace garden
