// A 3D box collider for ray hit tests (the fruit slice game's buttons). The box
// follows the object's position, rotation about z and scale.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class BoxCollider : public Component {
    GARDEN_COMPONENT(BoxCollider)
public:
    Vec3 center{0, 0, 0};  // object-local units
    Vec3 size{1, 1, 1};

    // Distance along the ray (origin + t·direction, direction of length 1) to
    // where it enters the box, or nullopt when it misses; 0 when it starts inside.
    std::optional<float> IntersectRay(Vec3 origin, Vec3 direction) const;
};

}  // namespace garden
