// A bunch of flowers on the shelf: offers the picture it shows.
#pragma once

#include "platform/Component.h"

namespace garden {

class FlowerShopFlowersOnClick : public Component {
    GARDEN_COMPONENT(FlowerShopFlowersOnClick)
public:

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
