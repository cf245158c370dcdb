/*
 * Deals the memory boards one after another and decides what follows a cleared board. Awake checks
 * the values handed over and starts BuildBoard, which returns the last faces to the pool, draws
 * new ones, shuffles pair numbers and lays out the cards. BuildBoard raises currentLevel after
 * dealing, so during play it names the next board until the last one is reached. PairFound depends
 * on that when it asks OutcomeOf for a further board, an unlock or the end. Runs that stop without
 * a win go through TimeUp or EndRun, and OpenOrFallBack finds them a pop-up or a way out.
 */
#include "minigames/MemoryGameManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "core/SceneQueries.h"
#include "minigames/CardScript.h"
#include "minigames/LostRuns.h"
#include "minigames/MiniGameManager.h"
#include "minigames/Timer.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Routines.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_GAME_VALUE(MemoryGameManager::clickedCards);
GARDEN_GAME_VALUE(MemoryGameManager::hits, 0);
GARDEN_GAME_VALUE(MemoryGameManager::pairs, 0);
GARDEN_GAME_VALUE(MemoryGameManager::levelsPassed, 0);
GARDEN_GAME_VALUE(MemoryGameManager::currentLevel, 1);
GARDEN_GAME_VALUE(MemoryGameManager::gamePaused, false);
GARDEN_GAME_VALUE(MemoryGameManager::startingTime, 1000);
GARDEN_GAME_VALUE(MemoryGameManager::memoryGameManager);
GARDEN_GAME_VALUE(MemoryGameManager::levelToUnlock, 15);

GARDEN_REGISTER(MemoryGameManager) {
    kind.Field("cards", &MemoryGameManager::cards)
        .Field("cardBacks", &MemoryGameManager::cardBacks)
        .Field("listOfAllSprites", &MemoryGameManager::listOfAllSprites)
        .Field("distanceBetweenCards", &MemoryGameManager::distanceBetweenCards)
        .Field("timeForLevelCompleted", &MemoryGameManager::timeForLevelCompleted)
        .Field("pointsText", &MemoryGameManager::pointsText)
        .Field("pointsForPair", &MemoryGameManager::pointsForPair)
        .Field("pointsForCompletedLevel", &MemoryGameManager::pointsForCompletedLevel)
        .Field("menuManager", &MemoryGameManager::menuManager)
        .Field("finishedGamePanel", &MemoryGameManager::finishedGamePanel)
        .Field("finishMessage", &MemoryGameManager::finishMessage);
    // Awake invokes "StartGame" by this registered name, so the two strings must stay the same.
    kind.Method("StartGame", &MemoryGameManager::StartGame)
        .Method("PauseGame", &MemoryGameManager::PauseGame)
        .Method("UnpauseGame", &MemoryGameManager::UnpauseGame)
        .Method("SetAppropriateLevel", &MemoryGameManager::SetAppropriateLevel)
        .Method("RestartCurrentLevel", &MemoryGameManager::RestartCurrentLevel)
        .Method("FinishedGame", &MemoryGameManager::FinishedGame)
        .Method("ContinueAfterMessage", &MemoryGameManager::ContinueAfterMessage);
}

namespace {

constexpr float kDealDelay = 0.3f;  // seconds between a completed board and the next deal
constexpr const char* kMessagePopUp = "PopUps/PopUpMessage";
constexpr const char* kUnlockTitle = "CONGRATULATIONS!";
constexpr const char* kUnlockText = "Level successfully unlocked!";

void Note(const std::string& line) { LogLine("Memory game: " + line); }

}  // namespace

// ---------------------------------------------------------------- rules

BoardOutcome MemoryGameManager::OutcomeOf(int hits, int currentLevel) {
    // currentLevel is the number BuildBoard left after dealing, not the board on the table: 2 hits
    // at currentLevel 2 mean that board 1 is cleared. Changing when BuildBoard raises the number
    // would shift this whole table.
    if (hits == 2 && currentLevel == 2) return BoardOutcome::NextBoard;
    if (hits == 3 && (currentLevel == 3 || currentLevel == 4)) return BoardOutcome::NextBoard;
    if (hits == 6 && (currentLevel == 5 || currentLevel == 6)) return BoardOutcome::NextBoard;
    if (hits == 8 && currentLevel == 7) return BoardOutcome::UnlockThenNextBoard;
    if (hits == 10 && (currentLevel == 7 || currentLevel == 8)) return BoardOutcome::UnlockAndEnd;
    return BoardOutcome::None;
}

