/*
 * Generates a playable memory-game scene as JSON and plays it the way a finger would. The
 * constructor registers the scene with the harness, and opening it boots the persistent objects
 * and loads it. From then on the helpers read live state through the static manager and timer
 * pointers, so most of them need an open scene. Finding a pair and clearing a board are built from
 * single presses, each followed by enough simulated time to pass the game's own delays.
 */
#include "MemoryFixture.h"

#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"

namespace garden::testing {

namespace {

// MemorySceneJson indexes these names modulo 22, the length of this list. The two have to change
// together, or the index runs past the end or leaves names unused.
const char* kFaces[] = {"apple",   "pear",  "cherry",    "banana",  "orange", "strawberry", "grapes",
                        "lemon",   "watermelon", "tulip", "daisy",   "sunflower", "rose", "bluebell",
                        "ladybug", "snail", "bee",       "butterfly", "bird", "frog",       "caterpillar",
                        "hedgehog"};
const char* kBacks[] = {"back-leaf", "back-sun", "back-flower"};

// Writes a JSON array of strings: {"a", "b"} becomes ["a", "b"] and an empty vector becomes [].
// Items are not escaped, so they must not contain quotes or backslashes.
std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
    return out + "]";
}

}  // namespace

std::string MemorySceneJson(const MemoryScene& s) {
    std::vector<std::string> cardPaths, faces, backs;
    std::string cards;
    // Names count from 1, and cardPaths gets them in the same order as the objects. Each card
    // starts at y = -40, outside a view that reaches only 10 units from the centre.
    for (int i = 1; i <= s.cards; ++i) {
        cardPaths.push_back("Cards/Card" + std::to_string(i));
        cards += std::string(i > 1 ? "," : "") + R"({ "name": "Card)" + std::to_string(i) +
                 R"(", "position": [0, -40, 0], "components": [
              { "kind": "SpriteRenderer", "sprite": "memory/back-leaf" },
              { "kind": "BoxCollider2D", "size": [1.5, 1.5] },
              { "kind": "Animator", "controller": "Card" }, { "kind": "CardScript" } ] })";
    }
    // A pool larger than the name list repeats pictures: index 22 gives 22 % 22 = 0, "apple"
    // again.
    for (int i = 0; i < s.faces; ++i) faces.push_back(std::string("memory/face-") + kFaces[i % 22]);
    for (int i = 0; i < s.backs; ++i) backs.push_back(std::string("memory/") + kBacks[i % 3]);
    std::string popUps;
    // Puts the comma before a piece only when another precedes it, so any combination of flags
    // stays valid JSON. The pieces start inactive, so a pop-up counts as shown only after
    // something opens it.
    auto add = [&](bool on, const char* piece) {
        if (!on) return;
        popUps += std::string(popUps.empty() ? "" : ",") + R"({ "include": "pieces/memory/)" + piece +
                  R"(.json", "active": false })";
    };
    add(s.messagePopUp, "PopUpMessage");
    add(s.timeUpPopUp, "PopUpTimeUp");
    add(s.finishedPanel, "PopUpFinished");
    // The quotes are part of the string because the other choice is a bare JSON null.
    const std::string finished = s.finishedPanel ? R"("Canvas/PopUps/PopUpFinished")" : "null";
    const std::string finishText =
        s.finishedPanel ? R"("Canvas/PopUps/PopUpFinished/AnimationHolder/Body/ContentHolder/TextBG/TextFinish")" : "null";
    // The state names here are the ones tests compare with CardState. The turn clips call the
    // card's TurnToImage or TurnBack's TurnToBack halfway, at 0.1 of 0.2 s, while "Paired" comes
    // at the very end of its clip.
    return R"({ "scene": "MemoryFixture",
      "controllers": { "Card": { "default": "CardIdle", "states": {
        "CardIdle": { "clip": { "length": 0, "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": [1, 1] } ] } ] } },
        "TurnFront": { "clip": { "length": 0.2, "events": [ { "t": 0.1, "method": "TurnToImage" } ] } },
        "TurnBack": { "clip": { "length": 0.2, "events": [ { "t": 0.1, "method": "TurnToBack" } ] } },
        "DoneAnimation": { "clip": { "length": 0.2, "events": [ { "t": 0.2, "method": "Paired" } ] } } } } },
      "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
          { "kind": "Camera", "orthographicSize": 10 },
          { "kind": "MemoryGameManager", "cards": )" +
           List(cardPaths) + R"(, "cardBacks": )" + List(backs) + R"(, "listOfAllSprites": )" + List(faces) +
           R"(, "timeForLevelCompleted": )" + std::to_string(s.timeForLevelCompleted) +
           R"(, "pointsText": "Canvas/Points", "pointsForPair": )" + std::to_string(s.pointsForPair) +
           R"(, "pointsForCompletedLevel": )" + std::to_string(s.pointsForCompletedLevel) +
           R"(, "menuManager": "Canvas", "finishedGamePanel": )" + finished + R"(, "finishMessage": )" + finishText +
           R"( } ] },
      { "name": "Cards", "children": [ )" +
           cards + R"( ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas", "referenceResolution": [1080, 1920] },
                                          { "kind": "MenuManager" }, { "kind": "MiniGameManager" } ], "children": [
        { "name": "Countdown", "rect": { "position": [0, 850], "size": [300, 120] },
          "components": [ { "kind": "Text", "text": "", "raycastTarget": false }, { "kind": "Timer" } ] },
        { "name": "Points", "rect": { "position": [300, 850], "size": [200, 120] },
          "components": [ { "kind": "Text", "text": "", "raycastTarget": false } ] },
        { "name": "PopUps", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [ )" +
           popUps + R"( ] } ] } ] })";
}

MemoryGame::MemoryGame(MemoryScene scene, HarnessOptions options) : game_(std::move(options)) {
    game_.AddScene("MemoryFixture", MemorySceneJson(scene));
}

// A failed assertion leaves only this function, so the caller carries on without a loaded scene.
void MemoryGame::Open() {
    ASSERT_FALSE(CreatePersistentObjects(game_.engine()).has_value());
    game_.Load("MemoryFixture");
}

void MemoryGame::OpenAndStart() {
    Open();
    // The 1 s countdown start is the longer of the two waits; the extra 0.05 s makes sure it has
    // passed.
    game_.Seconds(1.05);
}

void MemoryGame::ClearFirstBoard(int board, int stop) {
    // Both statics have to be set before the scene opens, because the first deal already uses the
    // starting board.
    MemoryGameManager::levelToUnlock = stop;
    MemoryGameManager::currentLevel = board;
    OpenAndStart();
    ASSERT_EQ(BoardOnTable(), board);
    ClearBoard();
}

MemoryGameManager& MemoryGame::manager() { return *MemoryGameManager::memoryGameManager.get(); }
Timer& MemoryGame::timer() { return *Timer::instance.get(); }

// n must be at least 1: 0 would turn into a huge unsigned index.
CardScript& MemoryGame::Card(int n) { return *manager().cards[size_t(n - 1)].get(); }

int MemoryGame::BoardOnTable() {
    // Once a board is built, currentLevel is one more than it, except after board 10.
    const int next = MemoryGameManager::currentLevel;
    // Board 10 is recognised by its 36 entries. Otherwise currentLevel 3 means board 2 is on the
    // table. Before the first deal the result is one too low.
    return manager().randomizedIndices.size() == 36 ? 10 : next - 1;
}

std::vector<CardScript*> MemoryGame::BoardCards() {
    std::vector<CardScript*> out;
    // The card list can be longer than the board, so the number of dealt indices sets the limit.
    // The pointers stay owned by the scene.
    for (size_t j = 0; j < manager().randomizedIndices.size(); ++j) out.push_back(manager().cards[j].get());
    return out;
}

void MemoryGame::Press(CardScript& card) {
    Camera* camera = game_.engine().mainCamera();
    const Vec3 s = camera->WorldToScreenPoint(card.gameObject().position());
    // Screen points count y from the bottom and the driver from the top: at height 1920, y = 1500
    // becomes 420.
    const Vec2 topLeft{s.x, float(game_.engine().screen().height()) - s.y};
    game_.driver().PointerDown(topLeft);
    game_.Step();
    game_.driver().PointerUp(topLeft);
    game_.Step();
}

std::pair<CardScript*, CardScript*> MemoryGame::Mismatch() {
    auto cards = BoardCards();
    for (CardScript* a : cards)
        for (CardScript* b : cards)
            if (!a->done && !b->done && a->image != b->image) return {a, b};
    return {nullptr, nullptr};
}

std::pair<CardScript*, CardScript*> MemoryGame::Pair() {
    auto cards = BoardCards();
    for (CardScript* a : cards)
        for (CardScript* b : cards)
            if (a != b && !a->done && !b->done && a->image == b->image) return {a, b};
    return {nullptr, nullptr};
}

void MemoryGame::FindPair() {
    auto [a, b] = Pair();
    ASSERT_NE(a, nullptr) << "no pair left on the board";
    Press(*a);
    Press(*b);
    // The pair check comes half a second after the second press; 0.05 s is margin.
    game_.Seconds(0.55);
}

void MemoryGame::ClearBoard() {
    const int board = BoardOnTable();
    const int p = MemoryGameManager::boards[size_t(board - 1)].pictures;
    // Starts from the hits already made, so a half-cleared board works: with 1 of 2 pairs found,
    // one more is sought. hits is read once, before the next deal resets it.
    for (int i = MemoryGameManager::hits; i < p; ++i) FindPair();
    game_.Seconds(0.35);
}

std::string MemoryGame::TimerText() { return game_.Get<Text>("Canvas/Countdown")->text; }
std::string MemoryGame::PointsText() { return game_.Get<Text>("Canvas/Points")->text; }

bool MemoryGame::Shown(const std::string& path) {
    GameObject* o = game_.Find("Canvas/" + path);
    // A path that does not exist counts as hidden, and so does an active object under an inactive
    // parent.
    return o && o->activeInHierarchy();
}

std::string MemoryGame::CardState(CardScript& card) {
    return card.GetComponent<Animator>()->currentStateName();
}

}  // namespace garden::testing
