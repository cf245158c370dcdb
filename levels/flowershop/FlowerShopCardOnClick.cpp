/*
 * Hands a click to OfferToOrder with the picture the card's image shows at that moment, so no
 * field has to match it.
 */
#include "levels/flowershop/FlowerShopCardOnClick.h"

#include <optional>

#include "levels/flowershop/Bouquet.h"
#include "levels/flowershop/ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopCardOnClick) {}

void FlowerShopCardOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), PictureOf(&gameObject()), ShelfClick{"Card", "Card2", "card", std::nullopt});
}

}  // namespace garden
