#include "minigames/LostRuns.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "platform/EngineAccess.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace garden {

namespace {

constexpr int kFruitPoints = 100;  // a sliced fruit's score

std::string KeyOf(int stop) { return "LostRuns" + std::to_string(stop); }

KeyValueStore& Store() { return Engine::Current().store(); }

bool Open(int stop) {
    const auto& open = GlobalVariables::unlockedLevels;
    return std::find(open.begin(), open.end(), stop) != open.end();
}

}  // namespace

int LostRuns::At(int stop) { return std::max(0, Store().GetInt(KeyOf(stop), 0)); }

int LostRuns::Easings(int stop) { return std::max(0, At(stop) - easierAfter + 1); }

bool LostRuns::NoteLoss(int stop) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->IsMiniGameStop(stop) || Open(stop)) return false;
    const int lost = At(stop) + 1;
    Store().SetInt(KeyOf(stop), lost);
    Store().Save();
    LogLine("Mini-game lost at stop " + std::to_string(stop) + ": " + std::to_string(lost) + " in a row");
    return lost >= openAfter;
}

void LostRuns::NoteWin(int stop) {
    if (!Store().HasKey(KeyOf(stop))) return;
    Store().DeleteKey(KeyOf(stop));
    Store().Save();
}

void LostRuns::OpenWithPraise(int stop) {
    LogLine("Stop " + std::to_string(stop) + " opens after " + std::to_string(openAfter) + " lost runs in a row");
    if (GameManager* gm = GameManager::instance.get(); gm && gm->IsMiniGameStop(stop)) gm->UnlockLevel(stop);
    NoteWin(stop);
    if (MenuManager* menus = MenuManager::OfRootCanvas()) menus->ShowPopUpMessage(praiseTitle, praise);
}

int LostRuns::EasierGoal(int goal, int easings) {
    if (easings <= 0) return goal;
    const int share = std::max(0, 4 - easings);  // quarters of the goal left
    return std::max(kFruitPoints, goal * share / 4);
}

float LostRuns::BombDelay(float delay, int easings) { return delay * float(1 + std::max(0, easings)); }

}  // namespace garden
