#include "FlowerShopRibbonOnClick.h"

#include <optional>

#include "Bouquet.h"
#include "ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopRibbonOnClick) {
    kind.Field("ribbonSprite", &FlowerShopRibbonOnClick::ribbonSprite);
}

void FlowerShopRibbonOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), ribbonSprite, ShelfClick{"Ribbon", "Card", "card", std::nullopt});
}

}  // namespace garden
