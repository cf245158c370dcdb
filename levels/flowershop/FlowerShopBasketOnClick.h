// A basket on the shelf: offers the picture it shows and, when it is of the
// other type than the bouquet being made, moves the bouquet to its layout.
#pragma once

#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class FlowerShopBasketOnClick : public Component {
    GARDEN_COMPONENT(FlowerShopBasketOnClick)
public:
    BasketType basketType = BasketType::Type1;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
