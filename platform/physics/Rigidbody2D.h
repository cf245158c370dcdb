// A physical body for the object it sits on, simulated by Box2D in the fixed
// steps of game time. The colliders on the same object are its shape. The
// body takes the object's world position and rotation when it enters the
// simulation and whenever game code moves the object; after each step the
// object follows the body. World units are metres, y up.
#pragma once

#include <array>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

class b2Body;

namespace garden {

class Physics2D;

enum class BodyType2D { Dynamic, Kinematic, Static };
template <> struct EnumNames<BodyType2D> {
    static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
};

// Force: a continuous force for the next physics step. Impulse: a change of
// momentum at once.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
    GARDEN_COMPONENT(Rigidbody2D)
public:
    // Settings, read when the body enters the simulation.
    BodyType2D bodyType = BodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool allowSleep = true;
    Vec2 velocity{0, 0};        // starting velocity, units per second
    float angularVelocity = 0;  // starting spin, degrees per second

    ~Rigidbody2D() override;
    void OnEnable() override;
    void OnDisable() override;

    // Motion now: the simulated body's once it exists, else the starting values.
    Vec2 GetVelocity() const;
    void SetVelocity(Vec2 v);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Mass from the colliders' densities; 0 before the body is simulated.
    float mass() const;
    bool simulated() const { return body_ != nullptr; }
    bool IsAwake() const;

private:
    friend class Physics2D;
    Physics2D* registeredWith_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 pendingForce_{0, 0}, pendingImpulse_{0, 0};
    // The pose last given to or taken from the body: a different object pose
    // at the next step means game code moved the object.
    Vec2 syncedPosition_{0, 0};
    float syncedRotation_ = 0;
    bool awakeBeforeStep_ = true;  // the body was awake as the step began
};

}  // namespace garden
