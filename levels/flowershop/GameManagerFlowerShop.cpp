// The Flower Shop rules of the game manager: the level set-up, the clearing of
// order, bouquet and customer's basket, the test of a clicked picture against
// the order, the matching rule, the move of a half-made bouquet between the two
// basket layouts, serving the bouquet and the end of the level.
#include <string>

#include "levels/flowershop/Bouquet.h"
#include "levels/flowershop/FlowerShopGenerateOrder.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden {

// ---------------------------------------------------------------- level set-up

void GameManager::LoadFlowerShopLevel(int level) {
    // Levels count from 1 and records from 0: level 1 reads record 0, and with three records level
    // 4 gives index 3 and is refused.
    const size_t index = size_t(level - 1);
    if (level < 1 || index >= flowerShopLevels.size()) {
        engine().log().Error("GameManager: no flowerShopLevels record for flower shop level " + std::to_string(level) +
                             " (" + std::to_string(flowerShopLevels.size()) + " records); back to the map");
        StopTimerCoroutine();
        UnregisterOnSceneLoaded();
        GlobalVariables::SceneToLoad = "Map";
        engine().scenes().LoadScene("TransitionScene");
        return;
    }
    currentFSLevel = flowerShopLevels[index];
    levelType = LevelType::FlowerShop;
    levelNumber = level;
    activeBasketType = BasketType::Type1;
    // The clock waits for the first customer.
    StopTimerCoroutine();
    timer = currentFSLevel.time;
    UpdateTimerText();
    numberOfFlowerShopOrders = 3;
    // ResetOrder hides the order icon, so UpdateOrderIcon, which shows it again with the count,
    // has to come after it.
    ResetOrder();
    ResetCreation();
    UpdateOrderIcon();
    PlayShopSound(&SoundManager::alert);
}

void GameManager::RestartFlowerShopLevel() {
    // A fresh shop: the customer back at the counter, pop-ups closed. The
    // handler runs the loader again, so it must be registered, even after the
    // level was finished.
    StopTimerCoroutine();
    RegisterOnSceneLoaded();
    engine().scenes().LoadScene("FlowerShop");
}

void GameManager::GenerateOrder() {
    GameObject* order = UnderShopBody(engine(), "Order");
    auto* generator = order ? order->GetComponent<FlowerShopGenerateOrder>() : nullptr;
    if (!generator) {
        engine().log().Error("GameManager: no FlowerShopGenerateOrder on \"" + std::string(kShopBody) +
                             "/Order\"; no order can be drawn");
        return;
    }
    generator->GenerateOrder(levelNumber);
}

// ---------------------------------------------------------------- clearing

void GameManager::ResetOrder() {
    // Both layouts are cleared, whichever one the last order used, so no part of it stays beside
    // the next order.
    for (BasketType type : {BasketType::Type1, BasketType::Type2}) {
        GameObject* order = FindHolder(engine(), Holder::Order, type);
        HideParts(order);
        if (order) order->SetActive(false);
    }
    if (GameObject* icon = UnderShopBody(engine(), "Order/Icon")) icon->SetActive(false);
}

void GameManager::ResetCreation() {
    for (BasketType type : {BasketType::Type1, BasketType::Type2}) HideParts(FindHolder(engine(), Holder::Made, type));
    if (GameObject* check = UnderShopBody(engine(), "CheckButton")) check->SetActive(false);
}

// Clears the layout that activeBasketType names and leaves the other alone, so it has to run
// before that type changes.
void GameManager::ResetBasket() { HideParts(FindHolder(engine(), Holder::CustomerBasket, activeBasketType)); }

void GameManager::UpdateOrderIcon() {
    GameObject* icon = UnderShopBody(engine(), "Order/Icon");
    if (!icon) return;
    icon->SetActive(true);
    if (GameObject* label = icon->FindChild("Text"))
        if (auto* text = label->GetComponent<Text>()) text->SetText(std::to_string(numberOfFlowerShopOrders));
}

// ---------------------------------------------------------------- clicks and matching

bool GameManager::CheckIfCorrectSpriteClicked(const Sprite* picture) {
    GameObject* order = FindHolder(engine(), Holder::Order, activeOrderType);
    if (!order || !picture) return false;
    // Only shown parts count; the picture held by a hidden part is ignored. The answer does not
    // say which part matched.
    for (const auto& part : order->children())
        if (IsShown(part.get()) && PictureOf(part.get()) == picture) return true;
    return false;
}

