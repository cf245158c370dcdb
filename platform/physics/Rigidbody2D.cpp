/*
 * Keeps a body's settings and motion, answering from the Box2D body while there is one and from
 * its own fields otherwise. Enabling registers it with the physics world, which as a friend
 * manages the private body pointer; disabling or destruction takes it out again.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/EngineAccess.h"
#include "platform/physics/Physics2D.h"

namespace garden {

namespace {
// Box2D turns in radians, this component in degrees: π radians per second times this is 180.
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}

GARDEN_REGISTER(Rigidbody2D) {
    kind.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("fixedRotation", &Rigidbody2D::fixedRotation)
        .Field("allowSleep", &Rigidbody2D::allowSleep)
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity);
}

Rigidbody2D::~Rigidbody2D() {
    // The world keeps raw pointers to its bodies, so none may outlive the component.
    if (registeredWith_) registeredWith_->Unregister(*this);
}

void Rigidbody2D::OnEnable() {
    if (!registeredWith_) engine().physics().Register(*this);
}

void Rigidbody2D::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

Vec2 Rigidbody2D::GetVelocity() const {
    if (!body_) return velocity;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // The field is kept as well, so a velocity set before the body exists serves as its starting
    // velocity.
    velocity = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::GetAngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kDegrees : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond / kDegrees);
}

// Calls add up within each mode: forces of (1, 0) and (0, 2) leave (1, 2).
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Kept until the next step, so that a body made this frame receives it too.
    if (mode == ForceMode2D::Force) pendingForce_ = pendingForce_ + force;
    else pendingImpulse_ = pendingImpulse_ + force;
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0.0f; }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

}  // namespace garden
