#include "FlowerShopBasketOnClick.h"

#include "Bouquet.h"
#include "ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopBasketOnClick) {
    kind.Field("basketType", &FlowerShopBasketOnClick::basketType);
}

void FlowerShopBasketOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), PictureOf(&gameObject()), ShelfClick{"Basket", "Canvas", "canvas", basketType});
}

}  // namespace garden
