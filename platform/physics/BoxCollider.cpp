/*
 * Tests a ray against a box by carrying the ray into the box's own space, where the box is
 * axis-aligned, and narrowing the span of t between its three pairs of faces.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(BoxCollider) {
    kind.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

std::optional<float> BoxCollider::IntersectRay(Vec3 origin, Vec3 direction) const {
    // Into the box's space: the 2D transform for x, y; z by the scales' product.
    const GameObject& o = gameObject();
    const Affine2 inv = o.localToWorld().Inverse();
    float zScale = 1;
    for (const GameObject* p = &o; p; p = p->parent()) zScale *= p->localScale().z;
    // A zero z scale anywhere up the parent chain would put a zero under the divisions below, so a
    // flattened box counts as missed.
    if (zScale == 0) return std::nullopt;
    const float worldZ = o.position().z;

    const Vec3 lo3 = inv.Apply(origin);
    const Vec2 ld = inv.ApplyVector(direction.xy());
    const float from[3] = {lo3.x - center.x, lo3.y - center.y, (origin.z - worldZ) / zScale - center.z};
    // Not normalised again after the transform, so t means the same in both spaces and comes out
    // as a world distance.
    const float dir[3] = {ld.x, ld.y, direction.z / zScale};
    const float half[3] = {std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};

    // Starting at 0 leaves out whatever lies behind the origin. With half size 1, a start at x =
    // -5 and direction +x, the x faces give t from 4 to 6.
    float tMin = 0, tMax = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: no division is possible, and the ray can only hit if it
        // already runs between them.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < -half[i] || from[i] > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - from[i]) / dir[i], t1 = (half[i] - from[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

}  // namespace garden
