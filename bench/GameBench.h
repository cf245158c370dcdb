// The game's own start for the benches that play its scenes: the shipped
// assets, headless services, and the persistent objects every scene expects.
#pragma once

#include <cstdio>

#include "core/GameBootstrap.h"
#include "platform/Engine.h"

namespace garden::bench {

inline EngineSettings GameSettings() {
    EngineSettings settings;
    settings.assetsDir = GARDEN_ASSETS_DIR;
    return settings;
}

// Makes the game's persistent objects; when they cannot be made, says why
// (naming the bench) and returns false.
inline bool StartGame(Engine& engine, const char* bench) {
    if (auto error = CreatePersistentObjects(engine)) {
        std::fprintf(stderr, "%s: %s\n", bench, error->c_str());
        return false;
    }
    return true;
}

}  // namespace garden::bench
