/*
 * Hands a click on a shelf basket to OfferToOrder, with the picture its own image shows at that
 * moment and its basket type.
 */
#include "levels/flowershop/FlowerShopBasketOnClick.h"

#include "levels/flowershop/Bouquet.h"
#include "levels/flowershop/ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopBasketOnClick) {
    kind.Field("basketType", &FlowerShopBasketOnClick::basketType);
}

void FlowerShopBasketOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), PictureOf(&gameObject()), ShelfClick{"Basket", "Canvas", "canvas", basketType});
}

}  // namespace garden
