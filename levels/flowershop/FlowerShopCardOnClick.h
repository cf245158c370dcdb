// A card on the shelf: offers the picture it shows; it fills the first or the
// second card of the bouquet by the card rule.
#pragma once

#include "platform/Component.h"

namespace garden {

class FlowerShopCardOnClick : public Component {
    GARDEN_COMPONENT(FlowerShopCardOnClick)
public:

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
