// One save of the progress store with one changed key, on the main thread, as
// the game makes it after every finished step: 60 warm-up and 600 measured
// saves of an SQLite store file holding a player's worth of keys; one JSON line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "platform/Store.h"

int main() {
    using namespace garden;
    using namespace garden::bench;
    constexpr int kKeys = 60, kWarmUp = 60, kMeasured = 600;
    const auto dir = std::filesystem::temp_directory_path() / ("garden-store-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<double> saves;
    {
        SqliteStore store(dir / "progress.sqlite", [](std::string_view line) {
            std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
        });
        for (int k = 0; k < kKeys; ++k) store.SetString("Key" + std::to_string(k), "1,2,3,4,5,6,7,8");
        store.Save();
        for (int i = 0; i < kWarmUp + kMeasured; ++i) {
            store.SetInt("Next", i);
            const auto t0 = SteadyClock::now();
            store.Save();
            if (i >= kWarmUp) saves.push_back(Ms(SteadyClock::now() - t0));
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("{\"engine\":\"garden\",\"workload\":\"store_flush\",\"saves\":%d,\"mean_ms\":%.4f,\"p95_ms\":%.4f}\n",
                int(saves.size()), Mean(saves), P95(saves));
    return 0;
}
