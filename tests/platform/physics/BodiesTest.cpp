// Bodies simulated by Box2D in the engine's fixed steps: gravity, forces,
// resting on box, circle and polygon colliders, trigger entries delivered
// after the step, time scale 0, destruction and repeatable runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace garden::test {
namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs one physics step

GameObject& Body(UiWorld& w, const std::string& name, Vec3 at, float gravityScale = 1) {
    GameObject& o = w.engine.scenes().active().CreateObject(name);
    o.SetLocalPosition(at);
    o.AddComponent<Rigidbody2D>().gravityScale = gravityScale;
    return o;
}

GameObject& Floor(UiWorld& w, float top) {
    GameObject& o = w.engine.scenes().active().CreateObject("Floor");
    o.SetLocalPosition({0, top - 0.5f, 0});
    o.AddComponent<BoxCollider2D>().size = {40, 1};
    return o;
}

void Frames(UiWorld& w, int frames, float dt = kStep) {
    for (int i = 0; i < frames; ++i) w.engine.Frame(dt);
}

TEST(BodiesTest, FallsUnderGravityStepByStep) {
    UiWorld w;
    GameObject& ball = Body(w, "Ball", {1, 2, 3});
    ball.AddComponent<CircleCollider2D>().radius = 0.5f;
    Frames(w, 50);
    // Semi-implicit Euler over 50 steps: v_k = k·g·dt, y = Σ v_k·dt = g·dt²·50·51/2.
    const float fallen = 9.81f * kStep * kStep * 50 * 51 / 2;
    EXPECT_NEAR(ball.position().y, 2 - fallen, 1e-3);
    EXPECT_NEAR(ball.position().x, 1, 1e-6);
    EXPECT_FLOAT_EQ(ball.position().z, 3);  // depth is the object's own
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->GetVelocity().y, -9.81f * 50 * kStep, 1e-3);
}

TEST(BodiesTest, ForceActsForOneStepAndImpulseAtOnce) {
    UiWorld w;
    GameObject& o = Body(w, "Ball", {0, 0, 0}, 0);
    o.AddComponent<CircleCollider2D>().radius = 0.5f;
    auto& body = *o.GetComponent<Rigidbody2D>();
    const float mass = 3.14159265f * 0.25f;  // density 1 over a circle of radius 0.5

    body.AddForce({10, 0});
    Frames(w, 1);
    EXPECT_NEAR(body.mass(), mass, 1e-4);
    EXPECT_NEAR(body.GetVelocity().x, 10 * kStep / mass, 1e-4);
    Frames(w, 5);  // a force lasts one step only
    EXPECT_NEAR(body.GetVelocity().x, 10 * kStep / mass, 1e-4);

    body.AddForce({0, 2}, ForceMode2D::Impulse);
    Frames(w, 1);
    EXPECT_NEAR(body.GetVelocity().y, 2 / mass, 1e-4);
}

struct RestCase {
    const char* shape;
    float expectedY;  // centre height at rest on a floor whose top is y = 0
};

TEST(BodiesTest, EveryColliderShapeRestsOnTheFloor) {
    const RestCase cases[] = {{"box", 0.5f}, {"circle", 0.4f}, {"polygon", 0.25f}, {"scaled box", 1.0f}};
    for (const RestCase& c : cases) {
        UiWorld w;
        Floor(w, 0);
        GameObject& o = Body(w, c.shape, {0, 3, 0});
        const std::string shape = c.shape;
        if (shape == "box") o.AddComponent<BoxCollider2D>().size = {1, 1};
        if (shape == "circle") o.AddComponent<CircleCollider2D>().radius = 0.4f;
        if (shape == "polygon")  // an L, concave: its lowest edge at −0.25
            o.AddComponent<PolygonCollider2D>().points = {{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.05f},
                                                          {-0.2f, 0.05f}, {-0.2f, 0.75f}, {-0.5f, 0.75f}};
        if (shape == "scaled box") {
            o.SetLocalScale({2, 2, 1});
            o.AddComponent<BoxCollider2D>().size = {1, 1};
        }
        o.GetComponent<Rigidbody2D>()->fixedRotation = true;
        Frames(w, 200);
        EXPECT_NEAR(o.position().y, c.expectedY, 0.02) << c.shape;
        EXPECT_NEAR(o.GetComponent<Rigidbody2D>()->GetVelocity().y, 0, 0.05) << c.shape;
    }
}

// Records trigger entries and, like the fruit game's destroyer, removes what entered.
class TriggerProbe : public Component {
    GARDEN_COMPONENT(TriggerProbe)
public:
    std::vector<std::string> entered;
    std::vector<float> enteredAtY;
    std::vector<std::string>* heard = nullptr;  // also told here, when set
    bool destroyEntering = false;
    void OnTriggerEnter2D(Collider2D& other) override {
        entered.push_back(other.gameObject().name());
        if (heard) heard->push_back(other.gameObject().name());
        enteredAtY.push_back(other.gameObject().position().y);
        // Destroying a body at once is only sound outside Box2D's step.
        if (destroyEntering) engine().scenes().DestroyNow(other.gameObject());
    }
};
GARDEN_REGISTER(TriggerProbe) {}

