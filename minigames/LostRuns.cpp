/*
 * Keeps a stored count of losses in a row for each map stop and turns it into easier settings for
 * the next run. After a loss, call NoteLoss first and OpenWithPraise only if it returns true;
 * NoteWin removes the count.
 */
#include "minigames/LostRuns.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "minigames/ShatterHit.h"
#include "platform/EngineAccess.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace garden {

namespace {

std::string KeyOf(int stop) { return "LostRuns" + std::to_string(stop); }

bool Open(int stop) {
    const auto& open = GlobalVariables::unlockedLevels;
    return std::find(open.begin(), open.end(), stop) != open.end();
}

}  // namespace

int LostRuns::At(Engine& engine, int stop) { return std::max(0, engine.store().GetInt(KeyOf(stop), 0)); }

// Two lost runs give 0 steps, three give 1 and four give 2.
int LostRuns::Easings(Engine& engine, int stop) { return std::max(0, At(engine, stop) - easierAfter + 1); }

bool LostRuns::NoteLoss(Engine& engine, int stop) {
    const GameManager* gm = GameManager::instance.get();
    // False here means nothing was counted, so the caller goes on with its usual ending.
    if (!gm || !gm->IsMiniGameStop(stop) || Open(stop)) return false;
    const int lost = At(engine, stop) + 1;
    engine.store().SetInt(KeyOf(stop), lost);
    engine.store().Save();
    LogLine("Mini-game lost at stop " + std::to_string(stop) + ": " + std::to_string(lost) + " in a row");
    // Not an exact match, so a stored count already past openAfter still opens the stop.
    return lost >= openAfter;
}

void LostRuns::NoteWin(Engine& engine, int stop) {
    KeyValueStore& store = engine.store();
    if (!store.HasKey(KeyOf(stop))) return;
    store.DeleteKey(KeyOf(stop));
    store.Save();
}

void LostRuns::OpenWithPraise(Engine& engine, int stop) {
    LogLine("Stop " + std::to_string(stop) + " opens after " + std::to_string(openAfter) + " lost runs in a row");
    if (GameManager* gm = GameManager::instance.get(); gm && gm->IsMiniGameStop(stop)) gm->UnlockLevel(stop);
    NoteWin(engine, stop);
    if (MenuManager* menus = MenuManager::OfRootCanvas(engine)) menus->ShowPopUpMessage(praiseTitle, praise);
}

int LostRuns::EasierGoal(int goal, int easings) {
    if (easings <= 0) return goal;
    // Two steps turn 2000 into 2000 * 2 / 4 = 1000. From four steps on the share is 0 and
    // fruitPoints alone is the goal.
    const int share = std::max(0, 4 - easings);  // quarters of the goal left
    return std::max(fruitPoints, goal * share / 4);
}

// A delay of 5 becomes 15 after two steps; negative steps leave it at 5.
float LostRuns::BombDelay(float delay, int easings) { return delay * float(1 + std::max(0, easings)); }

}  // namespace garden
