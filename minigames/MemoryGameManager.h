// The memory game of the "MemoryGame" scene: a run is a sequence of ever larger
// boards of face-down cards, each picture on two cards. The manager builds the
// boards, keeps the points and decides, as pairs are found, when a board is
// complete, when the map stop is unlocked (after board 6) and when the run ends
// (after board 7). The cards themselves take the presses (CardScript) and the
// countdown limits the whole run (Timer).
//
// The map's mini-game button hands over `startingTime`, `levelToUnlock` and
// `currentLevel` before the scene loads. In the names of this class "level"
// always means a board of the memory game, never a map stop.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class CardScript;
class Sprite;
class Text;

// One board of the table: P pairs on columns × rows cards, laid out row by row
// from the first card, whose position is given in grid steps.
struct BoardLayout {
    int pictures;  // P; the board has 2P cards
    int columns;
    int rows;
    float firstX;  // × distanceBetweenCards
    float firstY;  // × distanceBetweenCards
};

// What a found pair means for the run.
enum class BoardOutcome { None, NextBoard, UnlockThenNextBoard, UnlockAndEnd };

class MemoryGameManager : public Component {
    GARDEN_COMPONENT(MemoryGameManager)
public:
    // --- class-wide values: they outlive the scene ---
    static std::vector<Ref<CardScript>> clickedCards;  // face-up cards awaiting the pair check, in press order
    static int hits;          // pairs found on the board on the table
    static int pairs;         // pairs found in the whole run
    static int levelsPassed;  // boards completed in the run
    static int currentLevel;  // the next board to build (one more than the board on the table; at most 10)
    static bool gamePaused;   // presses on cards are ignored while set
    static float startingTime;  // seconds on the countdown of a run
    static Ref<MemoryGameManager> memoryGameManager;  // the manager of the loaded memory scene
    static int levelToUnlock;  // map stop a win unlocks

    static constexpr int boardCount = 10;
    static constexpr std::array<BoardLayout, boardCount> boards{{
        {2, 2, 2, -0.5f, 1.0f},
        {3, 3, 2, -1.0f, 0.5f},
        {3, 2, 3, -0.5f, 1.0f},
        {6, 4, 3, -1.5f, 1.0f},
        {6, 3, 4, -1.0f, 1.5f},
        {8, 4, 4, -1.5f, 1.5f},
        {10, 5, 4, -2.0f, 1.5f},
        {15, 5, 6, -2.0f, 2.5f},
        {15, 6, 5, -2.5f, 2.0f},
        {18, 6, 6, -2.5f, 2.5f},
    }};
    // Countdown used when the handed-over starting time is unusable.
    static constexpr float fallbackStartingTime = 90;
    static constexpr float longestStartingTime = 24 * 60 * 60;

    // --- set in the scene ---
    std::vector<Ref<CardScript>> cards;         // board cards first, in layout order
    std::vector<const Sprite*> cardBacks;       // one is chosen for the whole scene
    std::vector<const Sprite*> listOfAllSprites;  // face pictures not on the board on the table
    std::vector<const Sprite*> selectedSprites;   // face pictures of the board; position = pair index
    std::vector<int> randomizedIndices;           // pair index of each board card, in layout order
    const Sprite* backImage = nullptr;            // the back chosen for the scene
    float distanceBetweenCards = 1.7f;            // grid step, world units
    float timeForLevelCompleted = 0;              // seconds added per completed board
    Ref<Text> pointsText;
    int pointsForPair = 0;
    int pointsForCompletedLevel = 0;
    Ref<GameObject> menuManager;        // carries the MenuManager FinishedGame uses
    Ref<GameObject> finishedGamePanel;  // opened by FinishedGame; may be absent
    Ref<Text> finishMessage;
    std::vector<std::string> finishMessages{"Great job!", "Well done!", "Congratulations!", "Awesome!"};

    // Starts a run.
    void Awake() override;

    // Un-pauses the countdown.
    void StartGame();
    void PauseGame();
    void UnpauseGame();
    // Builds the board `currentLevel`.
    void SetAppropriateLevel();
    // Starts the run again and reloads the scene.
    void RestartCurrentLevel();
    // Opens the finished-game panel with one of the finish messages.
    void FinishedGame();
    // The message pop-up's control: closes it, then plays on (after board 6)
    // or, once the run is over, opens the finished-game panel.
    void ContinueAfterMessage();

    // --- board building ---
    Routine BuildBoard();
    void SelectSpritesForGame();
    void RandomizeIndices();
    void SetSpritesAndIndicesToCards();
    void TurnAllCardsToBack();
    void ShowPoints();

    // --- rules, as plain functions ---
    // Points shown for `pairs` pairs and `boards` completed boards.
    int Points() const { return pairs * pointsForPair + levelsPassed * pointsForCompletedLevel; }
    // What finding a pair means, by the pairs found on the board and `currentLevel`.
    static BoardOutcome OutcomeOf(int hits, int currentLevel);
    // World position of card `j` on board `board` (1 to 10).
    static Vec3 CardPosition(int board, int j, float distanceBetweenCards);
    // Whether the map has a stop `stop` that a mini-game unlocks.
    static bool IsMiniGameStop(int stop);

    // A found pair's consequence: the next board, the unlock, the end of the run.
    void PairFound();
    // The time-up in `engine`'s scene: the cards stop, presses are ignored, the
    // time-up pop-up opens.
    static void TimeUp(Engine& engine);
    // Disables (or enables) the CardScript of every child of "Cards".
    static void SetCardsEnabled(Engine& engine, bool on);
    // Opens `popUp` through the root canvas's menu manager. When it is missing:
    // logs `what`, then opens the first other pop-up the run can end in, or
    // leaves for the map, so that the child is never stuck.
    static void OpenOrFallBack(Engine& engine, GameObject* popUp, const std::string& what);
    // The starting time, made usable (logged and replaced when it is not).
    static float CountdownLength();
    // This run's countdown: the starting time, and more after lost runs in a
    // row at the stop (LostRuns).
    static float RunStartingTime(Engine& engine);
    bool runOver() const { return runOver_; }

private:
    void Unlock();
    void EndRun(const std::string& why);
    bool CanDeal(int board);

    bool runOver_ = false;  // board 7 done, the time ran out, or a board could not be dealt
};

}  // namespace garden
