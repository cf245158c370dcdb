/*
 * Works out a circle's world centre and radius from the object's matrix on each call, and tests
 * points against these in world space rather than in the shape's own.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/ColliderFields.h"

namespace garden {

GARDEN_REGISTER(CircleCollider2D) {
    DescribeCollider2D(kind);
    kind.Field("radius", &CircleCollider2D::radius);
}

Vec2 CircleCollider2D::WorldCenter() const {
    return gameObject().localToWorld().Apply({offset.x, offset.y, 0}).xy();
}

float CircleCollider2D::WorldRadius() const {
    const Affine2 m = gameObject().localToWorld();
    // The lengths of the object's x and y axes in world space, which rotation leaves alone. Scale
    // (2, 3) with radius 0.5 gives a world radius of 1.5.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::fabs(radius) * std::max(sx, sy);
}

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Vec2 d = worldPoint - WorldCenter();
    const float r = WorldRadius();
    // Squared distances spare a square root; the rim counts as inside.
    return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace garden
