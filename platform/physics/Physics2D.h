// The 2D physics world: Box2D bodies for Rigidbody2D components, fixtures for
// the colliders, point hit tests, and trigger events.
//
// Steps run in the engine's fixed steps of game time, so a time scale of 0
// stops them. Each step first brings new bodies and colliders into the world
// and moves bodies whose objects game code moved, then steps Box2D, then moves
// the objects after their bodies, and only then delivers the trigger entries
// recorded during the step (OnTriggerEnter2D on both objects' components).
// Nothing of the game runs inside Box2D's callbacks.
#pragma once

#include <functional>

#include <memory>
#include <vector>

#include "platform/Math.h"

namespace garden {

class Engine;
class Collider2D;
class GameObject;
class Rigidbody2D;

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();
    // The topmost enabled collider on a shown object containing the world point.
    Collider2D* OverlapPoint(Vec2 worldPoint) const;
    // Physics step of `dt` seconds of game time; trigger events are delivered after it.
    void Step(float dt);

    // World units per second squared; (0, −9.81) unless set.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // Colliders and bodies add themselves while enabled.
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void Register(Rigidbody2D& b);
    void Unregister(Rigidbody2D& b);
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }

    // How far forward an object is drawn, so that the topmost of overlapping
    // colliders is the one hit. The drawing layer above sets it (the engine
    // does); physics never looks into the interface itself.
    std::function<int(const GameObject&)> drawOrderOf;

private:
    struct World;
    void BringIn();
    void CreateBody(Rigidbody2D& b);
    void CreateFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void FollowBodies();
    void DeliverTriggers();

    Engine& engine_;
    std::unique_ptr<World> world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
};

}  // namespace garden
