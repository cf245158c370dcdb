/*
 * Keeps the player's progress in static values and mirrors them in the engine's key-value store.
 * Awake hands the store its merge rules and reload callback before the first LoadAll, then lets
 * HealNextToPlay repair a locked next stop. Lists travel as comma-ended decimals: ListText writes
 * them, and ParseListText reads them for the loaders and for MergeLists. Whoever changes a value
 * must call its save as well, since the static value and the stored one are otherwise unconnected.
 */
#include "core/GlobalVariables.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/GrownUpNotes.h"
#include "core/SoundManager.h"
#include "core/StartMiniGame.h"
#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/Store.h"

namespace garden {

GARDEN_GAME_VALUE(GlobalVariables::unlockedLevels);
GARDEN_GAME_VALUE(GlobalVariables::finishedLevels);
GARDEN_GAME_VALUE(GlobalVariables::nextToPlay, 1);
GARDEN_GAME_VALUE(GlobalVariables::lastFinished, 0);
GARDEN_GAME_VALUE(GlobalVariables::CGTutorialPassed, false);
GARDEN_GAME_VALUE(GlobalVariables::GFTutorialPassed, false);
GARDEN_GAME_VALUE(GlobalVariables::FSTutorialPassed, false);
GARDEN_GAME_VALUE(GlobalVariables::relaxedPlay, false);
GARDEN_GAME_VALUE(GlobalVariables::SceneToLoad);
GARDEN_GAME_VALUE(GlobalVariables::levelLoad, false);
GARDEN_GAME_VALUE(GlobalVariables::showBackInterstitial, false);
GARDEN_GAME_VALUE(GlobalVariables::showCheckInterstitial, false);

GARDEN_REGISTER(GlobalVariables) {
    kind.Method("DisableLog", &GlobalVariables::DisableLog);
}

namespace {

// Accepts one whole decimal with spaces or tabs around it: " 7 " and "+7" give 7, while "", "7x"
// and 2147483648 (one past the largest int) give none.
std::optional<int> ParseDecimal(std::string_view token) {
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    // std::from_chars takes a minus sign but refuses a plus, so the plus is dropped first.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    int value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    // from_chars stops quietly at the first character it cannot use; comparing ptr with end is
    // what turns "7x" down.
    if (token.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void GlobalVariables::Awake() {
    engine().scenes().DontDestroyOnLoad(gameObject());
    KeyValueStore& store = engine().store();
    for (const char* key : {"Unlocked", "Finished"}) store.SetMergeRule(key, &MergeLists);
    for (const char* key : {"Next", "LastFinished"}) store.SetMergeRule(key, &MergeFurthest);
    // The callback holds the store, not this component, and LoadAll touches only statics, so it
    // does not depend on the component staying alive.
    store.onValuesFromFile = [&store] { LoadAll(store); };
    // No guard against a second component: every creation reloads from the
    // store, which already holds every change.
    LoadAll(store);
    // Must follow LoadAll: it compares nextToPlay with the unlocked list, and both have to be
    // loaded by then.
    HealNextToPlay(store);
}

void GlobalVariables::LoadAll(KeyValueStore& store) {
    // The list loaders append, so without this reset a second load would hold every stop twice.
    unlockedLevels = {};
    finishedLevels = {};
    LoadFinished(store);
    LoadUnlockedLevelsFromPrefs(store);
    LoadNextToPlay(store);
    LoadMiniGameType(store);
    LoadLastFinished(store);
    LoadTutorialVars(store);
    LoadRelaxedPlay(store);
    SoundManager::LoadSwitches(store);
    // The grown-ups' corner says while this run's progress is not reaching the file.
    if (store.keeping())
        GrownUpNotes::Clear("store");
    else if (store.waitingToOpen())
        GrownUpNotes::Set("store", "Progress is not being kept yet: the save file is busy.");
    else
        GrownUpNotes::Set("store", "Progress is not being kept: the save file cannot be written.");
}

// "1,2,3," in the file and "1,2,4," here give "1,2,3,4,". The search runs over the growing result,
// so a stop repeated in this run's list is added once. If either value is not text, this run's
// value stands.
StoreValue GlobalVariables::MergeLists(const StoreValue& inFile, const StoreValue& mine) {
    const auto* held = std::get_if<std::string>(&inFile);
    const auto* ours = std::get_if<std::string>(&mine);
    if (!held || !ours) return mine;
    std::vector<int> merged, added;
    ParseListText(*held, merged, "merge");
    ParseListText(*ours, added, "merge");
    for (int stop : added)
        if (std::find(merged.begin(), merged.end(), stop) == merged.end()) merged.push_back(stop);
    return ListText(merged);
}

// 4 in the file against 6 here gives 6, and the -1 that stands for no finished stop loses to any
// real one. If either value is not an int, this run's value stands.
StoreValue GlobalVariables::MergeFurthest(const StoreValue& inFile, const StoreValue& mine) {
    const int* held = std::get_if<int>(&inFile);
    const int* ours = std::get_if<int>(&mine);
    if (!held || !ours) return mine;
    return std::max(*held, *ours);
}

void GlobalVariables::LoadRelaxedPlay(KeyValueStore& store) { relaxedPlay = store.GetInt("RelaxedPlay", 0) == 1; }

void GlobalVariables::SaveRelaxedPlay(KeyValueStore& store) {
    store.SetInt("RelaxedPlay", relaxedPlay ? 1 : 0);
    store.Save();
}

// With next stop 4 and unlocked stops 1, 2, 3, the list becomes 1, 2, 3, 4 and is saved. On an
// empty store the next stop is 1 and already unlocked, so nothing is written. Values below 1 name
// no stop and are left alone.
void GlobalVariables::HealNextToPlay(KeyValueStore& store) {
    // An older build wrote the next stop and the unlocked list separately; a
    // kill between the two left the next stop locked, with no way to unlock it.
    if (nextToPlay < 1 || std::find(unlockedLevels.begin(), unlockedLevels.end(), nextToPlay) != unlockedLevels.end())
        return;
    LogLine("Stored progress: stop " + std::to_string(nextToPlay) +
            " is the next to play but was not unlocked; it is unlocked now");
    unlockedLevels.push_back(nextToPlay);
    SaveUnlockedLevelsToPrefs(store);
}

std::string GlobalVariables::ListText(const std::vector<int>& list) {
    std::string text;
    // The comma after the last element is needed too: ParseListText takes an element only when it
    // meets its comma.
    for (int v : list) text += std::to_string(v) + ",";
    return text;
}

// "1,x,5," appends 1, logs x and appends 5. Elements already in the list stay, and duplicates are
// kept.
void GlobalVariables::ParseListText(std::string_view text, std::vector<int>& list, std::string_view key) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ',') continue;
        const std::string_view token = text.substr(start, i - start);
        if (auto n = ParseDecimal(token))
            list.push_back(*n);
        else
            LogLine("Stored list \"" + std::string(key) + "\": skipped \"" + std::string(token) +
                    "\", which is not a whole number");
        // Moves on after a skipped element as well, so a bad one does not spoil its neighbour.
        start = i + 1;
    }
}

void GlobalVariables::LoadUnlockedLevelsFromPrefs(KeyValueStore& store) {
    if (!store.HasKey("Unlocked")) {
        unlockedLevels.push_back(1);
        return;
    }
    // Parsing appends, so growth against this count, not emptiness, shows whether the text held a
    // usable stop.
    const size_t before = unlockedLevels.size();
    ParseListText(store.GetString("Unlocked"), unlockedLevels, "Unlocked");
    // The game never stores an empty list here; one that reads empty is damaged
    // and would lock the whole map.
    if (unlockedLevels.size() == before) {
        LogLine("Stored list \"Unlocked\" holds no stop: stop 1 stays unlocked");
        unlockedLevels.push_back(1);
    }
}

void GlobalVariables::SaveUnlockedLevelsToPrefs(KeyValueStore& store) {
    store.SetString("Unlocked", ListText(unlockedLevels));
    store.Save();
}

void GlobalVariables::LoadFinished(KeyValueStore& store) {
    // Unlike the unlocked list, an empty result is valid here: nothing has been finished yet.
    if (store.HasKey("Finished")) ParseListText(store.GetString("Finished"), finishedLevels, "Finished");
}

void GlobalVariables::SaveFinished(KeyValueStore& store) {
    store.SetString("Finished", ListText(finishedLevels));
    store.Save();
}

void GlobalVariables::LoadNextToPlay(KeyValueStore& store) { nextToPlay = store.GetInt("Next", 1); }

void GlobalVariables::SaveNextToPlay(KeyValueStore& store) {
    // LoadNextToPlay reads a missing "Next" as 1, so a new player needs no entry.
    if (nextToPlay == 1) return;
    store.SetInt("Next", nextToPlay);
    store.Save();
}

void GlobalVariables::LoadLastFinished(KeyValueStore& store) { lastFinished = store.GetInt("LastFinished", -1); }

void GlobalVariables::SaveLastFinished(KeyValueStore& store) {
    store.SetInt("LastFinished", lastFinished);
    store.Save();
}

void GlobalVariables::LoadMiniGameType(KeyValueStore& store) {
    // A missing key means the memory game, while a stored text other than "Memory" means fruit
    // slice.
    const bool fruit = store.HasKey("MGT") && store.GetString("MGT") != "Memory";
    StartMiniGame::miniGameType = fruit ? MiniGameType::FruitSlice : MiniGameType::Memory;
}

void GlobalVariables::SaveMiniGameType(KeyValueStore& store) {
    // LoadMiniGameType compares this text with "Memory", so the enumerator's name is part of the
    // save format.
    store.SetString("MGT", EnumName(StartMiniGame::miniGameType));
}

void GlobalVariables::LoadTutorialVars(KeyValueStore& store) {
    const std::pair<const char*, bool*> flags[] = {
        {"CGTut", &CGTutorialPassed}, {"GFTut", &GFTutorialPassed}, {"FSTut", &FSTutorialPassed}};
    for (auto [key, flag] : flags) {
        // PassTutorial stores nothing but "true", so a tutorial not yet passed shows as a missing
        // key.
        if (!store.HasKey(key))
            *flag = false;
        else if (store.GetString(key) == "true")
            *flag = true;
    }
}

namespace {
void PassTutorial(KeyValueStore& store, bool& flag, const char* key) {
    flag = true;
    store.SetString(key, "true");
    store.Save();
}
}  // namespace

void GlobalVariables::CGTutorialPass(KeyValueStore& store) { PassTutorial(store, CGTutorialPassed, "CGTut"); }
void GlobalVariables::GFTutorialPass(KeyValueStore& store) { PassTutorial(store, GFTutorialPassed, "GFTut"); }
void GlobalVariables::FSTutorialPass(KeyValueStore& store) { PassTutorial(store, FSTutorialPassed, "FSTut"); }

void GlobalVariables::DisableLog() { engine().log().SetEnabled(false); }

}  // namespace garden
