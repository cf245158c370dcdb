/*
 * Puts an engine together from the options and drives it through a Driver bound to that same
 * engine. Construction settles the data folder first, since the settings and services both need
 * it, then swaps in the chosen services before the engine takes them over. The scene and input
 * helpers turn failures into test failures.
 */
#include "Harness.h"

#include <algorithm>

namespace garden::testing {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        temp_ = std::make_unique<TempDir>();
        dataDir_ = temp_->path();
    } else {
        dataDir_ = options_.dataDir;
    }
    EngineSettings settings;
    settings.assetsDir = options_.assetsDir;
    settings.dataDir = dataDir_;
    settings.seed = options_.seed;
    settings.screenWidth = options_.screenWidth;
    settings.screenHeight = options_.screenHeight;
    settings.culture = options_.culture;
    settings.degradeMissingContent = options_.degradeMissingContent;
    EngineServices services = EngineServices::Headless(dataDir_);
    // Replaces the store that Headless supplied, which has to happen before `services` is moved
    // into the engine.
    if (options_.sqliteStore) services.store = std::make_unique<SqliteStore>(dataDir_ / "progress.sqlite");
    auto start = DateTime::ParseIso(options_.clock);
    if (!start) throw std::runtime_error("bad harness clock " + options_.clock);
    services.clock = std::make_unique<ManualClock>(*start);
    engine_ = std::make_unique<Engine>(settings, std::move(services));
    driver_ = std::make_unique<Driver>(*engine_);
}

Harness::~Harness() {
    // The driver was built on `*engine_`, so it goes first; `temp_` is destroyed only after this
    // body, outliving both.
    driver_.reset();
    engine_.reset();
}

void Harness::AddScene(const std::string& name, const std::string& json) { engine_->scenes().AddSceneSource(name, json); }

void Harness::Load(const std::string& name) {
    auto error = engine_->scenes().LoadScene(name);
    // A failed ASSERT returns from this helper only, so the calling test carries on after it.
    ASSERT_FALSE(error.has_value()) << *error;
    Step();
    // Also fails when the scene switches to another one during its first frame.
    ASSERT_EQ(SceneName(), name);
}

void Harness::Click(const std::string& path) {
    ASSERT_TRUE(driver_->Click(path)) << "nothing drawn at " << path;
}

void Harness::Drag(const std::string& from, const std::string& to, int frames) {
    ASSERT_TRUE(driver_->Drag(from, to, frames)) << "cannot drag " << from << " to " << to;
}

std::vector<std::string> Harness::TakeSounds() {
    std::vector<std::string> names;
    for (auto& p : engine_->TakeSoundPlays()) names.push_back(p.source);
    return names;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    // Compares whole strings: "saved" does not match "saved 1".
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

}  // namespace garden::testing
