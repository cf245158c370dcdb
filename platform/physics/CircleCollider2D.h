// A circle collider centred on the object (plus offset). Under a non-uniform
// scale it stays a circle, with the radius scaled by the larger factor.
#pragma once

#include "platform/physics/Collider2D.h"

namespace garden {

class CircleCollider2D : public Collider2D {
    GARDEN_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;  // object-local units

    ColliderShape shape() const override { return ColliderShape::Circle; }
    bool OverlapPoint(Vec2 worldPoint) const override;
    Vec2 WorldCenter() const;
    float WorldRadius() const;
};

}  // namespace garden
