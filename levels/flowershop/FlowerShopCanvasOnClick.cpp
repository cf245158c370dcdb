/*
 * Hands a click to OfferToOrder with the sprite from the canvas field, where the other shelf items
 * read their own image.
 */
#include "levels/flowershop/FlowerShopCanvasOnClick.h"

#include <optional>

#include "levels/flowershop/Bouquet.h"
#include "levels/flowershop/ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopCanvasOnClick) {
    kind.Field("canvas", &FlowerShopCanvasOnClick::canvas);
}

void FlowerShopCanvasOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), canvas, ShelfClick{"Canvas", "Flowers", "flowers", std::nullopt});
}

}  // namespace garden
