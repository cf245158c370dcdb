/*
 * Turns a click on a map pop-up's button into the start of a mini-game. The pop-up's place among
 * its siblings gives the map stop, and static fields of the chosen game's manager carry the stop
 * and its goal or time into the next scene. miniGameType picks the game and is flipped at each
 * start, so the two alternate.
 */
#include "core/StartMiniGame.h"

#include <string>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/MemoryGameManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_GAME_VALUE(StartMiniGame::miniGameType, MiniGameType::Memory);

GARDEN_REGISTER(StartMiniGame) { kind.Method("StartGame", &StartMiniGame::StartGame); }

void StartMiniGame::OnPointerClick(const PointerEventData&) { StartGame(); }

int StartMiniGame::PointsToScoreFor(int position) {
    GameManager* gm = GameManager::instance.get();
    // With the first gated stop at 5, position 4 is stop 5 and uses record 0, while position 3
    // gives -1 and takes the fallback below. The index stays signed so that this case can be
    // tested before the cast to size_t.
    const int record = position + 1 - GameManager::firstMiniGameStop;  // `position` counts stops from 0
    if (gm && record >= 0 && record < int(gm->miniGamesLevelUnlock.size()))
        return gm->miniGamesLevelUnlock[size_t(record)].pointsToScore;
    // Scene data without a record for this stop: the game stays playable.
    const int fallback = gm && !gm->miniGamesLevelUnlock.empty() ? gm->miniGamesLevelUnlock.back().pointsToScore
                                                                  : FruitSliceManager::defaultPointsToScore;
    LogLine("No fruit-slice goal for map stop " + std::to_string(position + 1) + "; playing for " +
            std::to_string(fallback) + " points");
    return fallback;
}

void StartMiniGame::StartGame() {
    // The pop-up is the button's grandparent, so moving the button to another depth or reordering
    // the pop-ups changes which stop is unlocked. Without a grandparent k is 0, which means stop
    // 1.
    GameObject* popUp = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    const int k = popUp ? popUp->siblingIndex() : 0;
    SoundManager::PlayButtonClick();
    if (miniGameType == MiniGameType::FruitSlice) {
        FruitSliceManager::levelToUnlock = k + 1;
        FruitSliceManager::pointsToScore = PointsToScoreFor(k);
        GlobalVariables::SaveMiniGameType(engine().store());
        miniGameType = MiniGameType::Memory;
        engine().scenes().LoadScene("MiniGameFruitSlice");
    } else {
        // startingTimes has six entries, indices 0 to 5; the bound here is a literal and must be
        // changed along with the table.
        MemoryGameManager::startingTime = startingTimes[engine().random().Range(0, 6)];
        MemoryGameManager::levelToUnlock = k + 1;
        MemoryGameManager::currentLevel = 1;
        miniGameType = MiniGameType::FruitSlice;
        GlobalVariables::SaveMiniGameType(engine().store());
        engine().scenes().LoadScene("MemoryGame");
    }
}

}  // namespace garden
