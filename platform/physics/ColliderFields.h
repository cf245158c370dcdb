// The fields every 2D collider shares, for the colliders' registry tables.
#pragma once

#include "platform/Registry.h"
#include "platform/physics/Collider2D.h"

namespace garden {

template <class T> void DescribeCollider2D(ComponentKind<T>& kind) {
    kind.Field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger))
        .Field("offset", static_cast<Vec2 T::*>(&Collider2D::offset))
        .Field("density", static_cast<float T::*>(&Collider2D::density))
        .Field("friction", static_cast<float T::*>(&Collider2D::friction))
        .Field("restitution", static_cast<float T::*>(&Collider2D::restitution));
}

}  // namespace garden
