/*
 * Finds the nearest box a ray meets by scanning the scene objects and keeping the best distance so
 * far.
 */
#include "platform/physics/Raycast.h"

#include <cmath>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace garden {

GameObject* RaycastBoxes(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, int ignoredLayer) {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (len <= 0) return nullptr;
    // With unit length the hit distance compares directly with maxDistance: a direction of (0, 0,
    // 5) reaches no farther than (0, 0, 1).
    const Vec3 dir = direction * (1.0f / len);
    GameObject* nearest = nullptr;
    float best = maxDistance;
    engine.scenes().ForEachObject(
        [&](GameObject& o) {
            if (o.layer() == ignoredLayer || !o.activeInHierarchy()) return;
            for (BoxCollider* box : o.ComponentsOf<BoxCollider>()) {
                if (!box->enabled()) continue;
                // A first hit may lie exactly at maxDistance; later ones must be strictly nearer,
                // so the first visited wins a tie.
                if (auto t = box->IntersectRay(origin, dir); t && *t <= best && (!nearest || *t < best)) {
                    nearest = &o;
                    best = *t;
                }
            }
        },
        false);
    return nearest;
}

}  // namespace garden