// Runs after each accepted shelf click, and the flowers sound plays whether or not the bouquet is
// complete. Each shown part of the order is then looked up by name in the made bouquet of the
// order's own layout, and the first one that is absent or has another picture ends the check.
void GameManager::CheckIfCreationDone() {
    PlayShopSound(&SoundManager::flowers);
    GameObject* order = FindHolder(engine(), Holder::Order, activeOrderType);
    GameObject* made = FindHolder(engine(), Holder::Made, activeOrderType);
    if (!order || !made || !order->activeSelf()) return;
    // The loop goes over the order and not over the bouquet, so an extra part in the bouquet does
    // not prevent a match.
    for (const auto& wanted : order->children()) {
        if (!IsShown(wanted.get())) continue;
        GameObject* placed = made->FindChild(wanted->name());
        if (!IsShown(placed) || PictureOf(placed) != PictureOf(wanted.get())) return;
    }

    if (GameObject* check = UnderShopBody(engine(), "CheckButton")) check->SetActive(true);
    FireTrigger(UnderShopBody(engine(), "Sparkles"), "SparkleFlowerShop");
    PlayShopSound(&SoundManager::particle);
    if (TutorialScript* hand = ShopTutorial(engine())) hand->StopAnimation();
    // Completing a bouquet in level 1 is enough to pass the tutorial; it need not be served first.
    if (levelNumber == 1) GlobalVariables::FSTutorialPass(engine().store());
    // The last bouquet is done: the clock stops while the check button waits.
    if (numberOfFlowerShopOrders == 1 && timerCoroutine.running()) StopRoutine(timerCoroutine);
}

void GameManager::ChangeBasket(BasketType type) {
    if (type == activeBasketType) return;
    // The move reads activeBasketType as the layout to leave, so the new type is set only
    // afterwards.
    ChangeBasketOfCreation();
    activeBasketType = type;
}

void GameManager::ChangeBasketOfCreation() {
    GameObject* source = FindHolder(engine(), Holder::Made, activeBasketType);
    GameObject* target = FindHolder(engine(), Holder::Made, OtherType(activeBasketType));
    GameObject* type1 = FindHolder(engine(), Holder::Made, BasketType::Type1);
    if (!source || !target || !type1) return;
    // This loop carries over which parts are shown, matched by name; the next one copies the
    // pictures, those of hidden parts included.
    for (size_t i = 0; i < type1->childCount(); ++i) {
        GameObject* from = source->child(i);
        if (IsShown(from)) Show(target->FindChild(from->name()));
    }
    // The basket's picture is set by the basket click that caused the move.
    for (std::string_view part : kBouquetParts) {
        if (part == "Basket") continue;
        GameObject* from = PartOf(source, part);
        GameObject* to = PartOf(target, part);
        if (from && to) SetPicture(to, PictureOf(from));
    }
    // Hidden last, because the first loop reads what is shown in the source; hiding it earlier
    // would leave nothing to carry over.
    HideParts(source);
}

// ---------------------------------------------------------------- serving

void GameManager::CheckButtonClick() {
    // Lowered first, as the icon prints this count and CheckIfLevelDone tests it: from 3, the
    // first bouquet served leaves 2 on the icon, and the third leaves 0, which ends the level.
    --numberOfFlowerShopOrders;
    GameObject* made = FindHolder(engine(), Holder::Made, activeOrderType);
    GameObject* basket = FindHolder(engine(), Holder::CustomerBasket, activeOrderType);
    if (made && basket) {
        // Parts are paired by position, so both holders must list their children in the same
        // order; the copy ends when the basket has no child left. No basket part is hidden here,
        // which is why ResetBasket has to empty the basket before the next customer.
        for (size_t i = 0; i < made->childCount(); ++i) {
            GameObject* carried = basket->child(i);
            if (!carried) break;
            SetPicture(carried, PictureOf(made->child(i)));
            if (IsShown(made->child(i))) Show(carried);
        }
    }
    if (GameObject* customer = UnderShopBody(engine(), "CharacterHolder/AnimationHolder"))
        if (auto* animator = customer->GetComponent<Animator>()) animator->Play("CharacterHappyDeparting");
    // Order and bouquet are cleared only after the copy above, which reads the made parts'
    // pictures and whether they are shown.
    ResetOrder();
    UpdateOrderIcon();
    ResetCreation();
    CheckIfLevelDone();
}

void GameManager::CheckIfLevelDone() {
    if (numberOfFlowerShopOrders > 0) return;
    FinishLevel(true);
    if (levelNumber == 1) GlobalVariables::FSTutorialPass(engine().store());
}

}  // namespace garden