// Boards count from 1 and cards from 0, and neither is checked here, so `board` must lie within 1
// to boardCount. With four columns, card 5 falls in column 1 of row 1, one `d` to the right of
// card 0 and one `d` below it. The starting offset is multiplied by `d` too, so a larger spacing
// stretches the board about the origin.
Vec3 MemoryGameManager::CardPosition(int board, int j, float d) {
    const BoardLayout& layout = boards[size_t(board - 1)];
    const int column = j % layout.columns, row = j / layout.columns;
    return {(layout.firstX + float(column)) * d, (layout.firstY - float(row)) * d, 0};
}

bool MemoryGameManager::IsMiniGameStop(int stop) {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->IsMiniGameStop(stop);
}

float MemoryGameManager::CountdownLength() {
    if (!(startingTime > 0 && startingTime <= longestStartingTime)) {
        Note("starting time " + std::to_string(startingTime) + " s is out of range (above 0, at most " +
            std::to_string(int(longestStartingTime)) + "); the countdown runs " +
            std::to_string(int(fallbackStartingTime)) + " s");
        // The class-wide value itself is replaced, so whoever reads startingTime later gets the
        // corrected length too.
        startingTime = fallbackStartingTime;
    }
    return startingTime;
}

float MemoryGameManager::RunStartingTime(Engine& engine) {
    // Each easier step adds 30 seconds: with a starting time of 120 and four lost runs in a row
    // there are two steps, and the countdown gets 180.
    return CountdownLength() + LostRuns::extraMemorySeconds * float(LostRuns::Easings(engine, levelToUnlock));
}

// ---------------------------------------------------------------- run start

void MemoryGameManager::Awake() {
    gamePaused = false;
    // 0 is taken as not set and becomes 1 without a log line. A number within range is kept, so a
    // run can begin at a later board.
    if (currentLevel == 0) currentLevel = 1;
    if (currentLevel < 1 || currentLevel > boardCount) {
        Note("board " + std::to_string(currentLevel) + " does not exist; the run starts at board 1");
        currentLevel = 1;
    }
    pairs = 0;
    levelsPassed = 0;
    clickedCards.clear();
    if (!IsMiniGameStop(levelToUnlock))
        Note("map stop " + std::to_string(levelToUnlock) + " is not a mini-game stop of the map; a win unlocks nothing");
    // Called for its check and correction of startingTime; the returned length is not needed here.
    CountdownLength();

    // A picture listed twice would put two equal faces that do not match on one board.
    std::vector<const Sprite*> pool;
    for (const Sprite* s : listOfAllSprites) {
        // Empty slots are dropped as well, so the size of the pool that CanDeal tests is the
        // number of pictures that can really be drawn.
        if (!s) continue;
        if (std::find(pool.begin(), pool.end(), s) != pool.end()) {
            Note("face picture \"" + s->id + "\" is listed twice; it is used once");
            continue;
        }
        pool.push_back(s);
    }
    listOfAllSprites = std::move(pool);

    if (!cardBacks.empty()) {
        // Drawn once per scene start, so all boards of the run share one back.
        backImage = cardBacks[size_t(engine().random().Range(0, int(cardBacks.size())))];
    } else {
        Note("no card backs are set; the cards keep the picture they have in the scene");
        CardScript* card = cards.empty() ? nullptr : cards.front().get();
        auto* renderer = card ? card->GetComponent<SpriteRenderer>() : nullptr;
        backImage = renderer ? renderer->sprite : nullptr;
    }
    // The static TimeUp and OpenOrFallBack reach this object through the reference set here.
    memoryGameManager = ref<MemoryGameManager>();
    // The countdown is released after 1 second, while BuildBoard waits 0.3, so the first board
    // normally lies on the table before time starts to run.
    Invoke("StartGame", 1);
    StartRoutine(BuildBoard());
}

// ---------------------------------------------------------------- controls

void MemoryGameManager::StartGame() {
    if (Timer* countdown = Timer::instance.get()) countdown->gamePaused = false;
}

// This is the class's own flag. The countdown has a separate gamePaused, which this call does not
// touch.
void MemoryGameManager::PauseGame() { gamePaused = true; }

void MemoryGameManager::UnpauseGame() { gamePaused = false; }

