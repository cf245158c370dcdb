/*
 * A click hands the reset to the live game manager and does nothing when there is none.
 */
#include "core/ButtonResetMapOnClick.h"

#include "core/GameManager.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(ButtonResetMapOnClick) {}

void ButtonResetMapOnClick::OnPointerClick(const PointerEventData&) {
    if (GameManager* gm = GameManager::instance.get()) gm->ResetMap();
}

}  // namespace garden
