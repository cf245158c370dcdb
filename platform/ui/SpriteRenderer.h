// A picture drawn in the world at its object's transform; its size is the
// picture's size in pixels divided by pixels-per-unit, times the scale.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class Sprite;

class SpriteRenderer final : public Component {
    GARDEN_COMPONENT(SpriteRenderer)
public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;  // higher draws later (on top)

    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* s) { sprite = s; }
};

}  // namespace garden
