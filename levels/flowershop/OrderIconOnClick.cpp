/*
 * Answers a click by noting progress for the hints, setting the clock going, emptying the
 * customer's basket and drawing a new order.
 */
#include "levels/flowershop/OrderIconOnClick.h"

#include "core/GameManager.h"
#include "core/HintReminder.h"
#include "core/SceneQueries.h"
#include "minigames/TimerScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(OrderIconOnClick) {}

void OrderIconOnClick::OnPointerClick(const PointerEventData&) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    HintReminder::NoteProgress();
    GameObject* canvas = RootCanvas(engine());
    if (auto* timer = canvas ? canvas->GetComponent<TimerScript>() : nullptr) {
        timer->Continue();
    } else {
        // A shop without the countdown control still runs the clock.
        engine().log().Error("OrderIconOnClick: no TimerScript on the root canvas; the countdown starts without it");
        gm->StartTimer();
    }
    // The basket is emptied first: ResetBasket clears the layout in activeBasketType, and drawing
    // the order may change that type.
    gm->ResetBasket();
    gm->GenerateOrder();
}

}  // namespace garden
