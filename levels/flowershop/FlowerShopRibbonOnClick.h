// A ribbon spool on the shelf: offers the bow it is set to, which is drawn
// differently from the spool itself.
#pragma once

#include "platform/Component.h"

namespace garden {

class Sprite;

class FlowerShopRibbonOnClick : public Component {
    GARDEN_COMPONENT(FlowerShopRibbonOnClick)
public:
    const Sprite* ribbonSprite = nullptr;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
