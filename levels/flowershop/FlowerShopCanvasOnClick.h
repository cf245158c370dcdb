// A roll of wrapping paper on the shelf: offers the wrapping it is set to,
// which is drawn differently from the roll itself.
#pragma once

#include "platform/Component.h"

namespace garden {

class Sprite;

class FlowerShopCanvasOnClick : public Component {
    GARDEN_COMPONENT(FlowerShopCanvasOnClick)
public:
    const Sprite* canvas = nullptr;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace garden
