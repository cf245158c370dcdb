/*
 * Plays the click sound, then, if there is a game manager, notes progress and passes the click on
 * to it.
 */
#include "levels/flowershop/FlowerShopCheckButtonClick.h"

#include "levels/flowershop/Bouquet.h"
#include "core/GameManager.h"
#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopCheckButtonClick) {}

void FlowerShopCheckButtonClick::OnPointerClick(const PointerEventData&) {
    GameManager* gm = GameManager::instance.get();
    SoundManager::PlayButtonClick();
    if (!gm) return;
    HintReminder::NoteProgress();
    // Another customer will follow: the shop bell.
    if (gm->numberOfFlowerShopOrders > 1) PlayShopSound(&SoundManager::alert);
    // Comes last, so the bell test reads the order count before this call: 2 rings, 1 does not.
    gm->CheckButtonClick();
}

}  // namespace garden
