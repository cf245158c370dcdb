/*
 * Builds the boot scene of a test game as JSON text by joining strings, and starts levels in it
 * through the game manager. PersistentObjects writes the object list that BootScene and
 * PersistentPiece wrap, each in its own envelope. The shipped map is read once into a list of
 * stops, and ShippedStop searches it so that a level given by type and number also carries its map
 * number.
 */
#include "GameScenes.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/GameManager.h"

namespace garden::testing {

// ---------------------------------------------------------------- scene text

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Gives a bare member without outer braces, to be pasted into an object: Rect(0, 5, 100, 100)
// gives "rect": {"position": [0, 5], "size": [100, 100]}.
std::string Rect(float x, float y, float w, float h) {
    std::ostringstream s;
    s << R"("rect": {"position": [)" << x << ", " << y << R"(], "size": [)" << w << ", " << h << "]}";
    return s.str();
}

std::string Rect(Vec2 at, Vec2 size) { return Rect(at.x, at.y, size.x, size.y); }

// ---------------------------------------------------------------- the boot scene

std::vector<SoundSource> SoundSources(std::initializer_list<const char*> fields, const std::string& clip) {
    std::vector<SoundSource> sources;
    for (const char* f : fields) sources.push_back({f, f, clip});
    return sources;
}

std::string PersistentObjects(const BootRecords& records) {
    std::string fields, children;
    for (const SoundSource& s : records.sounds) {
        // The reference is a path relative to the sound manager, so the same name must appear
        // among the children written below.
        fields += ", " + Quoted(s.field) + ": " + Quoted("./" + s.object);
        children += std::string(children.empty() ? "" : ", ") + "{\"name\": " + Quoted(s.object) +
                    R"(, "components": [{"kind": "AudioSource")" + (s.clip.empty() ? "" : ", \"clip\": " + Quoted(s.clip)) +
                    (s.loop ? ", \"loop\": true" : "") + "}]}";
    }
    // The fields are pasted as raw JSON without a leading comma; it is added here only when there
    // is text, since a stray one would break the scene.
    const std::string manager = records.managerFields.empty() ? "" : ", " + records.managerFields;
    return R"(
      {"name": "GlobalVariables", "components": [{"kind": "GlobalVariables"}]},
      {"name": "GameManager", "components": [{"kind": "GameManager")" + manager + R"(}]},
      {"name": "SoundManager", "components": [{"kind": "SoundManager")" + fields + R"(}], "children": [)" + children + "]}";
}

std::string BootScene(const BootRecords& records) {
    return R"({"scene": "Boot", "objects": [)" + PersistentObjects(records) + "]}";
}

std::string PersistentPiece(const BootRecords& records) {
    return R"({"object": {"name": "Persistent", "children": [)" + PersistentObjects(records) + "]}}";
}

// ---------------------------------------------------------------- the level start

namespace {

// Every LevelOnMapScript in a scene file's objects, in the order of the file.
void CollectStops(const nlohmann::json& node, std::vector<LevelChoice>& stops) {
    if (node.is_array()) {
        for (const auto& item : node) CollectStops(item, stops);
        return;
    }
    if (!node.is_object()) return;
    if (node.value("kind", "") == "LevelOnMapScript") {
        LevelChoice c;
        const std::string type = node.value("levelType", "CleaningGarden");
        // A name that matches none of these four leaves levelType at its LevelChoice default, so a
        // new level type has to be listed here too.
        for (LevelType t : {LevelType::CleaningGarden, LevelType::GardenDecoration, LevelType::GardeningFlowers,
                            LevelType::FlowerShop})
            if (EnumName(t) == type) c.levelType = t;
        c.levelNumber = node.value("levelToLoad", 1);
        c.mapLevelNumber = node.value("mapLevelNumber", 1);
        stops.push_back(c);
        return;
    }
    // nlohmann::json keeps object members sorted by key, so "children" is walked before
    // "components"; file order holds within arrays.
    for (const auto& [key, value] : node.items())
        if (value.is_structured()) CollectStops(value, stops);
}

}  // namespace

const std::vector<LevelChoice>& ShippedMapStops() {
    static const std::vector<LevelChoice> stops = [] {
        std::vector<LevelChoice> found;
        std::ifstream file(std::filesystem::path(GARDEN_ASSETS_DIR) / "scenes" / "Map.json");
        // With exceptions off, a missing or malformed file gives a discarded value, neither array
        // nor object, so the list stays empty and ShippedStop answers 0.
        const auto map = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        CollectStops(map, found);
        return found;
    }();
    return stops;
}

int ShippedStop(LevelType type, int levelNumber) {
    for (const LevelChoice& c : ShippedMapStops())
        if (c.levelType == type && c.levelNumber == levelNumber) return c.mapLevelNumber;
    return 0;
}

// A failed ASSERT leaves only this function, so the calling test runs on unless it checks for the
// failure itself.
void StartLevel(Harness& game, const LevelChoice& choice) {
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr) << "no game manager: load the boot scene first";
    const std::string scene = choice.SceneName();
    ASSERT_TRUE(gm->ChooseLevel(choice)) << scene << " cannot be started";
    game.Step();  // in the transition scene now
    // Its 0.4 s and then some; bounded so a stuck transition fails the test.
    for (int frame = 0; frame < 240 && game.SceneName() != scene; ++frame) game.Step();
    ASSERT_EQ(game.SceneName(), scene) << "the transition never reached the level";
    game.Step();
}

void StartLevel(Harness& game, LevelType type, int levelNumber) {
    StartLevel(game, LevelChoice{type, levelNumber, ShippedStop(type, levelNumber)});
}

}  // namespace garden::testing
