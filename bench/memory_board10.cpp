// The memory game's costs: loading the "MemoryGame" scene, and the CPU each
// frame takes on board 10 (36 cards) while a player turns cards. Headless, the
// draw list built every frame at 1080 × 1920. One JSON line; nothing asserted.
//
//   load: 20 loads of the scene with the persistent objects present, each
//         timed from LoadScene to the end of the frame that switches scenes;
//         the first one also reported apart (every load reads and parses
//         the scene file again).
//   board 10: the run opened at board 10; 60 warm-up frames, then 600 measured
//         at 1/60 s, a press every 15 frames on the next card (so flips, pair
//         checks and turn-backs run); the main thread's CPU time of each
//         frame (CLOCK_THREAD_CPUTIME_ID: per-frame deltas need a finer clock
//         than the scheduler's statistics), mean and nearest-rank p95.
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchClock.h"
#include "GameBench.h"
#include "core/GameBootstrap.h"
#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"

int main() {
    using namespace garden;
    using namespace garden::bench;
    constexpr int kLoads = 20, kWarmUp = 60, kMeasured = 600, kPressEvery = 15;
    constexpr float kFrame = 1.0f / 60.0f;

    Engine engine(GameSettings(), EngineServices::Headless());
    if (!StartGame(engine, "memory_board10")) return 1;
    engine.store().SetInt("MGTut", 1);  // a later opening: the prompt, not the tutorial

    std::vector<double> loads;
    for (int i = 0; i < kLoads; ++i) {
        MemoryGameManager::currentLevel = 10;
        MemoryGameManager::startingTime = 1000;
        const auto t0 = SteadyClock::now();
        if (auto error = engine.scenes().LoadScene("MemoryGame")) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        engine.Frame(kFrame);
        loads.push_back(Ms(SteadyClock::now() - t0));
        if (i + 1 < kLoads) engine.Frame(kFrame);
    }

    // The last load stays: deal board 10 and start the countdown.
    for (int i = 0; i < 70; ++i) engine.Frame(kFrame);
    MemoryGameManager& manager = *MemoryGameManager::memoryGameManager.get();
    if (manager.randomizedIndices.size() != 36) {
        std::fprintf(stderr, "board 10 was not dealt\n");
        return 1;
    }
    Camera& camera = *engine.mainCamera();
    size_t next = 0;
    auto press = [&](bool down) {
        CardScript& card = *manager.cards[next % 36].get();
        const Vec3 s = camera.WorldToScreenPoint(card.gameObject().position());
        engine.input().Push({down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, {s.x, s.y}});
        if (!down) ++next;
    };

    std::vector<double> cpu;
    for (int k = 0; k < kWarmUp + kMeasured; ++k) {
        if (k % kPressEvery == 0) press(true);
        if (k % kPressEvery == 1) press(false);
        const double c0 = ThisThreadCpuMs();
        engine.Frame(kFrame);
        if (k >= kWarmUp) cpu.push_back(ThisThreadCpuMs() - c0);
    }
    std::printf(
        "{\"engine\":\"garden\",\"workload\":\"memory_board10\",\"scene_load_first_ms\":%.3f,\"scene_load_mean_ms\":%.3f,\"scene_load_p95_ms\":%.3f,"
        "\"frames\":%d,\"cpu_mean_ms\":%.4f,\"cpu_p95_ms\":%.4f,\"pairs_found\":%d}\n",
        loads.front(), Mean(loads), P95(loads), int(cpu.size()), Mean(cpu), P95(cpu), MemoryGameManager::pairs);
    return 0;
}
