// Opens an address with the device's handler.
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class OpenLink : public Component {
    GARDEN_COMPONENT(OpenLink)
public:
    std::string appLink;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