void MemoryGameManager::SetAppropriateLevel() { StartRoutine(BuildBoard()); }

void MemoryGameManager::RestartCurrentLevel() {
    gamePaused = false;
    pairs = 0;
    levelsPassed = -1;
    // Awake keeps a valid board number, so without this the reloaded scene would go on from the
    // board last reached.
    currentLevel = 1;
    clickedCards.clear();
    if (Timer* countdown = Timer::instance.get()) {
        countdown->SetTime(RunStartingTime(engine()));
        countdown->gamePaused = false;
        countdown->gameoverCalled = false;
    }
    // A BuildBoard still waiting out its delay must be stopped before another starts, or both
    // would deal and currentLevel would rise twice.
    StopAllRoutines();
    SetCardsEnabled(engine(), true);
    TurnAllCardsToBack();
    StartRoutine(BuildBoard());
    gamePaused = false;
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void MemoryGameManager::FinishedGame() {
    // The menu manager set in the scene is tried first, then the one of the root canvas. With
    // neither, the panel is simply made active, so the player still sees an ending.
    if (GameObject* panel = finishedGamePanel.get()) {
        GameObject* holder = menuManager.get();
        MenuManager* manager = holder ? holder->GetComponent<MenuManager>() : nullptr;
        if (!manager) manager = MenuManager::OfRootCanvas(engine());
        if (manager) {
            manager->ShowPopUpMenu(panel);
        } else {
            Note("no menu manager opens the finished-game panel; it is shown as it is");
            panel->SetActive(true);
        }
    }
    if (finishMessage && !finishMessages.empty())
        finishMessage->SetText(finishMessages[size_t(engine().random().Range(0, int(finishMessages.size())))]);
}

void MemoryGameManager::ContinueAfterMessage() {
    if (MenuManager* manager = MenuManager::OfRootCanvas(engine()))
        manager->ClosePopUpMenu(UnderRootCanvas(engine(), kMessagePopUp));
    const Timer* countdown = Timer::instance.get();
    // The message appears both in the middle of a run and at its end, and this test tells the two
    // apart. In a run that goes on, StartGame releases the countdown that Unlock paused.
    const bool over = runOver_ || (countdown && countdown->gameoverCalled);
    if (!over) {
        StartGame();
        return;
    }
    // A finished run tries its own panel first, then leaves through the mini-game frame, and loads
    // the following scene directly when there is no frame.
    if (finishedGamePanel) FinishedGame();
    else if (MiniGameManager* frame = MiniGameManager::Instance()) frame->ExitMiniGame();
    else engine().scenes().LoadScene(MiniGameManager::afterMiniGameScene);
}

// ---------------------------------------------------------------- boards

Routine MemoryGameManager::BuildBoard() {
    co_await WaitForSeconds{kDealDelay};
    // The last board's faces go back before CanDeal counts the pool. Left out, the pool would
    // shrink with each board, and a later deal could fail for lack of pictures.
    listOfAllSprites.insert(listOfAllSprites.end(), selectedSprites.begin(), selectedSprites.end());
    selectedSprites.clear();
    // CanDeal has already ended the run when it returns false; hits and currentLevel stay as they
    // were.
    if (!CanDeal(currentLevel)) co_return;
    SelectSpritesForGame();
    RandomizeIndices();
    SetSpritesAndIndicesToCards();
    TurnAllCardsToBack();
    // Dealing board 2 or later means the one before it was cleared, which earns extra time. Board
    // 1 earns none.
    if (currentLevel >= 2) {
        if (Timer* countdown = Timer::instance.get()) countdown->AddTime(timeForLevelCompleted);
        ++levelsPassed;
    }
    hits = 0;
    ShowPoints();
    // Raised last, because the dealing steps above use it as the number of the board being dealt.
    // Dealing board 1 leaves 2; the last board leaves its own number.
    if (currentLevel <= boardCount - 1) ++currentLevel;
}

bool MemoryGameManager::CanDeal(int board) {
    const int needed = boards[size_t(board - 1)].pictures;
    const auto present = std::count_if(cards.begin(), cards.end(), [](const Ref<CardScript>& c) { return bool(c); });
    if (int(listOfAllSprites.size()) < needed) {
        EndRun(
            "board " + std::to_string(board) + " needs " + std::to_string(needed) + " face pictures, the scene has " +
            std::to_string(listOfAllSprites.size()));
        return false;
    }
    // Each picture needs two cards, so 6 pictures take 12. Empty references in the list do not
    // count as present.
    if (int(cards.size()) < 2 * needed || present < 2 * needed) {
        EndRun(
            "board " + std::to_string(board) + " needs " + std::to_string(2 * needed) + " cards, the scene has " +
            std::to_string(present));
        return false;
    }
    return true;
}

void MemoryGameManager::SelectSpritesForGame() {
    const size_t needed = size_t(boards[size_t(currentLevel - 1)].pictures);
    // A drawn face moves out of the pool, so no board shows it as two different pairs. Awake
    // removed duplicates, so the search by pointer erases exactly the entry drawn.
    while (selectedSprites.size() < needed && !listOfAllSprites.empty()) {
        const int r = engine().random().Range(0, int(listOfAllSprites.size()));
        const Sprite* picture = listOfAllSprites[size_t(r)];
        selectedSprites.push_back(picture);
        listOfAllSprites.erase(std::find(listOfAllSprites.begin(), listOfAllSprites.end(), picture));
    }
}

void MemoryGameManager::RandomizeIndices() {
    const int p = boards[size_t(currentLevel - 1)].pictures;
    randomizedIndices.clear();
    std::vector<int> pool;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < p; ++i) pool.push_back(i);
    // Drawing without putting back gives each number exactly twice. For three pictures the pool
    // starts as 0, 1, 2, 0, 1, 2; drawing a 1 erases the first 1 found, which is as good as the
    // other.
    while (int(randomizedIndices.size()) < 2 * p) {
        const int value = pool[size_t(engine().random().Range(0, int(pool.size())))];
        randomizedIndices.push_back(value);
        pool.erase(std::find(pool.begin(), pool.end(), value));
    }
}

