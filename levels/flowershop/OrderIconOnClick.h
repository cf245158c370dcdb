// The order icon: calls the next customer, whose order then shows; the level
// countdown (re)starts from the seconds left.
#pragma once

#include "platform/Component.h"

namespace garden {

class OrderIconOnClick : public Component {
    GARDEN_COMPONENT(OrderIconOnClick)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
