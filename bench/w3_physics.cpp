// Workload W3 "physics": 300 bodies falling into a static open box, through
// the engine's 2D physics, then the same world in Box2D alone as the floor of
// what a step can cost. The workload's pixels (y down, 100 px = 1 m) become
// engine world units (metres, y up). 600 steps of exactly 1/60 s, no warm-up,
// nothing drawn. Each run prints one JSON line.
//
// The engine's own frame steps physics every 0.02 s of game time; here game
// time stands still (time scale 0) so that each main-loop iteration runs one
// engine frame and then exactly one engine physics step of 1/60 s.
#include <box2d/box2d.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace garden;
using namespace garden::bench;

constexpr int kBodies = 300, kSteps = 600;
constexpr float kStep = 1.0f / 60.0f;

// Workload pixels to world metres.
Vec2 World(float px, float py) { return {px / 100.0f, -py / 100.0f}; }

struct Wall {
    float cx, cy, w, h;  // pixels
};
constexpr Wall kWalls[] = {{400, 630, 1000, 100}, {-50, 240, 100, 680}, {850, 240, 100, 680}};

struct Start {
    float px, py;
    bool circle;
};
Start BodyStart(int i) {
    const int row = i / 20;
    return {100.0f + 30.0f * float(i % 20) + 15.0f * float(row % 2), 20.0f + 30.0f * float(row), i % 2 == 0};
}

// Left the box (past a wall's inner face or below the floor) or sank wholly
// into the floor (its top below the floor's top at y = 580 px).
bool Escaped(float px, float py) {
    constexpr float half = 10;  // the circles' radius and the boxes' half side
    return px < 0 || px > 800 || py - half > 580;
}

struct Result {
    std::vector<double> frames, steps, updates;
    double cpuMs = 0;
    int escaped = 0;
};

void Print(const char* engineName, const Result& r, bool withUpdate) {
    std::printf("{\"engine\":\"%s\",\"workload\":\"physics\",\"frames\":%d,\"mean_ms\":%.4f,\"p95_ms\":%.4f,", engineName,
                int(r.frames.size()), Mean(r.frames), P95(r.frames));
    if (withUpdate) std::printf("\"update_mean_ms\":%.4f,", Mean(r.updates));
    std::printf("\"step_mean_ms\":%.4f,\"main_cpu_ms\":%.4f,\"escaped\":%d}\n", Mean(r.steps), r.cpuMs, r.escaped);
}

// The main loop shared by both runs: stamps at the top of each iteration,
// `frame` for the engine's frame (nothing for Box2D alone), `step` timed alone.
template <class Frame, class StepFn> Result Loop(Frame frame, StepFn step) {
    Result r;
    std::vector<SteadyClock::time_point> stamps;
    long long cpuStart = 0;
    for (int k = 0; k <= kSteps; ++k) {
        stamps.push_back(SteadyClock::now());
        if (k == 0) cpuStart = MainThreadCpuNs();
        if (k == kSteps) break;
        const auto u0 = SteadyClock::now();
        frame();
        const auto s0 = SteadyClock::now();
        step();
        const auto s1 = SteadyClock::now();
        r.updates.push_back(Ms(s0 - u0));
        r.steps.push_back(Ms(s1 - s0));
    }
    r.cpuMs = double(MainThreadCpuNs() - cpuStart) / 1e6 / kSteps;
    for (size_t i = 0; i + 1 < stamps.size(); ++i) r.frames.push_back(Ms(stamps[i + 1] - stamps[i]));
    return r;
}

Result RunEngine() {
    EngineSettings settings;
    settings.screenWidth = 800;
    settings.screenHeight = 600;
    settings.drawEachFrame = false;
    Engine engine(settings, EngineServices::Headless());
    engine.physics().SetGravity({0, -9.8f});
    engine.time().SetTimeScale(0);
    Scene& scene = engine.scenes().active();
    for (const Wall& w : kWalls) {
        GameObject& o = scene.CreateObject("Wall");
        const Vec2 at = World(w.cx, w.cy);
        o.SetLocalPosition({at.x, at.y, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = {w.w / 100.0f, w.h / 100.0f};
        box.friction = 1;
    }
    std::vector<GameObject*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        const Start s = BodyStart(i);
        GameObject& o = scene.CreateObject("Body");
        const Vec2 at = World(s.px, s.py);
        o.SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<Rigidbody2D>().allowSleep = true;
        Collider2D* c = nullptr;
        if (s.circle) {
            auto& circle = o.AddComponent<CircleCollider2D>();
            circle.radius = 0.1f;
            c = &circle;
        } else {
            auto& box = o.AddComponent<BoxCollider2D>();
            box.size = {0.2f, 0.2f};
            c = &box;
        }
        c->friction = 1;
        c->restitution = 0;
        c->density = 1;
        bodies.push_back(&o);
    }
    Result r = Loop([&] { engine.Frame(kStep); }, [&] { engine.physics().Step(kStep); });
    for (int i = 0; i < kBodies; ++i) {
        const Vec3 p = bodies[size_t(i)]->position();
        r.escaped += Escaped(p.x * 100.0f, -p.y * 100.0f);
    }
    return r;
}

Result RunBox2D() {
    b2World world(b2Vec2(0, -9.8f));
    for (const Wall& w : kWalls) {
        b2BodyDef def;
        const Vec2 at = World(w.cx, w.cy);
        def.position.Set(at.x, at.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(w.w / 200.0f, w.h / 200.0f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 1;
        body->CreateFixture(&fd);
    }
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        const Start s = BodyStart(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.allowSleep = true;
        const Vec2 at = World(s.px, s.py);
        def.position.Set(at.x, at.y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.1f;
        b2PolygonShape box;
        box.SetAsBox(0.1f, 0.1f);
        b2FixtureDef fd;
        fd.shape = s.circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box);
        fd.density = 1;
        fd.friction = 1;
        fd.restitution = 0;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    Result r = Loop([] {}, [&] { world.Step(kStep, 8, 3); });
    for (int i = 0; i < kBodies; ++i) {
        const b2Vec2 p = bodies[size_t(i)]->GetPosition();
        r.escaped += Escaped(p.x * 100.0f, -p.y * 100.0f);
    }
    return r;
}

}  // namespace

int main() {
    Print("garden", RunEngine(), true);
    Print("box2d", RunBox2D(), false);
    return 0;
}
