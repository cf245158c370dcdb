// What an engine is built with: its settings and the seams to the outside
// world. The engine keeps both by value (so nothing on its hot paths is a
// pointer away), hence the access header includes this one; the service types
// are only named here, and their headers come with platform/Engine.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace garden {

class AudioDevice;
class Clock;
class Host;
class KeyValueStore;
class PictureMaker;
class Renderer;

struct EngineSettings {
    std::filesystem::path assetsDir;   // holds manifest.json and scenes/
    std::filesystem::path dataDir;     // everything the game writes lives here
    uint64_t seed = 1;
    std::string culture = "en-US";
    int screenWidth = 1080, screenHeight = 1920;
    bool drawEachFrame = true;  // build (and present) a draw list every frame
    // Where the reachability probe asks; empty (tests, tools) asks nothing.
    std::string probeUrl;
    bool showFrameRate = false;  // frame-rate labels start shown (F3 toggles them)
    // A scene naming a picture or sound that is not there gets a placeholder
    // instead of failing to load (the game; tools and tests keep it off).
    bool degradeMissingContent = false;
};

// The seams to the outside world; each has a headless implementation.
struct EngineServices {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Host> host;
    // Drawing frames into pictures and encoding them (screen captures).
    std::unique_ptr<PictureMaker> pictures;
    // Fills every empty seam with its headless implementation (memory store,
    // system clock, headless mixer, null renderer, recording host, no
    // picture maker).
    static EngineServices Headless(std::filesystem::path dataDir = {});
};

}  // namespace garden
