// Leaves a level for the map through the transition scene.
#pragma once

#include "platform/Component.h"

namespace garden {

class BackToMapOnClick : public Component {
    GARDEN_COMPONENT(BackToMapOnClick)
public:
    bool showBackInterStitial = false;
    bool showCheckInterStitial = false;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
