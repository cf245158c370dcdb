/*
 * Compares the shown parts of the active order with the bouquet being made and gives the first
 * difference to the HintReminder on the same object as a step. Start has to run while the Type1
 * order still holds its scene pictures, because preset_ keeps them for the later test of whether
 * the hand may point. The place is worked out afresh in each Update, so replacing a right part
 * with a wrong one brings its step back.
 */
#include "levels/flowershop/FlowerShopHints.h"

#include <algorithm>
#include <string>

#include "levels/flowershop/Bouquet.h"
#include "core/GameManager.h"
#include "core/HintReminder.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopHints) {}

namespace {

GameObject* HolderAt(Engine& engine, Holder holder, BasketType type) {
    return UnderShopBody(engine, HolderPath(holder, type));
}

// The second card shares the card's shelf and the card's hand clip.
constexpr int kCardPart = 4;

}  // namespace

void FlowerShopHints::Start() {
    GameObject* preset = HolderAt(engine(), Holder::Order, BasketType::Type1);
    for (size_t i = 0; i < kBouquetParts.size(); ++i)
        preset_[i] = preset ? PictureOf(preset->FindChild(std::string(kBouquetParts[i]))) : nullptr;
}

FlowerShopHints::Place FlowerShopHints::Where() const {
    GameManager* gm = GameManager::instance.get();
    GameObject* order = gm ? HolderAt(engine(), Holder::Order, gm->activeOrderType) : nullptr;
    if (!order || !order->activeSelf()) return {};
    GameObject* made = HolderAt(engine(), Holder::Made, gm->activeOrderType);
    for (size_t i = 0; i < kBouquetParts.size(); ++i) {
        const std::string part(kBouquetParts[i]);
        GameObject* wanted = order->FindChild(part);
        if (!IsShown(wanted)) continue;
        GameObject* placed = made ? made->FindChild(part) : nullptr;
        if (IsShown(placed) && PictureOf(placed) == PictureOf(wanted)) continue;
        // Both cards give step 5: index 4 gives 4 + 1, and index 5 is capped to 4 first, while
        // part keeps the real index.
        const int p = std::min(int(i), kCardPart);
        return {p + 1, int(i), PictureOf(wanted)};
    }
    return {kCheckStep, -1, nullptr};
}

void FlowerShopHints::Update() {
    auto* reminder = GetComponent<HintReminder>();
    if (!reminder) return;
    const Place at = Where();
    reminder->SetStep(at.step);
    reminder->handPoints = at.part < 0 || at.wanted == preset_[size_t(std::min(at.part, kCardPart))];
}

}  // namespace garden
