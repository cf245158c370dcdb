// Particle effects: bursts and steady emission, motion under gravity, size and
// colour over life, one draw batch per effect, and game time.
#include <gtest/gtest.h>

#include <cmath>

#include "../ui/UiFixture.h"
#include "platform/particles/ParticleSystem.h"

namespace garden::test {
namespace {

// Builds a playing effect at a position. setUp is a plain function pointer, so the lambdas passed
// in cannot capture; values that vary by case are set on the returned reference. The object owns
// the effect, so that reference dies with it.
ParticleSystem& Effect(UiWorld& w, Vec3 at, void (*setUp)(ParticleSystem&)) {
    GameObject& o = w.engine.scenes().active().CreateObject("Effect");
    o.SetActive(false);  // set up before it wakes and plays
    o.SetLocalPosition(at);
    auto& p = o.AddComponent<ParticleSystem>();
    setUp(p);
    // Waking throws the burst at once: tests can count its particles before any frame has run.
    o.SetActive(true);
    return p;
}

void Frames(UiWorld& w, int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) w.engine.Frame(dt);
}

TEST(ParticleSystemTest, ABurstPlaysOutAndTheEffectRemovesItself) {
    UiWorld w;
    ParticleSystem& p = Effect(w, {2, 3, 0}, [](ParticleSystem& s) {
        s.burst = 12;
        s.lifetime = 0.5f;
        s.destroyWhenDone = true;
        s.duration = 0.1f;
    });
    ASSERT_EQ(p.particles().size(), 12u);
    for (const auto& particle : p.particles()) EXPECT_EQ(particle.position, (Vec2{2, 3}));
    // Taken while the effect still exists. Once the object is destroyed, p dangles and only this
    // reference may be asked.
    const Ref<GameObject> effect = p.gameObject().ref();
    Frames(w, 24);  // 0.48 s
    EXPECT_EQ(p.particles().size(), 12u);
    // 26 frames make 0.52 s, just past the lifetime of 0.5 s.
    Frames(w, 2);
    EXPECT_FALSE(effect);
}

TEST(ParticleSystemTest, SteadyEmissionForItsDurationUnlessLooping) {
    struct Case {
        bool looping;
        size_t afterTwoSeconds;
    };
    // 50 a second gives 50 in the one second of duration, or 100 over two seconds when looping.
    // The lifetime of 10 s keeps any from expiring before the count.
    for (const Case c : {Case{false, 50}, Case{true, 100}}) {
        UiWorld w;
        ParticleSystem& p = Effect(w, {}, [](ParticleSystem& s) {
            s.emissionRate = 50;
            s.duration = 1;
            s.lifetime = 10;
        });
        p.looping = c.looping;
        Frames(w, 100);
        EXPECT_EQ(p.particles().size(), c.afterTwoSeconds) << c.looping;
        EXPECT_EQ(p.emitting(), c.looping);
    }
}

TEST(ParticleSystemTest, ParticlesFlyUnderGravityOnGameTime) {
    UiWorld w;
    ParticleSystem& p = Effect(w, {0, 1, 0}, [](ParticleSystem& s) {
        s.burst = 1;
        s.minSpeed = s.maxSpeed = 2;
        s.direction = 90;
        s.spread = 0;
        s.gravity = {0, -10};
        s.lifetime = 5;
    });
    Frames(w, 10);
    ASSERT_EQ(p.particles().size(), 1u);
    // v_k = 2 − 10·0.02·k, y = 1 + Σ v_k·0.02 over k = 1..10.
    EXPECT_NEAR(p.particles()[0].velocity.y, 0, 1e-4);
    // 20 − 0.2·55 = 9, times 0.02 is 0.18, so y is 1.18. Velocity has to change before position in
    // each step; the other order would give 1.22.
    EXPECT_NEAR(p.particles()[0].position.y, 1 + 0.02f * (20 - 0.2f * 55), 1e-4);
    EXPECT_NEAR(p.particles()[0].position.x, 0, 1e-5);

    // At scale 0, fifty more frames must leave both height and age as they were after 0.2 s.
    w.engine.time().SetTimeScale(0);
    Frames(w, 50);
    EXPECT_NEAR(p.particles()[0].position.y, 1.18f, 1e-4);
    EXPECT_NEAR(p.particles()[0].age, 0.2f, 1e-5);
}

TEST(ParticleSystemTest, DrawnAsOneBatchWithSizeAndColourOverLife) {
    UiWorld w;
    ParticleSystem& p = Effect(w, {0, 0, 0}, [](ParticleSystem& s) {
        s.burst = 3;
        // Without speed the particles stay on the origin, which keeps the expected corners exact.
        s.minSpeed = s.maxSpeed = 0;
        s.lifetime = 1;
        s.startSize = 0.2f;
        s.endSize = 0.6f;
        s.startColor = {1, 0, 0, 1};
        s.endColor = {0, 0, 1, 0};
    });
    Frames(w, 25);  // half of its life
    int meshes = 0;
    for (const DrawItem& item : w.engine.lastFrame().items) {
        if (item.type != DrawItem::Type::Mesh) continue;
        ++meshes;
        // Three particles of two triangles each, six vertices apiece, share this one mesh.
        ASSERT_EQ(item.vertices.size(), 18u);
        ASSERT_EQ(item.vertexColors.size(), 18u);
        // Size 0.4 units at 192 px per unit, centred on the screen's middle.
        EXPECT_NEAR(item.vertices[0].position.x, 540 - 0.2f * 192, 0.01);
        // Half of 0.4 units is 38.4 px, so the quad runs from 501.6 to 578.4.
        EXPECT_NEAR(item.vertices[2].position.x, 540 + 0.2f * 192, 0.01);
        EXPECT_NEAR(item.vertexColors[0].r, 0.5f, 1e-4);
        EXPECT_NEAR(item.vertexColors[0].b, 0.5f, 1e-4);
        EXPECT_NEAR(item.vertexColors[0].a, 0.5f, 1e-4);
        EXPECT_EQ(item.vertices[2].uv, (Vec2{1, 1}));
    }
    // Also catches an empty draw list, for which the loop above would check nothing.
    EXPECT_EQ(meshes, 1);
    EXPECT_EQ(p.particles().size(), 3u);
}

}  // namespace
}  // namespace garden::test
