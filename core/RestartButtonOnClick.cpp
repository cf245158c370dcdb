/*
 * Answers a click with the button sound, the "Pressed" trigger and then the restart; a missing
 * animator or game manager only skips its own step.
 */
#include "core/RestartButtonOnClick.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"

namespace garden {

GARDEN_REGISTER(RestartButtonOnClick) {}

void RestartButtonOnClick::OnPointerClick(const PointerEventData&) {
    SoundManager::PlayButtonClick();
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Pressed");
    if (GameManager* gm = GameManager::instance.get()) gm->RestartLevel();
}

}  // namespace garden
