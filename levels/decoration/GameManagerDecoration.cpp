// The Garden Decoration rules of the game manager: the level record and its
// shared list of shown pictures, reading and writing that list as the
// level's "GD" key, and restoring the stored looks at set-up.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "levels/decoration/ChangeDecoration.h"
#include "core/GameManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Store.h"

namespace garden {

namespace {

// Level 3 is stored under "GD3".
std::string DecorationKey(int level) { return "GD" + std::to_string(level); }

GameObject* DecorationHolder(Engine& engine) { return engine.scenes().FindWithTag("ChangeButtons"); }

ChangeDecoration* DecorationAt(GameObject* holder, size_t i) {
    GameObject* child = holder ? holder->child(i) : nullptr;
    return child ? child->GetComponent<ChangeDecoration>() : nullptr;
}

// A decoration's starting look: its last picture.
int DefaultLook(const ChangeDecoration* decoration) {
    return decoration ? int(decoration->images.size()) - 1 : 0;
}

// The piece as a decimal integer; nothing for an empty piece or junk.
std::optional<int> ReadIndex(std::string_view piece) {
    // std::from_chars does not accept a leading plus sign, so it is removed first: "+3" reads as
    // 3.
    int value = 0;
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    const char* end = piece.data() + piece.size();
    auto [stop, error] = std::from_chars(piece.data(), end, value);
    // A number must fill the whole piece, so "3x" is refused, and so is a value too large for an
    // int. "-1" does pass here; the range check in LoadDecorationFromPrefs deals with it.
    if (piece.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// Level numbers start at 1 and records at 0. A level without a record gets an empty one, and the
// set-up carries on with it.
void GameManager::LoadGardenDecorationLevel(int level) {
    const size_t index = size_t(level - 1);
    if (level >= 1 && index < gardenDecorationLevels.size()) {
        currentGDLevel = gardenDecorationLevels[index];
    } else {
        engine().log().Error("GameManager: no gardenDecorationLevels record for level " + std::to_string(level) +
                             " (" + std::to_string(gardenDecorationLevels.size()) +
                             " records); the decorations keep their looks until changed");
        currentGDLevel = GardenDecorationLevel{};
    }
    levelType = LevelType::GardenDecoration;
    // Must be set before LoadDecorationFromPrefs, which builds the store key from it.
    levelNumber = level;
    GameObject* holder = DecorationHolder(engine());
    LoadDecorationFromPrefs();
    // Tested after the load because a stored key sets `decorated`. Without a key and without the
    // flag in the record, the decorations keep the looks the scene gave them.
    if (!currentGDLevel.decorated || !holder) return;
    for (size_t i = 0; i < holder->childCount(); ++i)
        if (ChangeDecoration* decoration = DecorationAt(holder, i)) decoration->ChangeImage(GetDecorationData(int(i)));
}

// Rebuilds the list so that entry i belongs to child i of the holder. Without a stored key it is
// filled with starting looks and `decorated` is left as it was. Stored entries beyond the last
// decoration are kept.
void GameManager::LoadDecorationFromPrefs() {
    std::vector<int>& list = *currentGDLevel.indexesOfSprites;
    list.clear();
    GameObject* holder = DecorationHolder(engine());
    const size_t decorations = holder ? holder->childCount() : 0;
    const std::string key = DecorationKey(levelNumber);
    KeyValueStore& store = engine().store();
    if (!store.HasKey(key)) {
        for (size_t i = 0; i < decorations; ++i) list.push_back(DefaultLook(DecorationAt(holder, i)));
        return;
    }
    currentGDLevel.decorated = true;
    const std::string text = store.GetString(key);
    std::string_view rest = text;
    int skipped = 0;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // The last piece has no comma after it. npos + 1 would wrap round to 0 and give the same
        // text again, so the loop would never end; an empty rest ends it.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (auto value = ReadIndex(piece))
            list.push_back(*value);
        else if (!piece.empty())
            ++skipped;
    }
    if (skipped > 0)
        engine().log().Error("GameManager: " + key + " \"" + text + "\" has " + std::to_string(skipped) +
                             " piece(s) that are not numbers; they are skipped");
    // A picture a decoration does not have shows its starting look instead,
    // and a decoration the stored list does not reach (the scene gained one)
    // starts at its starting look too.
    for (size_t i = 0; i < decorations; ++i) {
        // Because i rises by one and short lists are filled as it goes, push_back always lands at
        // index i. With "3,0," and four decorations of five pictures each, entries 2 and 3 are
        // added as 4, the last picture.
        const ChangeDecoration* decoration = DecorationAt(holder, i);
        const int count = decoration ? int(decoration->images.size()) : 0;
        if (i >= list.size()) {
            list.push_back(DefaultLook(decoration));
        } else if (decoration && (list[i] < 0 || list[i] >= count)) {
            engine().log().Error("GameManager: " + key + " entry " + std::to_string(i) + " is " +
                                 std::to_string(list[i]) + " but \"" + decoration->gameObject().name() + "\" has " +
                                 std::to_string(count) + " pictures; it shows its starting look");
            list[i] = DefaultLook(decoration);
        }
    }
}

// Writes nothing until the garden counts as decorated, so an untouched garden gets no key and
// starts from its default looks next time.
void GameManager::SaveDecorationToPrefs() {
    if (!currentGDLevel.decorated) return;
    std::string text;
    // Each number is followed by a comma, the last one too: looks 3, 0 and 2 become "3,0,2,". The
    // reader ends cleanly on that closing comma.
    for (int v : *currentGDLevel.indexesOfSprites) text += std::to_string(v) + ",";
    KeyValueStore& store = engine().store();
    store.SetString(DecorationKey(levelNumber), text);
    store.Save();
}

// Returns -1, with an error line, for an index outside the list.
int GameManager::GetDecorationData(int index) {
    const std::vector<int>& list = *currentGDLevel.indexesOfSprites;
    if (index >= 0 && size_t(index) < list.size()) return list[size_t(index)];
    engine().log().Error("GameManager: no decoration entry " + std::to_string(index) + " (the level has " +
                         std::to_string(list.size()) + ")");
    return -1;
}

// Changes only the list in memory; SaveDecorationToPrefs puts it into the store. An index outside
// the list is logged and does not make the list grow.
void GameManager::SetDecorationData(int index, int spriteIndex) {
    std::vector<int>& list = *currentGDLevel.indexesOfSprites;
    if (index >= 0 && size_t(index) < list.size()) {
        list[size_t(index)] = spriteIndex;
        return;
    }
    engine().log().Error("GameManager: no decoration entry " + std::to_string(index) + " to set (the level has " +
                         std::to_string(list.size()) + ")");
}

// Needed before SaveDecorationToPrefs, which skips a garden without this flag.
void GameManager::FlagDecorated() { currentGDLevel.decorated = true; }

}  // namespace garden
