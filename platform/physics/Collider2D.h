// Base of the 2D colliders: a shape on a world object that takes point hit
// tests and gives its shape to the object's Rigidbody2D (or, on an object
// without one, to a static body of its own). A collider is known to Physics2D
// while it is active and enabled; its shape is read when it enters the
// simulation.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;

namespace garden {

class Physics2D;

enum class ColliderShape { Box, Circle, Polygon };

class Collider2D : public Component {
public:
    bool isTrigger = false;  // reports entering bodies instead of colliding
    Vec2 offset{0, 0};       // shape centre in the object's local space
    float density = 1;       // mass per square unit
    float friction = 0.4f;
    float restitution = 0;   // bounciness, 0..1

    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual ColliderShape shape() const = 0;
    // True when the world point lies inside the shape as the object's world
    // transform (position, rotation, scale) places it.
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;

protected:
    // The world point in the shape's own space (object local space minus offset).
    Vec2 ToShapeSpace(Vec2 worldPoint) const;

private:
    friend class Physics2D;
    Physics2D* registeredWith_ = nullptr;
    std::vector<b2Fixture*> fixtures_;  // empty until it enters the simulation
    b2Body* body_ = nullptr;            // the body its fixtures belong to
    bool ownsBody_ = false;             // a static body of its own
};

}  // namespace garden
