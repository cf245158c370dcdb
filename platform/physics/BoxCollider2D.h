// A rectangle collider centred on the object (plus offset).
#pragma once

#include <array>

#include "platform/physics/Collider2D.h"

namespace garden {

class BoxCollider2D : public Collider2D {
    GARDEN_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};  // object-local units

    ColliderShape shape() const override { return ColliderShape::Box; }
    bool OverlapPoint(Vec2 worldPoint) const override;
    // The four corners in world space, counter-clockwise from the lower left.
    std::array<Vec2, 4> WorldCorners() const;
};

}  // namespace garden
