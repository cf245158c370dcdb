/*
 * Hands a click to OfferToOrder with the picture the object's image shows at that moment, or null
 * if it has none.
 */
#include "levels/flowershop/FlowerShopFlowersOnClick.h"

#include <optional>

#include "levels/flowershop/Bouquet.h"
#include "levels/flowershop/ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopFlowersOnClick) {}

void FlowerShopFlowersOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), PictureOf(&gameObject()), ShelfClick{"Flowers", "Ribbon", "ribbon", std::nullopt});
}

}  // namespace garden
