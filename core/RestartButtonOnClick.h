// Restarts the current level.
#pragma once

#include "platform/Component.h"

namespace garden {

// Holds no state: the restart is GameManager's RestartLevel, and an Animator on the same object is
// optional.
class RestartButtonOnClick : public Component {
    GARDEN_COMPONENT(RestartButtonOnClick)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
