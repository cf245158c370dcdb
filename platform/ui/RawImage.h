// An interface element showing a whole picture, including pictures made at run
// time (a screen capture).
#pragma once

#include "platform/ui/Graphic.h"

namespace garden {

class Sprite;

class RawImage final : public Graphic {
    GARDEN_COMPONENT(RawImage)
public:
    const Sprite* texture = nullptr;
    void SetTexture(const Sprite* t) { texture = t; }
};

}  // namespace garden
