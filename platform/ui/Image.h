// An interface picture stretched over its object's layout rectangle; without a
// picture it is a plain coloured rectangle.
#pragma once

#include "platform/ui/Graphic.h"

namespace garden {

class Sprite;

class Image final : public Graphic {
    GARDEN_COMPONENT(Image)
public:
    const Sprite* sprite = nullptr;
    bool preserveAspect = false;  // fit the picture inside the rectangle, keeping its shape

    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* s) { sprite = s; }
};

}  // namespace garden
