// 2D hit tests against the colliders of world objects (and, later, bodies).
#pragma once

#include <vector>

#include "../Math.h"

namespace garden {

class Engine;
class Collider2D;
class GameObject;

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();
    // The topmost enabled collider on a shown object containing the world point.
    Collider2D* OverlapPoint(Vec2 worldPoint) const;
    // Physics step of `dt` seconds of game time; trigger events are delivered after it.
    void Step(float dt);

    // Colliders add themselves while enabled.
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

private:
    Engine& engine_;
    std::vector<Collider2D*> colliders_;
};

}  // namespace garden
