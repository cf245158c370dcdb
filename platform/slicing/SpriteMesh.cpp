/*
 * Turns an object's local triangles into a draw item: BuildMesh carries each point through the
 * object's transform and the camera view into draw-list pixels, pairs it with its texture
 * coordinate and records the bounds.
 */
#include "platform/slicing/SpriteMesh.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(SpriteMesh) {
    kind.Field("sprite", &SpriteMesh::sprite)
        .Field("color", &SpriteMesh::color)
        .Field("sortingOrder", &SpriteMesh::sortingOrder)
        .Field("points", &SpriteMesh::points)
        .Field("uvs", &SpriteMesh::uvs);
}

bool SpriteMesh::BuildMesh(const CameraView& view, DrawItem& item) const {
    // Only whole triangles with both a point and a uv count: 8 points and 7 uvs give 7 / 3 * 3 = 6
    // vertices.
    const size_t n = std::min(points.size(), uvs.size()) / 3 * 3;
    if (n == 0) return false;
    const Affine2 m = gameObject().localToWorld();
    item.sprite = sprite;
    item.color = {std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f), std::clamp(color.b, 0.0f, 1.0f),
                  std::clamp(color.a, 0.0f, 1.0f)};
    item.vertices.reserve(n);
    // Starts inside out, so the first vertex sets both corners.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = view.WorldToDrawList(m.Apply({points[i].x, points[i].y, 0}));
        item.vertices.push_back({p, uvs[i]});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    item.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

}  // namespace garden