void MemoryGameManager::SetSpritesAndIndicesToCards() {
    for (size_t j = 0; j < randomizedIndices.size() && j < cards.size(); ++j) {
        CardScript* card = cards[j].get();
        if (!card) continue;
        card->index = randomizedIndices[j];
        // The pair number also picks the face, so two cards with the same index show the same
        // picture.
        card->image = selectedSprites[size_t(randomizedIndices[j])];
        card->ShowPicture(backImage);
        card->gameObject().SetPosition(CardPosition(currentLevel, int(j), distanceBetweenCards));
    }
}

// Goes through all cards, not just those of the current board, so marks left from an earlier board
// are cleared everywhere.
void MemoryGameManager::TurnAllCardsToBack() {
    for (const Ref<CardScript>& entry : cards) {
        CardScript* card = entry.get();
        if (!card) continue;
        card->done = false;
        card->turned = false;
        card->ShowPicture(backImage);
        card->gameObject().SetLocalRotation(0);
        // A pair animation still under way would hide the card just dealt.
        card->PlayState("CardIdle");
    }
}

void MemoryGameManager::ShowPoints() {
    if (Text* label = pointsText.get()) label->SetText(std::to_string(Points()));
}

// ---------------------------------------------------------------- outcomes

void MemoryGameManager::PairFound() {
    // Reads hits without raising it, so the pair just found must be counted before this is called.
    // Most counts lead to None and the board simply goes on.
    switch (OutcomeOf(hits, currentLevel)) {
    case BoardOutcome::None:
        return;
    case BoardOutcome::NextBoard:
        StartRoutine(BuildBoard());
        return;
    case BoardOutcome::UnlockThenNextBoard:
        // In relaxed play the run ends at the board that unlocks the stop.
        if (GlobalVariables::relaxedPlay) runOver_ = true;
        // runOver_ is settled before the message opens, since ContinueAfterMessage reads it when
        // the player moves on.
        Unlock();
        if (UnderRootCanvas(engine(), kMessagePopUp)) {
            if (MenuManager* manager = MenuManager::OfRootCanvas(engine())) manager->ShowPopUpMessage(kUnlockTitle, kUnlockText);
        } else {
            OpenOrFallBack(engine(), nullptr, "the message pop-up \"" + std::string(kMessagePopUp) + "\" is missing");
        }
        // Tested again here because OpenOrFallBack may have ended the run when the message pop-up
        // was missing. Otherwise the next board is dealt behind the message while the countdown
        // stays paused.
        if (!runOver_) StartRoutine(BuildBoard());
        return;
    case BoardOutcome::UnlockAndEnd:
        runOver_ = true;
        Unlock();
        if (UnderRootCanvas(engine(), kMessagePopUp)) {
            if (MenuManager* manager = MenuManager::OfRootCanvas(engine())) manager->ShowPopUpMessageCustomMessageText(kUnlockText);
        } else {
            OpenOrFallBack(engine(), nullptr, "the message pop-up \"" + std::string(kMessagePopUp) + "\" is missing");
        }
        return;
    }
}

