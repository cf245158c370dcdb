// Leaves for "Home". The level's handler and countdown are left as they are: the next level choice
// registers the handler again, which the identity keeps to one call.
#pragma once

#include "platform/Component.h"

namespace garden {

class BackToHomeOnClick : public Component {
    GARDEN_COMPONENT(BackToHomeOnClick)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
