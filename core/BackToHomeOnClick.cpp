/*
 * A click plays the button sound and then asks for the home scene directly, without the transition
 * scene.
 */
#include "core/BackToHomeOnClick.h"

#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(BackToHomeOnClick) {}

void BackToHomeOnClick::OnPointerClick(const PointerEventData&) {
    SoundManager::PlayButtonClick();
    engine().scenes().LoadScene("Home");
}

}  // namespace garden
