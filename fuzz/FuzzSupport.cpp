/*
 * Builds the shared headless engine once, with a fixed seed and a manual clock so that runs
 * repeat, and silences its log after the persistent objects are made.
 */
#include "FuzzSupport.h"

#include <memory>

#include "core/GameBootstrap.h"

namespace garden::fuzz {

Engine& SharedEngine() {
    static std::unique_ptr<Engine> engine = [] {
        EngineSettings settings;
        settings.assetsDir = GARDEN_ASSETS_DIR;
        settings.seed = 1;
        EngineServices services = EngineServices::Headless();
        services.clock = std::make_unique<ManualClock>(*DateTime::ParseIso("2026-03-10T10:00:00"));
        auto e = std::make_unique<Engine>(settings, std::move(services));
        CreatePersistentObjects(*e);
        e->log().SetEnabled(false);
        return e;
    }();
    return *engine;
}

}  // namespace garden::fuzz
