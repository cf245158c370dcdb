/*
 * Describes a rectangle in the object's local space and answers point tests there, while its
 * corners go out to world space through the object's matrix.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/ColliderFields.h"

namespace garden {

GARDEN_REGISTER(BoxCollider2D) {
    DescribeCollider2D(kind);
    kind.Field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Vec2 p = ToShapeSpace(worldPoint);
    // Points on an edge count as inside, and a negative size covers the same rectangle as a
    // positive one.
    return std::fabs(p.x) <= std::fabs(size.x) / 2 && std::fabs(p.y) <= std::fabs(size.y) / 2;
}

std::array<Vec2, 4> BoxCollider2D::WorldCorners() const {
    const Affine2 m = gameObject().localToWorld();
    const float hx = size.x / 2, hy = size.y / 2;
    std::array<Vec2, 4> out;
    const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i) out[size_t(i)] = m.Apply({local[i].x + offset.x, local[i].y + offset.y, 0}).xy();
    return out;
}

}  // namespace garden
