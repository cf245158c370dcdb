// The map's reset button: all progress back to the first-start state. The stops on screen keep
// their drawing until the map starts again.
#pragma once

#include "platform/Component.h"

namespace garden {

class ButtonResetMapOnClick : public Component {
    GARDEN_COMPONENT(ButtonResetMapOnClick)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
