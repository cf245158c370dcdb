// The seed button on the tool shelf: opens and closes the seed panel of the
// current phase, flowers first, vegetables after the switch.
#pragma once

#include "platform/Component.h"

namespace garden {

class SeedButtonToggle : public Component {
    GARDEN_COMPONENT(SeedButtonToggle)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace garden
