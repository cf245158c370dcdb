// The test harness: a headless engine at a fixed frame time with seeded
// randomness, an injected clock and a temporary data folder, driven as a player
// would (through the same Driver as `garden --headless --drive`).
//
//   Harness game;
//   game.Load("Map");
//   game.Click("Canvas/MapMenu/.../Level1");
//   EXPECT_EQ(game.SceneName(), "TransitionScene");
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Engine.h"
#include "platform/automation/Driver.h"

namespace garden::testing {

struct HarnessOptions {
    std::filesystem::path assetsDir = GARDEN_ASSETS_DIR;
    uint64_t seed = 1;
    std::string clock = "2026-03-10T10:00:00";  // local date-time the run starts at
    bool sqliteStore = false;  // an SQLite file in the data folder instead of memory
    std::filesystem::path dataDir;  // empty: a fresh temporary folder
    int screenWidth = 1080, screenHeight = 1920;
    std::string culture = "en-US";  // the system's culture for dates and times
    bool degradeMissingContent = false;  // as the game runs: placeholders for unknown pictures and sounds
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    Driver& driver() { return *driver_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // A scene made in the test: JSON text under a name (found before files).
    void AddScene(const std::string& name, const std::string& json);
    // Loads a scene and steps one frame so that it is active. Fails the test
    // when the scene cannot be loaded.
    void Load(const std::string& name);
    std::string SceneName() { return engine_->scenes().activeSceneName(); }

    void Step(int frames = 1) { driver_->Step(frames); }
    void Seconds(double s) { driver_->StepSeconds(s); }
    // Clicks the object at `path` (root object first); fails the test when it is not drawn.
    void Click(const std::string& path);
    void Drag(const std::string& from, const std::string& to, int frames = 10);
    void Drag(Vec2 from, Vec2 to, int frames = 10) { driver_->Drag(from, to, frames); }
    void Back() { driver_->Back(); }

    GameObject* Find(const std::string& path) { return driver_->Object(path); }
    template <class T> T* Get(const std::string& path) {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Log lines written since the last call.
    std::vector<std::string> TakeLog() { return engine_->log().TakeLines(); }
    // Names of the audio sources played since the last call.
    std::vector<std::string> TakeSounds();
    KeyValueStore& store() { return engine_->store(); }

private:
    HarnessOptions options_;
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
};

// True when `lines` holds `line` exactly.
bool Contains(const std::vector<std::string>& lines, const std::string& line);
int Count(const std::vector<std::string>& lines, const std::string& line);

}  // namespace garden::testing
