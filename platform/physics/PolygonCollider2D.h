// A polygon collider: a closed outline of points in object-local units (plus
// offset); either winding, convex or not.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace garden {

class PolygonCollider2D : public Collider2D {
    GARDEN_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vec2> points;

    ColliderShape shape() const override { return ColliderShape::Polygon; }
    bool OverlapPoint(Vec2 worldPoint) const override;
    std::vector<Vec2> WorldPoints() const;
};

}  // namespace garden
