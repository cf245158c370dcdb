/*
 * Couples the 2D colliders and rigid bodies of game objects to a Box2D world. Registering only
 * lists a component; its Box2D body and fixtures are made at the start of the next step. Step
 * copies moves made by game code into the bodies, runs Box2D, writes the resulting poses back to
 * the objects and then delivers the trigger entries recorded meanwhile, in that order. The synced
 * pose kept on a Rigidbody2D tells the two directions apart: a difference from it means game code
 * moved the object. Point hit tests ask the colliders themselves and need no step.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Outline.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace garden {

namespace {

// Multiplying by this turns radians into degrees, dividing goes back: Box2D works in radians, the
// components in degrees.
constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr int kVelocityIterations = 8, kPositionIterations = 3;

struct Pose {
    Vec2 position;
    float rotation;  // degrees
};

// The object's world position and rotation (from its world matrix).
Pose WorldPose(const GameObject& o) {
    // The angle is that of the transformed x axis and comes out between -180 and 180, whatever
    // number the object holds: a rotation of 270 is read as -90.
    const Affine2 m = o.localToWorld();
    return {{m.tx, m.ty}, std::atan2(m.b, m.a) * kDegrees};
}

// A root object without a layout rectangle and with a positive scale: its
// local position and rotation are its world ones, read and written without
// the matrices (no atan2 or sincos on the way).
bool PlainRoot(const GameObject& o) {
    return !o.parent() && !o.hasRect() && o.localScale().x > 0 && o.localScale().y > 0;
}

// The world pose; the local transform as it stands for a plain root object.
Pose PoseOf(const GameObject& o) {
    if (!PlainRoot(o)) return WorldPose(o);
    const Vec3 p = o.localPosition();
    return {{p.x, p.y}, o.localRotation()};
}

// The tolerances keep rounding from counting as a move. Turns are compared modulo a full circle:
// 270 against -90 differ by 360, whose remainder is 0, so nothing has moved. The plain difference
// is tested first and spares the remainder when the angles agree.
bool Moved(const Pose& now, Vec2 position, float rotation) {
    if (std::fabs(now.position.x - position.x) > 1e-5f || std::fabs(now.position.y - position.y) > 1e-5f) return true;
    const float turn = now.rotation - rotation;
    return std::fabs(turn) > 1e-3f && std::fabs(std::remainder(turn, 360.0f)) > 1e-3f;
}

// Records trigger entries during a step, to be delivered after it.
class TriggerRecorder final : public b2ContactListener {
public:
    // Held as Refs because a handler run for an earlier entry may destroy a collider before its
    // own entry is reached.
    struct Entry {
        Ref<Collider2D> trigger, other;
    };
    std::vector<Entry> entries;

    // Box2D locks its world during this call, so bodies cannot be created or destroyed here and
    // the pair is only noted. When both colliders are triggers, the first is entered as the
    // trigger; DeliverTriggers tells both sides in either case.
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) return;
        if (a->isTrigger) entries.push_back({a->ref<Collider2D>(), b->ref<Collider2D>()});
        else if (b->isTrigger) entries.push_back({b->ref<Collider2D>(), a->ref<Collider2D>()});
    }
};

b2BodyType ToBox2D(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        case BodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Box2D refuses polygons whose points lie closer than its weld distance.
bool Box2DCanHold(const Triangle2& t) {
    constexpr float minEdge = 2.0f * b2_linearSlop;
    for (int i = 0; i < 3; ++i) {
        const Vec2 d = t[size_t(i)] - t[size_t((i + 1) % 3)];
        if (d.x * d.x + d.y * d.y < minEdge * minEdge) return false;
    }
    // Edge lengths alone do not suffice: (0, 0), (1, 0), (2, 0) has long edges but no area.
    return TriangleArea(t) > 1e-6f;
}

}  // namespace

struct Physics2D::World {
    b2World world{b2Vec2(0.0f, -9.81f)};
    TriggerRecorder triggers;
    World() { world.SetContactListener(&triggers); }
};

Physics2D::Physics2D(Engine& engine) : engine_(engine), world_(std::make_unique<World>()) {}

Physics2D::~Physics2D() {
    // The Box2D world frees its bodies and fixtures itself. Clearing the back pointers keeps
    // components that outlive this object from reaching into it.
    for (Collider2D* c : colliders_) {
        c->registeredWith_ = nullptr;
        c->fixtures_.clear();
        c->body_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) {
        b->registeredWith_ = nullptr;
        b->body_ = nullptr;
    }
}

Vec2 Physics2D::gravity() const {
    const b2Vec2 g = world_->world.GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) { world_->world.SetGravity({g.x, g.y}); }

// ---------------------------------------------------------------- membership

void Physics2D::Register(Collider2D& c) {
    // A second registration is ignored, so a collider is listed once and gets one set of fixtures.
    if (c.registeredWith_ == this) return;
    c.registeredWith_ = this;
    colliders_.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
    // The fixtures carry the collider's address as user data, so they have to go before the
    // collider is forgotten.
    DestroyFixtures(c);
    std::erase(colliders_, &c);
    if (c.registeredWith_ == this) c.registeredWith_ = nullptr;
}

void Physics2D::Register(Rigidbody2D& b) {
    if (b.registeredWith_ == this) return;
    b.registeredWith_ = this;
    bodies_.push_back(&b);
}

void Physics2D::Unregister(Rigidbody2D& b) {
    if (b.body_) {
        // Its colliders lose their fixtures with it; they come back at the next
        // step, on a static body of their own if the object keeps no body.
        for (Collider2D* c : colliders_)
            if (c->body_ == b.body_) {
                // Only the pointers are dropped here; DestroyBody below frees the fixtures
                // themselves.
                c->fixtures_.clear();
                c->body_ = nullptr;
            }
        // Keep the motion, should the body come back.
        const b2Vec2 v = b.body_->GetLinearVelocity();
        b.velocity = {v.x, v.y};
        b.angularVelocity = b.body_->GetAngularVelocity() * kDegrees;
        world_->world.DestroyBody(b.body_);
        b.body_ = nullptr;
    }
    std::erase(bodies_, &b);
    if (b.registeredWith_ == this) b.registeredWith_ = nullptr;
}

void Physics2D::DestroyFixtures(Collider2D& c) {
    if (c.body_) {
        // Destroying an owned body takes its fixtures along. On a Rigidbody2D's body only this
        // collider's fixtures are removed, so other colliders on it keep theirs.
        if (c.ownsBody_) world_->world.DestroyBody(c.body_);
        else
            for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    }
    c.fixtures_.clear();
    c.body_ = nullptr;
    c.ownsBody_ = false;
}

// ---------------------------------------------------------------- entering the world

void Physics2D::CreateBody(Rigidbody2D& b) {
    const Pose pose = WorldPose(b.gameObject());
    b2BodyDef def;
    def.type = ToBox2D(b.bodyType);
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.rotation / kDegrees;
    def.linearVelocity = {b.velocity.x, b.velocity.y};
    def.angularVelocity = b.angularVelocity / kDegrees;
    def.gravityScale = b.gravityScale;
    def.linearDamping = b.linearDrag;
    def.angularDamping = b.angularDrag;
    def.fixedRotation = b.fixedRotation;
    def.allowSleep = b.allowSleep;
    b.body_ = world_->world.CreateBody(&def);
    // Recorded so that the next BringIn does not take the starting pose for a move by game code.
    b.syncedPosition_ = pose.position;
    b.syncedRotation_ = pose.rotation;
}

void Physics2D::CreateFixtures(Collider2D& c) {
    const GameObject& o = c.gameObject();
    b2Body* body = nullptr;
    // A Rigidbody2D counts only once it has its Box2D body; BringIn creates those before it comes
    // to the colliders. Failing that, the collider gets a static body, marked as owned so that
    // DestroyFixtures destroys it too.
    if (auto* rb = o.GetComponent<Rigidbody2D>(); rb && rb->body_) body = rb->body_;
    if (!body) {
        const Pose pose = WorldPose(o);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {pose.position.x, pose.position.y};
        def.angle = pose.rotation / kDegrees;
        body = world_->world.CreateBody(&def);
        c.ownsBody_ = true;
    }
    // Set even when the shape is refused below, so BringIn does not try again, or log the same
    // outline problem, at each step.
    c.body_ = body;

    // The shape in the body's frame, from the object's whole world transform
    // (so scale applies).
    const Affine2 toWorld = o.localToWorld();
    const b2Transform frame = body->GetTransform();
    // Goes from local space to world with scale, then back through the body's position and angle
    // only, which leaves the scale in the shape. With an unrotated body at (2, 0), object scale 2
    // and no offset, local (0.5, 0.5) becomes (3, 1) in the world and (1, 1) in the body.
    const auto inBody = [&](Vec2 local) {
        const Vec3 w = toWorld.Apply({local.x + c.offset.x, local.y + c.offset.y, 0});
        const b2Vec2 p = b2MulT(frame, b2Vec2(w.x, w.y));
        return Vec2{p.x, p.y};
    };

    b2FixtureDef def;
    def.density = c.density;
    def.friction = c.friction;
    def.restitution = c.restitution;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const auto addPolygon = [&](const Triangle2& t) {
        if (!Box2DCanHold(t)) return;
        b2Vec2 pts[3];
        for (int i = 0; i < 3; ++i) pts[i] = {t[size_t(i)].x, t[size_t(i)].y};
        // CreateFixture clones the shape, so a local one is enough.
        b2PolygonShape shape;
        shape.Set(pts, 3);
        def.shape = &shape;
        c.fixtures_.push_back(body->CreateFixture(&def));
    };

    switch (c.shape()) {
        case ColliderShape::Circle: {
            auto& circle = static_cast<CircleCollider2D&>(c);
            b2CircleShape shape;
            const Vec2 centre = inBody({0, 0});
            shape.m_p = {centre.x, centre.y};
            // A circle shrunk to nothing still gets this least radius, whereas a box or triangle
            // that is too small gets no fixture.
            shape.m_radius = std::max(circle.WorldRadius(), b2_linearSlop);
            def.shape = &shape;
            c.fixtures_.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider2D&>(c);
            const float hx = std::fabs(box.size.x) / 2, hy = std::fabs(box.size.y) / 2;
            b2Vec2 pts[4];
            const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
            for (int i = 0; i < 4; ++i) {
                const Vec2 p = inBody(local[i]);
                pts[i] = {p.x, p.y};
            }
            // Three corners are enough, as they span both sides. A box of size (1, 0) has its
            // second and third corners in one place and is left without a fixture.
            if (!Box2DCanHold({Vec2{pts[0].x, pts[0].y}, Vec2{pts[1].x, pts[1].y}, Vec2{pts[2].x, pts[2].y}})) break;
            b2PolygonShape shape;
            shape.Set(pts, 4);
            def.shape = &shape;
            c.fixtures_.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape::Polygon: {
            // Box2D takes small convex polygons only: any outline goes in as
            // triangles.
            auto& polygon = static_cast<PolygonCollider2D&>(c);
            std::vector<Vec2> outline;
            outline.reserve(polygon.points.size());
            // The outline is checked after scaling, so a scale that flattens it is reported as
            // well.
            for (Vec2 p : polygon.points) outline.push_back(inBody(p));
            if (auto problem = OutlineProblem(outline)) {
                engine_.log().Write("Polygon collider \"" + o.Path() + "\" has no physical shape: " + *problem);
                break;
            }
            for (const Triangle2& t : Triangulate(outline)) addPolygon(t);
            break;
        }
    }
}

// The loops rely on their order: fixtures attach to the bodies made in the first, and the pending
// pushes of the last act on the mass those fixtures give.
void Physics2D::BringIn() {
    for (Rigidbody2D* b : bodies_) {
        if (!b->body_) {
            CreateBody(*b);
            continue;
        }
        // Game code moved the object: the body jumps there.
        const Pose now = PoseOf(b->gameObject());
        if (Moved(now, b->syncedPosition_, b->syncedRotation_)) {
            b->body_->SetTransform({now.position.x, now.position.y}, now.rotation / kDegrees);
            // SetTransform does not wake a sleeping body, which would otherwise stay hanging where
            // it was put.
            b->body_->SetAwake(true);
            b->syncedPosition_ = now.position;
            b->syncedRotation_ = now.rotation;
        }
        b->awakeBeforeStep_ = b->body_->IsAwake();
    }
    for (Collider2D* c : colliders_) {
        if (c->ownsBody_) {
            // A body added to the object since takes the shape over.
            if (auto* rb = c->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body_) DestroyFixtures(*c);
        }
        if (!c->body_) {
            CreateFixtures(*c);
        } else if (c->ownsBody_) {
            const Pose now = PoseOf(c->gameObject());
            // The step does not move a static body, so its own transform serves as the last known
            // pose.
            const b2Vec2 at = c->body_->GetPosition();
            if (Moved(now, {at.x, at.y}, c->body_->GetAngle() * kDegrees))
                c->body_->SetTransform({now.position.x, now.position.y}, now.rotation / kDegrees);
        }
    }
    for (Rigidbody2D* b : bodies_) {
        if (b->pendingForce_.x != 0 || b->pendingForce_.y != 0)
            b->body_->ApplyForceToCenter({b->pendingForce_.x, b->pendingForce_.y}, true);
        if (b->pendingImpulse_.x != 0 || b->pendingImpulse_.y != 0)
            b->body_->ApplyLinearImpulseToCenter({b->pendingImpulse_.x, b->pendingImpulse_.y}, true);
        // Cleared once handed over, so a push acts in one step only.
        b->pendingForce_ = b->pendingImpulse_ = {0, 0};
    }
}

// ---------------------------------------------------------------- the step

void Physics2D::FollowBodies() {
    for (Rigidbody2D* b : bodies_) {
        if (!b->body_ || b->bodyType == BodyType2D::Static) continue;
        // Asleep before the step and after it: it has not moved.
        if (!b->awakeBeforeStep_ && !b->body_->IsAwake()) continue;
        GameObject& o = b->gameObject();
        const b2Vec2 p = b->body_->GetPosition();
        const float rotation = b->body_->GetAngle() * kDegrees;
        if (PlainRoot(o)) {
            const Vec3 at = o.localPosition();
            // Compared with the body rather than with the last step, so motion below the tolerance
            // adds up until it is written. Skipping equal poses also leaves a rotation of 270 as
            // it is when the body says -90.
            if (Moved({{at.x, at.y}, o.localRotation()}, {p.x, p.y}, rotation)) {
                o.SetLocalPosition({p.x, p.y, at.z});
                o.SetLocalRotation(rotation);
            }
            const Pose now = PoseOf(o);
            b->syncedPosition_ = now.position;
            b->syncedRotation_ = now.rotation;
            continue;
        }
        const Pose before = WorldPose(o);
        if (!Moved(before, {p.x, p.y}, rotation)) {
            b->syncedPosition_ = before.position;
            b->syncedRotation_ = before.rotation;
            continue;
        }
        o.SetPosition({p.x, p.y, o.position().z});
        // Must be worked out before the local rotation changes. With world 50 and local 20 the
        // parent has 30; a body at 80 then gives a local rotation of 50.
        const float parentRotation = before.rotation - o.localRotation();
        o.SetLocalRotation(rotation - parentRotation);
        // Read back rather than copied from the body, so that rounding on the way through the
        // parent's matrix is not taken for a move at the next step.
        const Pose after = WorldPose(o);
        b->syncedPosition_ = after.position;
        b->syncedRotation_ = after.rotation;
    }
}

void Physics2D::DeliverTriggers() {
    // Takes the list away, leaving an empty one for the next step.
    auto entries = std::exchange(world_->triggers.entries, {});
    const auto tell = [](Collider2D& at, Collider2D& other) {
        // A handler may add or remove components, so the loop runs over a copy of the list and
        // checks each Ref again before the call.
        std::vector<Ref<Component>> listeners;
        for (auto& owned : at.gameObject().components()) listeners.push_back(owned->ref());
        for (const Ref<Component>& l : listeners)
            if (l && l->isActiveAndEnabled()) l->OnTriggerEnter2D(other);
    };
    for (const auto& e : entries) {
        Collider2D* trigger = e.trigger.get();
        Collider2D* other = e.other.get();
        if (!trigger || !other || !trigger->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
        tell(*trigger, *other);
        // The first side's answer may have destroyed either collider.
        if (e.other && e.trigger) tell(*e.other.get(), *e.trigger.get());
    }
}

// Handlers run last, when Box2D is unlocked and no loop over the registered colliders or bodies is
// under way, so they may register and unregister components.
void Physics2D::Step(float dt) {
    BringIn();
    world_->world.Step(dt, kVelocityIterations, kPositionIterations);
    FollowBodies();
    DeliverTriggers();
}

// ---------------------------------------------------------------- hit tests

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) const {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : colliders_)
        if (c->isActiveAndEnabled() && c->OverlapPoint(worldPoint)) hits.push_back(c);
    // With at most one hit there is nothing to rank, which saves walking all the scenes' objects.
    if (hits.size() <= 1) return hits.empty() ? nullptr : hits.front();

    // Topmost: the higher sorting order, then the later object in tree order.
    std::unordered_map<const GameObject*, size_t> treeIndex;
    size_t next = 0;
    engine_.scenes().ForEachObject([&](GameObject& o) { treeIndex[&o] = next++; });
    Collider2D* best = nullptr;
    int bestOrder = 0;
    size_t bestIndex = 0;
    for (Collider2D* c : hits) {
        const int order = drawOrderOf ? drawOrderOf(c->gameObject()) : 0;
        const size_t index = treeIndex[&c->gameObject()];
        // With equal order and index, as for two colliders on one object, >= lets the one
        // registered later win. Without drawOrderOf all orders are 0 and the tree alone decides.
        if (!best || order > bestOrder || (order == bestOrder && index >= bestIndex)) {
            best = c;
            bestOrder = order;
            bestIndex = index;
        }
    }
    return best;
}

}  // namespace garden
