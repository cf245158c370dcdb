// Opens and closes the home settings panel.
#pragma once

#include "platform/Component.h"

namespace garden {

class SettingsButtonOnClick : public Component {
    GARDEN_COMPONENT(SettingsButtonOnClick)
public:
    // Whether the panel is open; starts false with each load of "Home".
    bool opened = false;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
