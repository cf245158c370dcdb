// The fruit slice scene under load, and what one cut costs.
//
// Scene: the shipped "MiniGameFruitSlice" past its tutorial, with the thrower
// stopped and 50 fruits sliced into 100 pieces that float in view (no gravity,
// so all 100 stay in the air); 60 warm-up frames, then 600 frames of 1/60 s
// with the draw list built each frame (headless renderer). Per frame: this
// thread's CPU time (CLOCK_THREAD_CPUTIME_ID), mean and nearest-rank p95.
//
// Cut: ShatterHit on a floating apple with a box collider (two pieces, the
// splash and the score included), 2,000 cuts, each on a fresh apple; the
// pieces are cleared every 100 cuts outside the timing.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "GameBench.h"
#include "core/GameBootstrap.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/FruitSpawner.h"
#include "minigames/ShatterHit.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace garden;
using namespace garden::bench;

struct Game {
    Engine engine;
    FruitSpawner* spawner = nullptr;
    FruitSliceManager* manager = nullptr;

    Game() : engine(GameSettings(), EngineServices::Headless()) {
        engine.log().SetEnabled(false);
        if (!StartGame(engine, "fruitslice_bench")) std::exit(1);
        engine.scenes().LoadScene("MiniGameFruitSlice");
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        spawner = engine.scenes().Find("FruitSpawner")->GetComponent<FruitSpawner>();
        manager = engine.scenes().Find("FruitSliceController")->GetComponent<FruitSliceManager>();
        spawner->SetEnabled(false);
        manager->UnPause();
        manager->EnableManager();
    }
    GameObject& FloatingApple(Vec3 at) {
        GameObject& o = engine.scenes().Instantiate(*spawner->fruit[0], at);
        o.GetComponent<Rigidbody2D>()->gravityScale = 0;
        return o;
    }
};

void SceneWithPieces() {
    Game g;
    for (int i = 0; i < 50; ++i) {
        GameObject& apple = g.FloatingApple({-5.0f + 2.0f * float(i % 6), 1.0f + 1.8f * float(i / 6), 0});
        ShatterHit(apple, 60, i % 4);
    }
    int pieces = 0;
    for (Rigidbody2D* b : g.engine.physics().bodies()) pieces += b->gameObject().name().find(" piece ") != std::string::npos;
    std::vector<double> cpu;
    for (int k = 0; k < 660; ++k) {
        const double c0 = ThisThreadCpuMs();
        g.engine.Frame(1.0f / 60);
        if (k >= 60) cpu.push_back(ThisThreadCpuMs() - c0);
    }
    std::printf("{\"engine\":\"garden\",\"workload\":\"fruitslice_scene\",\"pieces\":%d,\"frames\":%d,"
                "\"cpu_mean_ms\":%.4f,\"cpu_p95_ms\":%.4f}\n",
                pieces, int(cpu.size()), Mean(cpu), P95(cpu));
}

void CostPerCut() {
    Game g;
    std::vector<double> cuts;
    for (int i = 0; i < 2000; ++i) {
        GameObject& apple = g.FloatingApple({0, 5, 0});
        const auto t0 = SteadyClock::now();
        ShatterHit(apple, 60, i % 4);
        cuts.push_back(Ms(SteadyClock::now() - t0));
        if (i % 100 == 99) {
            for (Rigidbody2D* b : std::vector<Rigidbody2D*>(g.engine.physics().bodies())) g.engine.scenes().Destroy(b->gameObject());
            g.engine.Frame(0);  // frees what was destroyed
        }
    }
    std::printf("{\"engine\":\"garden\",\"workload\":\"fruitslice_cut\",\"cuts\":%d,\"mean_ms\":%.4f,\"p95_ms\":%.4f}\n",
                int(cuts.size()), Mean(cuts), P95(cuts));
}

}  // namespace

int main() {
    SceneWithPieces();
    CostPerCut();
    return 0;
}
