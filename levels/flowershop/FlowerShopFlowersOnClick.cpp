#include "FlowerShopFlowersOnClick.h"

#include <optional>

#include "Bouquet.h"
#include "ShelfClick.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopFlowersOnClick) {}

void FlowerShopFlowersOnClick::OnPointerClick(const PointerEventData&) {
    OfferToOrder(gameObject(), PictureOf(&gameObject()), ShelfClick{"Flowers", "Ribbon", "ribbon", std::nullopt});
}

}  // namespace garden
