// A small headless game for the core scenarios: a fixture copy of the
// persistent piece (progress store, game manager with level records, sound
// manager with its sources) and fixture scenes for Home, Map, the transition,
// the level kinds, the mini-games and the splash, all with a root canvas and
// its menu manager.
//
//   CoreWorld world;           // persistent objects created, nothing loaded
//   world.Load("Map");
//   world.game().Click(CoreWorld::Stop(1));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "TempDir.h"

namespace garden {
class AudioSource;
class GameManager;
class Sprite;
}  // namespace garden

namespace garden::testing {

struct CoreWorldOptions {
    bool sqliteStore = false;
    std::filesystem::path dataDir;  // empty: a fresh temporary folder
    uint64_t seed = 1;
    bool createPersistent = true;    // run the bootstrap's piece creation at once
    // The game manager's fruit-slice goals, element k for map stop k + 5.
    std::vector<int> miniGameGoals{500, 600, 700};
    int stops = 8;  // map stops 1..8: CG1, GD1, GF, FS, CG2, CG3, GD2, CG4
};

class CoreWorld {
public:
    explicit CoreWorld(CoreWorldOptions options = {});

    Harness& game() { return *game_; }
    Engine& engine() { return game_->engine(); }
    KeyValueStore& store() { return game_->store(); }
    const std::filesystem::path& assetsDir() const { return assets_.path(); }

    // Loads a scene and steps one frame (its objects created, Start pending).
    void Load(const std::string& scene) { game_->Load(scene); }
    // Loads and steps one more frame, so the scene's first-frame hooks have run.
    void Enter(const std::string& scene) {
        game_->Load(scene);
        game_->Step();
    }

    GameManager& manager();
    AudioSource* Source(const std::string& name);  // a child of the sound manager

    const Sprite* lockedSprite() const { return locked_; }
    const Sprite* nextSprite() const { return next_; }
    const Sprite* playedSprite() const { return played_; }

    // Paths in the fixture scenes.
    static std::string Stop(int n);       // map stop n (from 1)
    static std::string MiniPopUp(int n);  // mini pop-up of map stop n
    static std::string MiniStart(int n);  // its StartMiniGame button
    static constexpr const char* kLevels = "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/Levels";

    // The fixture piece and scene texts, for tests that build their own worlds.
    static std::string PersistentPiece(const std::vector<int>& miniGameGoals);
    static std::string MapScene(int stops);
    static std::string LevelScene(const std::string& name);

private:
    TempDir assets_;
    std::unique_ptr<Harness> game_;
    const Sprite* locked_ = nullptr;
    const Sprite* next_ = nullptr;
    const Sprite* played_ = nullptr;
};

}  // namespace garden::testing
