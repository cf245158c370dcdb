/*
 * Tests a world point against a closed outline by taking the point into shape space, and gives the
 * same outline in world space.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/GameObject.h"
#include "platform/physics/ColliderFields.h"

namespace garden {

GARDEN_REGISTER(PolygonCollider2D) {
    DescribeCollider2D(kind);
    kind.Field("points", &PolygonCollider2D::points);
}

bool PolygonCollider2D::OverlapPoint(Vec2 worldPoint) const {
    if (points.size() < 3) return false;
    const Vec2 p = ToShapeSpace(worldPoint);
    // Even-odd rule: count crossings of a ray towards +x.
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        // A corner exactly at the ray's height counts as below it, so passing through one flips
        // the result once, not twice. Horizontal edges never pass this test, which keeps the
        // division below from dividing by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
    const Affine2 m = gameObject().localToWorld();
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(m.Apply({p.x + offset.x, p.y + offset.y, 0}).xy());
    return out;
}

}  // namespace garden
