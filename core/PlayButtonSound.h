// A click that plays the button-click sound.
#pragma once

#include "platform/Component.h"

namespace garden {

class PlayButtonSound : public Component {
    GARDEN_COMPONENT(PlayButtonSound)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
