// The check button beside a finished bouquet: hands it to the customer.
#pragma once

#include "platform/Component.h"

namespace garden {

class FlowerShopCheckButtonClick : public Component {
    GARDEN_COMPONENT(FlowerShopCheckButtonClick)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
