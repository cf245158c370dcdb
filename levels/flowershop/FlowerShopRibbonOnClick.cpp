/*
 * Hands the spool's bow picture to OfferToOrder, which checks it, places it and moves the tutorial
 * on.
 */
#include "levels/flowershop/FlowerShopRibbonOnClick.h"

#include <optional>

#include "levels/flowershop/Bouquet.h"
#include "levels/flowershop/ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopRibbonOnClick) {
    kind.Field("ribbonSprite", &FlowerShopRibbonOnClick::ribbonSprite);
}

void FlowerShopRibbonOnClick::OnPointerClick(const PointerEventData&) {
    // Without a basket type the bow goes into whichever layout is active.
    OfferToOrder(gameObject(), ribbonSprite, ShelfClick{"Ribbon", "Card", "card", std::nullopt});
}

}  // namespace garden
