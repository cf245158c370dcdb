// Every shipped scene, as the game starts it (BootstrapGame, then the scene
// switch): its load time (the switch's frame: file read, objects built and
// started, the level loader; 2 warm-up and 20 measured loads, mean and
// nearest-rank p95), and one frame drawn into pixels at 1080 × 1920 by the
// desktop's software renderer (SDL; 2 warm-up and 20 measured draws of the
// scene after a second of play). Then the store flush: Save() of the SQLite
// store holding a whole game's keys, after one key changed (a stop finished)
// and after every key changed; 50 each. One JSON line per scene, one per flush.
// CPU per frame while played comes from the bot (bench/scene_table.sh).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "core/GameBootstrap.h"
#include "platform/Engine.h"
#include "platform/Store.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlRenderer.h"

using namespace garden;
using namespace garden::bench;

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUp = 2, kMeasured = 20, kFlushes = 50;
constexpr float kDt = 1.0f / 60.0f;

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(GARDEN_ASSETS_DIR) / "scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem());
    std::sort(names.begin(), names.end());
    return names;
}

// One scene in an engine of its own, so that no scene's leftovers weigh on the next.
bool MeasureScene(const std::string& scene, const fs::path& data) {
    EngineSettings settings;
    settings.assetsDir = GARDEN_ASSETS_DIR;
    settings.dataDir = data;
    settings.screenWidth = 1080;
    settings.screenHeight = 1920;
    EngineServices services = EngineServices::Headless(data);
    services.clock = std::make_unique<ManualClock>(*DateTime::ParseIso("2026-03-10T10:00:00"));
    services.pictures = std::make_unique<SdlPictures>();
    Engine engine(settings, std::move(services));
    engine.log().SetEnabled(false);
    if (auto error = BootstrapGame(engine, scene)) {
        std::fprintf(stderr, "%s: %s\n", scene.c_str(), error->c_str());
        return false;
    }
    engine.Frame(0);

    std::vector<double> loads;
    for (int k = 0; k < kWarmUp + kMeasured; ++k) {
        const auto t0 = SteadyClock::now();
        if (auto error = engine.scenes().LoadScene(scene)) {
            std::fprintf(stderr, "%s: %s\n", scene.c_str(), error->c_str());
            return false;
        }
        engine.Frame(kDt);  // the switch happens at the end of this frame
        if (k >= kWarmUp) loads.push_back(Ms(SteadyClock::now() - t0));
    }
    for (int i = 0; i < 60; ++i) engine.Frame(kDt);

    SdlPictures pictures;
    std::vector<double> draws;
    for (int k = 0; k < kWarmUp + kMeasured; ++k) {
        const auto t0 = SteadyClock::now();
        std::string error;
        const auto picture = pictures.Draw(engine.BuildDrawList(), error);
        if (!picture) {
            std::fprintf(stderr, "%s: drawing failed: %s\n", scene.c_str(), error.c_str());
            return false;
        }
        if (k >= kWarmUp) draws.push_back(Ms(SteadyClock::now() - t0));
    }
    // Draw calls of one frame as the desktop renderer sends it to SDL, with
    // quads cut to the clip and whole (the calls are the same; the cut drops
    // quads and vertices outside).
    int drawCalls = 0;
    if (auto renderer = SdlRenderer::Offscreen(1080, 1920)) {
        renderer->Present(engine.BuildDrawList());
        drawCalls = renderer->drawCalls();
    }
    const auto errors = engine.log().TakeLines();
    int errorLines = 0;
    for (const auto& line : errors) {
        if (line.find("Error") == std::string::npos) continue;
        ++errorLines;
        std::fprintf(stderr, "%s: %s\n", scene.c_str(), line.c_str());
    }
    std::printf("{\"engine\":\"garden\",\"workload\":\"scene\",\"scene\":\"%s\",\"loads\":%d,\"load_mean_ms\":%.3f,"
                "\"load_p95_ms\":%.3f,\"draws\":%d,\"draw_1080x1920_mean_ms\":%.3f,\"draw_1080x1920_p95_ms\":%.3f,"
                "\"draw_calls\":%d,\"error_lines\":%d}\n",
                scene.c_str(), int(loads.size()), Mean(loads), P95(loads), int(draws.size()), Mean(draws), P95(draws),
                drawCalls, errorLines);
    return true;
}

// The keys a finished game holds, at their sizes (lists of sixteen stops, counters, choices).
void FillLikeAWholeGame(KeyValueStore& store, int round) {
    std::string stops;
    for (int i = 1; i <= 16; ++i) stops += std::to_string(i) + ",";
    store.SetString("Unlocked", stops);
    store.SetString("Finished", stops);
    store.SetInt("LastFinished", 16 + round);
    store.SetInt("Next", 16);
    store.SetString("MGT", round % 2 ? "Memory" : "FruitSlice");
    for (int i = 1; i <= 16; ++i) store.SetInt("Stars" + std::to_string(i), (i + round) % 4);
    for (int i = 1; i <= 4; ++i) store.SetString("Decoration" + std::to_string(i), "1,0,2,1,0,3," + std::to_string(round));
    for (int i = 0; i < 8; ++i) store.SetInt("Setting" + std::to_string(i), round + i);
}

void MeasureFlush(const fs::path& data) {
    fs::remove_all(data / "flush.sqlite");
    SqliteStore store(data / "flush.sqlite");
    FillLikeAWholeGame(store, 0);
    store.Save();
    std::vector<double> one, all;
    for (int k = 0; k < kFlushes; ++k) {
        store.SetInt("LastFinished", 100 + k);
        auto t0 = SteadyClock::now();
        store.Save();
        one.push_back(Ms(SteadyClock::now() - t0));
        FillLikeAWholeGame(store, k + 1);
        t0 = SteadyClock::now();
        store.Save();
        all.push_back(Ms(SteadyClock::now() - t0));
    }
    std::printf("{\"engine\":\"garden\",\"workload\":\"store_flush\",\"changed\":\"one key\",\"flushes\":%d,"
                "\"mean_ms\":%.3f,\"p95_ms\":%.3f}\n",
                kFlushes, Mean(one), P95(one));
    std::printf("{\"engine\":\"garden\",\"workload\":\"store_flush\",\"changed\":\"every key\",\"flushes\":%d,"
                "\"mean_ms\":%.3f,\"p95_ms\":%.3f}\n",
                kFlushes, Mean(all), P95(all));
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path data = fs::temp_directory_path() / ("garden-scene-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    int failed = 0;
    for (const auto& scene : ShippedScenes()) {
        if (argc > 1 && scene != argv[1]) continue;
        failed += !MeasureScene(scene, data);
    }
    if (argc <= 1) MeasureFlush(data);
    fs::remove_all(data);
    return failed ? 1 : 0;
}
