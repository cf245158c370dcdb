// The pieces a test game is built from, in one place: the boot scene that
// holds the persistent objects (progress store, game manager with the test's
// level records, sound manager with its sources), a level started as the map
// starts it (through GameManager::ChooseLevel and the transition scene), the
// shipped map's stops, and the small scene-text helpers the fixtures share.
//
//   game.AddScene("Boot", BootScene({.managerFields = R"("flowerShopLevels": [{"time": 60}])"}));
//   game.Load("Boot");
//   StartLevel(game, LevelType::FlowerShop, 1);  // at its shipped stop 3
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Harness.h"
#include "core/LevelChoice.h"
#include "platform/Math.h"

namespace garden::testing {

// ---------------------------------------------------------------- scene text

// A rectangle filling its parent.
inline constexpr const char* kFullRect = R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})";
std::string Quoted(const std::string& s);
// A rectangle at a position from the parent's centre, in canvas units.
std::string Rect(float x, float y, float w = 100, float h = 100);
std::string Rect(Vec2 at, Vec2 size);

// ---------------------------------------------------------------- the boot scene

// One audio source of the sound manager: the manager's field, the child object
// playing it and its clip ("" for none).
struct SoundSource {
    std::string field;
    std::string object;
    std::string clip;
    bool loop = false;
};
// Sources named after the manager's fields, all playing `clip`.
std::vector<SoundSource> SoundSources(std::initializer_list<const char*> fields, const std::string& clip);

struct BootRecords {
    // The game manager's members as scene data: its level records and
    // whatever else the test sets ("\"flowerShopLevels\": [{\"time\": 60}]").
    std::string managerFields;
    std::vector<SoundSource> sounds;
};

// The three persistent objects, GlobalVariables, GameManager and SoundManager,
// as the members of a JSON array.
std::string PersistentObjects(const BootRecords& records);
// A scene holding only them, the first scene a test game loads.
std::string BootScene(const BootRecords& records);
// The persistent piece (pieces/Persistent.json) holding them under "Persistent".
std::string PersistentPiece(const BootRecords& records);

// ---------------------------------------------------------------- the level start

// The stops of the shipped map, in order: the level each one starts.
const std::vector<LevelChoice>& ShippedMapStops();
// The shipped map stop of a level; 0 for a level the shipped map does not have.
int ShippedStop(LevelType type, int levelNumber);

// Starts `choice` as a click on its map stop does (GameManager::ChooseLevel),
// lets the transition run until the level's scene has loaded (its loader run
// by the scene-loaded handler), then steps one more frame, the level's first.
// The boot scene must be loaded.
void StartLevel(Harness& game, const LevelChoice& choice);
// The same for level `levelNumber` of `type` at its shipped stop.
void StartLevel(Harness& game, LevelType type, int levelNumber);

}  // namespace garden::testing
