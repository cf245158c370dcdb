// The trash bin: a piece of trash released over it is counted, hidden, and its
// picture shown in the bin.
#pragma once

#include "platform/Component.h"

namespace garden {

class TrashBinDrop : public Component {
    GARDEN_COMPONENT(TrashBinDrop)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Drop; }
    void OnDrop(const PointerEventData& data) override;
};

}  // namespace garden