void MemoryGameManager::Unlock() {
    // The losses are cleared even when the stop is not on the map and nothing can be unlocked.
    LostRuns::NoteWin(engine(), levelToUnlock);
    if (IsMiniGameStop(levelToUnlock)) {
        if (GameManager* gm = GameManager::instance.get()) gm->UnlockLevel(levelToUnlock);
    } else {
        Note("map stop " + std::to_string(levelToUnlock) + " is not a mini-game stop of the map; nothing is unlocked");
    }
    // Time stands still while the message is read; ContinueAfterMessage starts it again if the run
    // goes on.
    if (Timer* countdown = Timer::instance.get()) countdown->gamePaused = true;
}

void MemoryGameManager::EndRun(const std::string& why) {
    Note(why + "; the run ends");
    // A board that cannot be dealt is not the player's loss, so this path does not call NoteLoss.
    runOver_ = true;
    // The start one second after opening must not set the countdown going again.
    engine().routines().CancelInvokes(*this);
    if (Timer* countdown = Timer::instance.get()) countdown->gamePaused = true;
    SetCardsEnabled(engine(), false);
    gamePaused = true;
    OpenOrFallBack(engine(), UnderRootCanvas(engine(), Timer::timeUpPopUpPath), "the time-up pop-up is missing");
}

void MemoryGameManager::TimeUp(Engine& engine) {
    SetCardsEnabled(engine, false);
    gamePaused = true;
    if (LostRuns::NoteLoss(engine, levelToUnlock)) {
        // Lost often enough in a row: the stop opens anyway, with praise.
        if (MemoryGameManager* self = memoryGameManager.get()) self->runOver_ = true;
        // With runOver_ set above, closing the praise leads on to the end of the game instead of
        // restarting the countdown.
        LostRuns::OpenWithPraise(engine, levelToUnlock);
        return;
    }
    OpenOrFallBack(engine, UnderRootCanvas(engine, Timer::timeUpPopUpPath),
                   "the time-up pop-up \"" + std::string(Timer::timeUpPopUpPath) + "\" is missing");
}

void MemoryGameManager::SetCardsEnabled(Engine& engine, bool on) {
    // Works on the direct children of the "Cards" object rather than the `cards` list, so it needs
    // no manager instance.
    GameObject* holder = engine.scenes().Find("Cards");
    if (!holder) return;
    for (const auto& child : holder->children())
        if (auto* card = child->GetComponent<CardScript>()) card->SetEnabled(on);
}

void MemoryGameManager::OpenOrFallBack(Engine& engine, GameObject* popUp, const std::string& what) {
    // A null pop-up is allowed and goes straight to the fallbacks: the finished-game panel, the
    // time-up pop-up, then leaving the scene.
    MenuManager* manager = MenuManager::OfRootCanvas(engine);
    if (popUp && manager) {
        manager->ShowPopUpMenu(popUp);
        return;
    }
    Note(what);
    MemoryGameManager* self = memoryGameManager.get();
    // A panel that is the very pop-up that could not be opened is passed over, so the next
    // fallback gets its turn.
    if (self && self->finishedGamePanel && self->finishedGamePanel.get() != popUp) {
        self->runOver_ = true;
        self->FinishedGame();
        return;
    }
    GameObject* timeUp = UnderRootCanvas(engine, Timer::timeUpPopUpPath);
    if (timeUp && timeUp != popUp && manager) {
        if (self) self->runOver_ = true;
        manager->ShowPopUpMenu(timeUp);
        return;
    }
    // The last resort is to leave the mini-game, so the player is not stuck on a board with no
    // pop-up to close.
    Note("no pop-up to end the run in; back to the map");
    if (MiniGameManager* frame = MiniGameManager::Instance()) frame->ExitMiniGame();
    else engine.scenes().LoadScene(MiniGameManager::afterMiniGameScene);
}

}  // namespace garden
