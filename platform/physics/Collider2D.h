// Base of the 2D colliders: a shape on a world object that takes point hit
// tests now and will give its shape to a physics body later. A collider is
// known to Physics2D while it is active and enabled.
#pragma once

#include "../Component.h"
#include "../Math.h"

namespace garden {

class Physics2D;

enum class ColliderShape { Box, Circle, Polygon };

class Collider2D : public Component {
public:
    bool isTrigger = false;  // reports entering bodies instead of colliding
    Vec2 offset{0, 0};       // shape centre in the object's local space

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
};

}  // namespace garden
