// A particle effect: small pictures thrown from the object, living a while
// under gravity, growing or shrinking and changing colour over their life.
// Particles live in world space (a moving emitter leaves a trail) and run on
// game time, so a time scale of 0 stands them still. The whole effect is
// drawn as one batch of textured triangles.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/ui/WorldMesh.h"

namespace garden {

class Sprite;

class ParticleSystem : public Component, public WorldMesh {
    GARDEN_COMPONENT(ParticleSystem)
public:
    // Look
    const Sprite* sprite = nullptr;  // nullptr: plain squares
    int sortingOrder = 0;
    float startSize = 0.2f, endSize = 0.2f;  // world units, over each particle's life
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    // Emission
    bool playOnAwake = true;
    bool looping = false;    // keep emitting; else stop `duration` seconds after Play
    float duration = 1;      // seconds
    float emissionRate = 0;  // particles per second while emitting
    int burst = 0;           // particles thrown at once on Play
    int maxParticles = 500;
    // Motion
    float lifetime = 1;                     // seconds
    float minSpeed = 1, maxSpeed = 2;       // world units per second
    float direction = 90;                   // degrees, 0 = +x, 90 = up
    float spread = 360;                     // degrees of the cone around `direction`
    Vec2 gravity{0, 0};                     // world units per second squared
    bool destroyWhenDone = false;           // remove the object once stopped and empty

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };

    void Awake() override;
    void Update() override;

    void Play();
    void Stop();  // stops emitting; living particles play out
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the effect by `dt` seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    const WorldMesh* AsWorldMesh() const override { return this; }
    int meshSortingOrder() const override { return sortingOrder; }
    bool BuildMesh(const CameraView& view, DrawItem& item) const override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    Random random_;
    bool emitting_ = false;
    float emittedFor_ = 0, owed_ = 0;
};

}  // namespace garden
