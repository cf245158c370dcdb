/*
 * Play resets the emission clocks and throws the burst; after that each Update runs Simulate,
 * which moves and expires particles before emitting what the rate owes, and BuildMesh turns the
 * living ones into triangles. Size and colour are worked out from age at drawing time, so changed
 * fields show on living particles at once, while a changed speed or direction reaches only new
 * ones.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(ParticleSystem) {
    kind.Field("sprite", &ParticleSystem::sprite)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("minSpeed", &ParticleSystem::minSpeed)
        .Field("maxSpeed", &ParticleSystem::maxSpeed)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    kind.Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake() {
    // Its own seeded stream, so effects never shift the game's random draws.
    random_.Seed(engine().settings().seed ^ std::hash<std::string>{}(gameObject().name()));
    // Play must follow the seeding, since its burst already draws from random_.
    if (playOnAwake) Play();
}

// Restarts emission without clearing living particles, which still count towards maxParticles.
void ParticleSystem::Play() {
    emitting_ = true;
    emittedFor_ = 0;
    owed_ = 0;
    Emit(burst);
}

// Living particles play out their lifetime.
void ParticleSystem::Stop() { emitting_ = false; }

// Particles beyond maxParticles are dropped, not postponed: Simulate has already taken them off
// what it owes.
void ParticleSystem::Emit(int count) {
    const Vec2 at = gameObject().position().xy();
    const float degrees = 3.14159265f / 180;
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = at;
        // Degrees from the +x axis towards +y: direction 90 with spread 40 draws angles between 70
        // and 110.
        const float angle = (direction + random_.Range(-spread / 2, spread / 2)) * degrees;
        const float speed = random_.Range(minSpeed, maxSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps age / life in BuildMesh from dividing by zero.
        p.life = std::max(lifetime, 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(FrameTime::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Expired particles go first, freeing room under maxParticles for this step's emission.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (emitting_) {
        owed_ += emissionRate * dt;
        // The fraction carries over: rate 10 and steps of 0.25 s owe 2.5, emit 2 and keep 0.5,
        // then reach 3.0 and emit 3. Rounding up may leave owed_ slightly below zero, which the
        // next step evens out.
        const int whole = int(owed_ + 1e-4f);  // sums of frame times fall just short
        owed_ -= float(whole);
        Emit(whole);
        emittedFor_ += dt;
        if (!looping && emittedFor_ + 1e-4f >= duration) emitting_ = false;
    }
    // Waits for the last particle to expire; a looping effect therefore stays until Stop is
    // called.
    if (destroyWhenDone && !emitting_ && particles_.empty()) engine().scenes().Destroy(gameObject());
}

bool ParticleSystem::BuildMesh(const CameraView& view, DrawItem& item) const {
    if (particles_.empty()) return false;
    item.sprite = sprite;
    item.color = {1, 1, 1, 1};
    item.vertices.reserve(particles_.size() * 6);
    item.vertexColors.reserve(particles_.size() * 6);
    const float ppu = view.PixelsPerUnit();
    // Starts inside out, so the first particle sets both corners.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        // Half the side in pixels: size 1 shrinking to 0, a quarter through its life at 100 pixels
        // a unit, gives 37.5.
        const float half = (startSize + (endSize - startSize) * t) * ppu / 2;
        const Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                      startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        const Vec2 m = view.WorldToDrawList({p.position.x, p.position.y, 0});
        const DrawVertex tl{{m.x - half, m.y - half}, {0, 0}}, tr{{m.x + half, m.y - half}, {1, 0}},
            br{{m.x + half, m.y + half}, {1, 1}}, bl{{m.x - half, m.y + half}, {0, 1}};
        // Two triangles sharing the tl–br diagonal, six vertices a particle as reserved above,
        // with one colour pushed per vertex to keep both lists in step.
        for (const DrawVertex& v : {tl, tr, br, tl, br, bl}) {
            item.vertices.push_back(v);
            item.vertexColors.push_back(c);
        }
        lo = {std::min(lo.x, m.x - half), std::min(lo.y, m.y - half)};
        hi = {std::max(hi.x, m.x + half), std::max(hi.y, m.y + half)};
    }
    item.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

}  // namespace garden
