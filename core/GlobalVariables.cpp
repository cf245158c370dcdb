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

KeyValueStore& Store() { return Engine::Current().store(); }

std::optional<int> ParseDecimal(std::string_view token) {
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    int value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (token.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void GlobalVariables::Awake() {
    engine().scenes().DontDestroyOnLoad(gameObject());
    KeyValueStore& store = Store();
    for (const char* key : {"Unlocked", "Finished"}) store.SetMergeRule(key, &MergeLists);
    for (const char* key : {"Next", "LastFinished"}) store.SetMergeRule(key, &MergeFurthest);
    store.onValuesFromFile = [] { LoadAll(); };
    // No guard against a second component: every creation reloads from the
    // store, which already holds every change.
    LoadAll();
    HealNextToPlay();
}

void GlobalVariables::LoadAll() {
    unlockedLevels = {};
    finishedLevels = {};
    LoadFinished();
    LoadUnlockedLevelsFromPrefs();
    LoadNextToPlay();
    LoadMiniGameType();
    LoadLastFinished();
    LoadTutorialVars();
    LoadRelaxedPlay();
    SoundManager::LoadSwitches(Store());
    // The grown-ups' corner says while this run's progress is not reaching the file.
    if (Store().keeping())
        GrownUpNotes::Clear("store");
    else if (Store().waitingToOpen())
        GrownUpNotes::Set("store", "Progress is not being kept yet: the save file is busy.");
    else
        GrownUpNotes::Set("store", "Progress is not being kept: the save file cannot be written.");
}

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

StoreValue GlobalVariables::MergeFurthest(const StoreValue& inFile, const StoreValue& mine) {
    const int* held = std::get_if<int>(&inFile);
    const int* ours = std::get_if<int>(&mine);
    if (!held || !ours) return mine;
    return std::max(*held, *ours);
}

void GlobalVariables::LoadRelaxedPlay() { relaxedPlay = Store().GetInt("RelaxedPlay", 0) == 1; }

void GlobalVariables::SaveRelaxedPlay() {
    Store().SetInt("RelaxedPlay", relaxedPlay ? 1 : 0);
    Store().Save();
}

void GlobalVariables::HealNextToPlay() {
    // An older build wrote the next stop and the unlocked list separately; a
    // kill between the two left the next stop locked, with no way to unlock it.
    if (nextToPlay < 1 || std::find(unlockedLevels.begin(), unlockedLevels.end(), nextToPlay) != unlockedLevels.end())
        return;
    LogLine("Stored progress: stop " + std::to_string(nextToPlay) +
            " is the next to play but was not unlocked; it is unlocked now");
    unlockedLevels.push_back(nextToPlay);
    SaveUnlockedLevelsToPrefs();
}

std::string GlobalVariables::ListText(const std::vector<int>& list) {
    std::string text;
    for (int v : list) text += std::to_string(v) + ",";
    return text;
}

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
        start = i + 1;
    }
}

void GlobalVariables::LoadUnlockedLevelsFromPrefs() {
    if (!Store().HasKey("Unlocked")) {
        unlockedLevels.push_back(1);
        return;
    }
    const size_t before = unlockedLevels.size();
    ParseListText(Store().GetString("Unlocked"), unlockedLevels, "Unlocked");
    // The game never stores an empty list here; one that reads empty is damaged
    // and would lock the whole map.
    if (unlockedLevels.size() == before) {
        LogLine("Stored list \"Unlocked\" holds no stop: stop 1 stays unlocked");
        unlockedLevels.push_back(1);
    }
}

void GlobalVariables::SaveUnlockedLevelsToPrefs() {
    Store().SetString("Unlocked", ListText(unlockedLevels));
    Store().Save();
}

void GlobalVariables::LoadFinished() {
    if (Store().HasKey("Finished")) ParseListText(Store().GetString("Finished"), finishedLevels, "Finished");
}

void GlobalVariables::SaveFinished() {
    Store().SetString("Finished", ListText(finishedLevels));
    Store().Save();
}

void GlobalVariables::LoadNextToPlay() { nextToPlay = Store().GetInt("Next", 1); }

void GlobalVariables::SaveNextToPlay() {
    if (nextToPlay == 1) return;
    Store().SetInt("Next", nextToPlay);
    Store().Save();
}

void GlobalVariables::LoadLastFinished() { lastFinished = Store().GetInt("LastFinished", -1); }

void GlobalVariables::SaveLastFinished() {
    Store().SetInt("LastFinished", lastFinished);
    Store().Save();
}

void GlobalVariables::LoadMiniGameType() {
    const bool fruit = Store().HasKey("MGT") && Store().GetString("MGT") != "Memory";
    StartMiniGame::miniGameType = fruit ? MiniGameType::FruitSlice : MiniGameType::Memory;
}

void GlobalVariables::SaveMiniGameType() {
    Store().SetString("MGT", EnumName(StartMiniGame::miniGameType));
}

void GlobalVariables::LoadTutorialVars() {
    const std::pair<const char*, bool*> flags[] = {
        {"CGTut", &CGTutorialPassed}, {"GFTut", &GFTutorialPassed}, {"FSTut", &FSTutorialPassed}};
    for (auto [key, flag] : flags) {
        if (!Store().HasKey(key))
            *flag = false;
        else if (Store().GetString(key) == "true")
            *flag = true;
    }
}

namespace {
void PassTutorial(bool& flag, const char* key) {
    flag = true;
    Store().SetString(key, "true");
    Store().Save();
}
}  // namespace

void GlobalVariables::CGTutorialPass() { PassTutorial(CGTutorialPassed, "CGTut"); }
void GlobalVariables::GFTutorialPass() { PassTutorial(GFTutorialPassed, "GFTut"); }
void GlobalVariables::FSTutorialPass() { PassTutorial(FSTutorialPassed, "FSTut"); }

void GlobalVariables::DisableLog() { engine().log().SetEnabled(false); }

}  // namespace garden
