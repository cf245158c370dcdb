/*
 * Ties a collider's membership in the physics world to its being enabled, and brings world points
 * into the space where derived shapes test them.
 */
#include "platform/physics/Collider2D.h"

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace garden {

// Physics2D lists colliders by raw pointer, so one must leave the list before it dies. If the
// physics world went first, it has already cleared registeredWith_.
Collider2D::~Collider2D() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

void Collider2D::OnEnable() {
    if (registeredWith_) return;
    engine().physics().Register(*this);
}

void Collider2D::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

// The offset is in local units, so it comes off only after the inverse transform.
Vec2 Collider2D::ToShapeSpace(Vec2 worldPoint) const {
    const Vec3 local = gameObject().localToWorld().Inverse().Apply({worldPoint.x, worldPoint.y, 0});
    return local.xy() - offset;
}

}  // namespace garden
