// The Flower Shop scene: how long it takes to load (the first time, when the
// file is read, and on average), and the main thread's CPU per frame while a
// child builds a bouquet (a level 4 order of six parts, one shelf tap every 10
// frames, served and the next customer called when it matches; the shop never
// runs out of customers). Headless, draw list built every frame; 60 warm-up
// and 600 measured frames; mean and nearest-rank p95. One JSON line.
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "GameBench.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "levels/flowershop/FlowerShopCanvasOnClick.h"
#include "levels/flowershop/FlowerShopRibbonOnClick.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/automation/Driver.h"
#include "platform/ui/Image.h"

namespace {

using namespace garden;
using namespace garden::bench;

const std::string kBody = "Canvas/FlowerShop/AnimationHolder/Body/";

// The shelf item that offers the ordered picture: baskets, flowers and cards
// offer what they show, wrapping and ribbons the picture set on them.
std::string ItemFor(Driver& d, const Sprite* picture) {
    GameObject* shelves = d.Object(kBody + "Shelves");
    if (!shelves || !picture) return "";
    for (const auto& item : shelves->children()) {
        const Sprite* offered = item->GetComponent<Image>()->sprite;
        if (auto* canvas = item->GetComponent<FlowerShopCanvasOnClick>()) offered = canvas->canvas;
        if (auto* ribbon = item->GetComponent<FlowerShopRibbonOnClick>()) offered = ribbon->ribbonSprite;
        if (offered == picture) return kBody + "Shelves/" + item->name();
    }
    return "";
}

// The next tap of a child building the order on show: its parts in order, then
// the check button, then the bell.
std::string NextTap(Driver& d, size_t& step) {
    GameObject* check = d.Object(kBody + "CheckButton");
    if (check && check->activeSelf()) {
        step = 0;
        return kBody + "CheckButton";
    }
    GameObject* icon = d.Object(kBody + "Order/Icon");
    if (icon && icon->activeSelf()) return kBody + "Order/Icon";
    for (const char* type : {"Type1", "Type2"}) {
        GameObject* order = d.Object(kBody + "Order/" + type);
        if (!order || !order->activeSelf()) continue;
        std::vector<GameObject*> shown;
        for (const auto& c : order->children())
            if (c->activeSelf()) shown.push_back(c.get());
        if (shown.empty()) return "";
        GameObject* part = shown[step++ % shown.size()];
        return ItemFor(d, part->GetComponent<Image>()->sprite);
    }
    return "";
}

}  // namespace

int main() {
    constexpr int kLoads = 20, kWarmUp = 60, kMeasured = 600, kTapEvery = 10;
    Engine engine(GameSettings(), EngineServices::Headless());
    Driver driver(engine);
    if (!StartGame(engine, "flowershop_bench")) return 1;
    engine.store().SetString("FSTut", "true");
    GameManager* gm = GameManager::instance.get();

    // Load: the scene file read and built, its objects started, the level loader run.
    std::vector<double> loads, loadCpu;
    for (int i = 0; i < kLoads; ++i) {
        gm->levelType = LevelType::FlowerShop;
        gm->levelNumber = 4;
        gm->mapLevelNumber = 15;
        gm->RegisterOnSceneLoaded();
        const auto t0 = SteadyClock::now();
        const double c0 = ThisThreadCpuMs();
        if (auto error = engine.scenes().LoadScene("FlowerShop")) {
            std::fprintf(stderr, "flowershop_bench: %s\n", error->c_str());
            return 1;
        }
        driver.Step(1);
        loads.push_back(Ms(SteadyClock::now() - t0));
        loadCpu.push_back(ThisThreadCpuMs() - c0);
    }

    // More customers than a level has, so that every measured frame falls
    // while a bouquet is being built, served or called for.
    gm->numberOfFlowerShopOrders = 1000;
    std::vector<double> cpu;
    size_t step = 0;
    int served = 0;
    for (int k = 0; k < kWarmUp + kMeasured; ++k) {
        if (k % kTapEvery == 0) {
            const std::string tap = NextTap(driver, step);
            if (tap == kBody + "CheckButton") ++served;
            if (auto at = driver.CenterOf(tap)) {
                driver.PointerDown(*at);
                driver.PointerUp(*at);
            }
        }
        const double c0 = ThisThreadCpuMs();
        engine.Frame(1.0f / 60.0f);
        if (k >= kWarmUp) cpu.push_back(ThisThreadCpuMs() - c0);
    }
    std::printf(
        "{\"engine\":\"garden\",\"workload\":\"flowershop\",\"loads\":%d,\"load_first_ms\":%.3f,\"load_mean_ms\":%.3f,"
        "\"load_p95_ms\":%.3f,"
        "\"load_cpu_mean_ms\":%.3f,\"frames\":%d,\"cpu_mean_ms\":%.4f,\"cpu_p95_ms\":%.4f,\"bouquets_served\":%d}\n",
        kLoads, loads.front(), Mean(loads), P95(loads), Mean(loadCpu), int(cpu.size()), Mean(cpu), P95(cpu), served);
    return 0;
}
