// The shared per-object work of the engine workloads: object i starts at
// (37i mod 800, 91i mod 600) with velocity (±(20 + i mod 60), 20 + 7i mod 60)
// pixels per second, moves by v·dt each frame and bounces inside 800 × 600.
// Include in exactly one file of each benchmark program (it registers the kind).
#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden::bench {

class Bouncer : public Component {
    GARDEN_COMPONENT(Bouncer)
public:
    float vx = 0, vy = 0;
    void Update() override {
        const float dt = FrameTime::deltaTime();
        const Vec3 p = gameObject().localPosition();
        const float x = p.x + vx * dt, y = p.y + vy * dt;
        if (x < 0 || x > 800) vx = -vx;
        if (y < 0 || y > 600) vy = -vy;
        gameObject().SetLocalPosition({x, y, p.z});
    }
};

GARDEN_REGISTER(Bouncer) {}

// Gives object `i` its start position and a Bouncer with its velocity.
inline Bouncer& AddBouncer(GameObject& o, int i) {
    o.SetLocalPosition({float((37 * i) % 800), float((91 * i) % 600), 0});
    auto& b = o.AddComponent<Bouncer>();
    b.vx = float(20 + i % 60) * (i % 2 ? -1.0f : 1.0f);
    b.vy = float(20 + (7 * i) % 60);
    return b;
}

}  // namespace garden::bench