TEST(BodiesTest, TriggerEntriesArriveAfterTheStepOnBothSides) {
    UiWorld w;
    GameObject& area = w.engine.scenes().active().CreateObject("Area");
    area.SetLocalPosition({0, -2, 0});
    auto& areaBox = area.AddComponent<BoxCollider2D>();
    areaBox.size = {10, 1};
    areaBox.isTrigger = true;
    auto& areaProbe = area.AddComponent<TriggerProbe>();
    areaProbe.destroyEntering = true;

    std::vector<GameObject*> falling;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = Body(w, "Fruit" + std::to_string(i), {float(i) - 1, 0, 0});
        o.AddComponent<CircleCollider2D>().radius = 0.3f;
        falling.push_back(&o);
    }
    // The fruit's own probe goes with the fruit: it reports to a list the test keeps.
    std::vector<std::string> fruitHeard;
    falling[0]->AddComponent<TriggerProbe>().heard = &fruitHeard;

    Frames(w, 60);
    ASSERT_EQ(areaProbe.entered.size(), 3u);
    EXPECT_EQ(areaProbe.entered[0], "Fruit0");
    // The object had already followed its body: it touched the area's top (y −1.5).
    for (float y : areaProbe.enteredAtY) EXPECT_LT(y, -1.5f + 0.3f + 0.01f);
    EXPECT_TRUE(fruitHeard.empty());  // destroyed by the area's answer before its own turn
    EXPECT_TRUE(w.engine.physics().bodies().empty());
    ASSERT_EQ(w.engine.physics().colliders().size(), 1u);

    // Without destruction both sides hear of it.
    areaProbe.destroyEntering = false;
    GameObject& late = Body(w, "Late", {0, 0, 0});
    late.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    auto& lateProbe = late.AddComponent<TriggerProbe>();
    Frames(w, 60);
    ASSERT_EQ(lateProbe.entered.size(), 1u);
    EXPECT_EQ(lateProbe.entered[0], "Area");
    EXPECT_EQ(areaProbe.entered.back(), "Late");
}

TEST(BodiesTest, TimeScaleZeroFreezesTheWorld) {
    UiWorld w;
    GameObject& o = Body(w, "Ball", {0, 0, 0});
    o.AddComponent<CircleCollider2D>().radius = 0.5f;
    auto& body = *o.GetComponent<Rigidbody2D>();
    Frames(w, 10);
    const float y = o.position().y;
    const float vy = body.GetVelocity().y;
    w.engine.time().SetTimeScale(0);
    body.AddForce({0, 100});
    Frames(w, 100);
    EXPECT_EQ(o.position().y, y);
    EXPECT_EQ(body.GetVelocity().y, vy);
    w.engine.time().SetTimeScale(1);
    Frames(w, 1);
    EXPECT_GT(body.GetVelocity().y, vy);  // the waiting force came through
}

TEST(BodiesTest, DestroyedObjectsLeaveTheWorld) {
    UiWorld w;
    GameObject& floor = Floor(w, 0);
    GameObject& box = Body(w, "Box", {0, 0.5f, 0});
    box.AddComponent<BoxCollider2D>().size = {1, 1};
    Frames(w, 30);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02);
    EXPECT_EQ(w.engine.physics().bodies().size(), 1u);
    EXPECT_EQ(w.engine.physics().colliders().size(), 2u);

    w.engine.scenes().Destroy(floor);
    Frames(w, 30);
    EXPECT_LT(box.position().y, 0);  // nothing holds it any more
    EXPECT_EQ(w.engine.physics().colliders().size(), 1u);

    w.engine.scenes().Destroy(box);
    Frames(w, 1);
    EXPECT_TRUE(w.engine.physics().bodies().empty());
    EXPECT_TRUE(w.engine.physics().colliders().empty());
}

TEST(BodiesTest, MovingTheObjectMovesItsBody) {
    UiWorld w;
    GameObject& o = Body(w, "Ball", {0, 0, 0}, 0);
    o.AddComponent<CircleCollider2D>().radius = 0.5f;
    o.GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Frames(w, 10);
    EXPECT_NEAR(o.position().x, 0.2f, 1e-4);
    o.SetLocalPosition({5, 5, 0});
    o.SetLocalRotation(90);
    Frames(w, 1);
    EXPECT_NEAR(o.position().x, 5.02f, 1e-4);
    EXPECT_NEAR(o.position().y, 5, 1e-4);
    EXPECT_NEAR(o.localRotation(), 90, 1e-3);
}

// A pile of seeded bodies, run for 300 steps: its final state, body by body.
std::vector<float> PileRun() {
    UiWorld w;
    Floor(w, -4);
    Random pick(42);
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 60; ++i) {
        // A loose grid with seeded jitter: nothing overlaps at the start.
        const Vec3 at{-3.5f + 0.7f * float(i % 10) + pick.Range(-0.05f, 0.05f), 0.7f * float(i / 10) + pick.Range(-0.05f, 0.05f), 0};
        GameObject& o = Body(w, "B" + std::to_string(i), at);
        if (i % 2) o.AddComponent<BoxCollider2D>().size = {pick.Range(0.2f, 0.6f), pick.Range(0.2f, 0.6f)};
        else o.AddComponent<CircleCollider2D>().radius = pick.Range(0.1f, 0.3f);
        o.GetComponent<Rigidbody2D>()->SetAngularVelocity(pick.Range(-90.0f, 90.0f));
        bodies.push_back(&o);
    }
    Frames(w, 300);
    std::vector<float> state;
    for (GameObject* o : bodies) {
        const Vec2 v = o->GetComponent<Rigidbody2D>()->GetVelocity();
        state.insert(state.end(), {o->position().x, o->position().y, o->localRotation(), v.x, v.y});
    }
    return state;
}

TEST(BodiesTest, ASeededRunEndsTheSameEveryTime) {
    const std::vector<float> first = PileRun(), second = PileRun();
    ASSERT_EQ(first.size(), 300u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i / 5 << " value " << i % 5;
    // The pile has settled on the floor (top at −4), none fell through.
    for (size_t i = 0; i < first.size(); i += 5) EXPECT_GT(first[i + 1], -4.01f) << "body " << i / 5;
}

}  // namespace
}  // namespace garden::test
