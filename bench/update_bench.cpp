// Workload W1 "update": 10,000 scene objects, each with a component whose
// per-frame hook moves its own transform and bounces inside 800 × 600.
// Nothing is drawn. 60 warm-up frames, then 600 measured; one JSON line, then
// one for the floor (the same work over a flat array).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchClock.h"
#include "Bouncer.h"


namespace {

// The floor of the workload: the same objects as one flat array of plain
// records updated in one loop, the least any engine can do per frame.
struct FlatObject {
    float x, y, vx, vy;
};

void PrintFloor(int count, int warmUp, int measured) {
    using namespace garden::bench;
    std::vector<FlatObject> objects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        objects[size_t(i)] = {float((37 * i) % 800), float((91 * i) % 600), float(20 + i % 60) * (i % 2 ? -1.0f : 1.0f),
                              float(20 + (7 * i) % 60)};
    std::vector<double> updates;
    float dt = 1.0f / 60.0f;
    long long cpuStart = 0;
    auto previous = SteadyClock::now();
    for (int k = 0; k < warmUp + measured; ++k) {
        if (k == warmUp) cpuStart = MainThreadCpuNs();
        const auto top = SteadyClock::now();
        if (k > 0) dt = float(Ms(top - previous) / 1000.0);
        previous = top;
        for (FlatObject& o : objects) {
            const float x = o.x + o.vx * dt, y = o.y + o.vy * dt;
            if (x < 0 || x > 800) o.vx = -o.vx;
            if (y < 0 || y > 600) o.vy = -o.vy;
            o.x = x;
            o.y = y;
        }
        if (k >= warmUp) updates.push_back(Ms(SteadyClock::now() - top));
    }
    const double cpuMs = double(MainThreadCpuNs() - cpuStart) / 1e6 / measured;
    float sum = 0;  // keeps the loop's work observable
    for (const FlatObject& o : objects) sum += o.x + o.y;
    std::printf("{\"engine\":\"floor\",\"workload\":\"update\",\"objects\":%d,\"update_mean_ms\":%.4f,\"main_cpu_ms\":%.4f,\"check\":%.1f}\n",
                count, Mean(updates), cpuMs, double(sum));
}

}  // namespace

// An optional argument gives another object count (the workload is 10,000),
// to see how the cost per object holds as the scene grows.
int main(int argc, char** argv) {
    using namespace garden;
    using namespace garden::bench;
    constexpr int kWarmUp = 60, kMeasured = 600;
    const int kObjects = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    EngineSettings settings;
    settings.screenWidth = 800;
    settings.screenHeight = 600;
    settings.drawEachFrame = false;
    Engine engine(settings, EngineServices::Headless());
    for (int i = 0; i < kObjects; ++i) {
        AddBouncer(engine.scenes().active().CreateObject("Object"), i);
    }

    std::vector<SteadyClock::time_point> stamps;
    std::vector<double> updates;
    long long cpuStart = 0;
    float dt = 1.0f / 60.0f;  // the engine's frame time: the last frame's real length
    auto previous = SteadyClock::now();
    for (int k = 0; k < kWarmUp + kMeasured + 1; ++k) {
        const auto top = SteadyClock::now();
        if (k > 0) dt = float(Ms(top - previous) / 1000.0);
        previous = top;
        if (k >= kWarmUp) stamps.push_back(top);
        if (k == kWarmUp) cpuStart = MainThreadCpuNs();
        if (k == kWarmUp + kMeasured) break;
        const auto u0 = SteadyClock::now();
        engine.Frame(dt);
        if (k >= kWarmUp) updates.push_back(Ms(SteadyClock::now() - u0));
    }
    const long long cpuEnd = MainThreadCpuNs();
    std::vector<double> frames;
    for (size_t i = 0; i + 1 < stamps.size(); ++i) frames.push_back(Ms(stamps[i + 1] - stamps[i]));
    std::printf(
        "{\"engine\":\"garden\",\"workload\":\"update\",\"objects\":%d,\"frames\":%d,\"mean_ms\":%.4f,\"p95_ms\":%.4f,"
        "\"update_mean_ms\":%.4f,\"main_cpu_ms\":%.4f}\n",
        kObjects, int(frames.size()), Mean(frames), P95(frames), Mean(updates), double(cpuEnd - cpuStart) / 1e6 / kMeasured);
    PrintFloor(kObjects, kWarmUp, kMeasured);
    return 0;
}
