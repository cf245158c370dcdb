// The Gardening Flowers scene: how long it takes to load (the scene switch and
// the level loader), and the CPU time of a frame while all six lots are busy
// with a tool, each started again the moment its lot is free. Headless, with
// the null renderer building the draw list every frame at 1080 × 1920. Loads:
// 20 measured after 2 warm-up loads; frames: 60 warm-up, 600 measured. One JSON line.
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "GameBench.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/SceneQueries.h"
#include "levels/shared/ToolDrag.h"
#include "levels/gardening/ChangeLotImage.h"
#include "levels/gardening/LotDrop.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/EventSystem.h"

namespace {

using namespace garden;
using namespace garden::bench;

constexpr int kWarmUpLoads = 2, kLoads = 20, kWarmUp = 60, kMeasured = 600;
constexpr float kDt = 1.0f / 60.0f;
const std::string kBody = "GardeningFlowers/AnimationHolder/Body/";

// An object by its path under the root canvas.
GameObject* Find(Engine& engine, const std::string& path) { return UnderRootCanvas(engine, path); }

// Hands each free lot the tool it waits for, as a drop would.
void KeepLotsBusy(Engine& engine) {
    for (int i = 1; i <= 6; ++i) {
        GameObject* lot = Find(engine, kBody + "Lots/Lot" + std::to_string(i));
        auto* state = lot ? lot->GetComponent<ChangeLotImage>() : nullptr;
        auto* drop = lot ? lot->GetComponent<LotDrop>() : nullptr;
        if (!state || !drop || drop->busy()) continue;
        std::string tool = std::string(EnumName(state->expectedToolType));
        if (state->expectedToolType == ToolType::Seeds) tool = "SeedsFlowers/Tulip";
        GameObject* held = Find(engine, kBody + "Tools/" + tool);
        if (!held) continue;
        ToolDrag::toolBeingDragged = held->ref();
        drop->OnDrop(PointerEventData{});
        ToolDrag::toolBeingDragged.reset();
    }
}

}  // namespace

int main() {
    Engine engine(GameSettings(), EngineServices::Headless());
    if (!StartGame(engine, "gardening_bench")) return 1;
    GameManager& gm = *GameManager::instance;
    gm.levelType = LevelType::GardeningFlowers;
    gm.levelNumber = 4;
    gm.mapLevelNumber = 14;
    gm.RegisterOnSceneLoaded();

    std::vector<double> loads;
    for (int k = 0; k < kWarmUpLoads + kLoads; ++k) {
        const auto t0 = SteadyClock::now();
        if (auto error = engine.scenes().LoadScene("GardeningFlowers")) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        engine.Frame(kDt);  // the switch, the loader, the first drawn frame
        if (k >= kWarmUpLoads) loads.push_back(Ms(SteadyClock::now() - t0));
    }

    // Level 4 works five lots; the sixth is shown too, so that all six are busy.
    Find(engine, kBody + "Lots/Lot6")->SetActive(true);
    Find(engine, kBody + "Tools/SeedsFlowers")->SetActive(true);
    gm.timer = 100000;  // the countdown never runs out during the run
    std::vector<double> cpu;
    int busyFrames = 0;
    for (int k = 0; k < kWarmUp + kMeasured; ++k) {
        const double c0 = ThisThreadCpuMs();
        KeepLotsBusy(engine);
        engine.Frame(kDt);
        if (k < kWarmUp) continue;
        cpu.push_back(ThisThreadCpuMs() - c0);
        int busy = 0;
        for (int i = 1; i <= 6; ++i) busy += Find(engine, kBody + "Lots/Lot" + std::to_string(i))->GetComponent<LotDrop>()->busy();
        busyFrames += busy == 6;
    }
    std::printf(
        "{\"engine\":\"garden\",\"workload\":\"gardening\",\"loads\":%d,\"load_mean_ms\":%.3f,\"load_p95_ms\":%.3f,"
        "\"frames\":%d,\"cpu_mean_ms\":%.4f,\"cpu_p95_ms\":%.4f,\"frames_all_lots_busy\":%d}\n",
        int(loads.size()), Mean(loads), P95(loads), int(cpu.size()), Mean(cpu), P95(cpu), busyFrames);
    return 0;
}
