// Clips the drawing and the hit tests of everything under its object to the
// object's rectangle (scroll viewports).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class GameObject;

class RectMask final : public Component {
    GARDEN_COMPONENT(RectMask)
public:
    // True when the world point lies inside this mask's rectangle.
    bool ContainsWorld(Vec2 worldPoint) const;

    // True when every enabled mask on `obj` or above it contains the world point.
    static bool PassesMasks(const GameObject& obj, Vec2 worldPoint);
};

}  // namespace garden
