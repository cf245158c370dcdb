/*
 * Opening the rate prompt plays an animation on the component's own object, while closing it is
 * left to the root canvas's MenuManager.
 */
#include "core/Rate.h"

#include "core/MenuManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/anim/Animator.h"

namespace garden {

GARDEN_GAME_VALUE(Rate::appStartedNumber, 0);
GARDEN_GAME_VALUE(Rate::alreadyRated, 0);

GARDEN_REGISTER(Rate) {
    kind.Method("ShowRateMenu", &Rate::ShowRateMenu)
        .Method("HideRateMenu", &Rate::HideRateMenu)
        .Method("RateClicked", &Rate::RateClicked)
        .Method("NoThanks", &Rate::NoThanks);
}

void Rate::ShowRateMenu() {
    if (auto* a = GetComponent<Animator>()) a->Play("Open");
}

void Rate::HideRateMenu(GameObject* menu) {
    if (MenuManager* m = MenuManager::OfRootCanvas(engine())) m->ClosePopUpMenu(menu);
}

void Rate::RateClicked(int /*number*/) { LogLine("[20231121] 评价"); }

// The choice is set in the static mirror and flushed to the store before the lookup, so it is kept
// even when no "PopUpRate" object is found to close.
void Rate::NoThanks() {
    alreadyRated = 1;
    engine().store().SetInt("alreadyRated", 1);
    engine().store().Save();
    if (GameObject* prompt = engine().scenes().Find("PopUpRate")) HideRateMenu(prompt);
}

}  // namespace garden
