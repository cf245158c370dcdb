// The fruit slice game's manager, on "FruitSliceController": score and goal,
// the tutorial at the start, slicing whatever lies under the held pointer,
// the swipe direction that picks the cut, and the end of the run. Its
// class-wide hand-over values are written by the map's mini-game button
// before the "MiniGameFruitSlice" scene loads.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class ObjectTemplate;
class ParticleSystem;
class Text;

class FruitSliceManager : public Component {
    GARDEN_COMPONENT(FruitSliceManager)
public:
    static int levelToUnlock;  // map stop a win unlocks
    static int pointsToScore;  // score to reach
    // The goal of a run opened without a hand-over, and of a stop the game
    // manager holds no goal for.
    static constexpr int defaultPointsToScore = 2000;
    static Ref<FruitSliceManager> instance;
    static int score;
    // What the time-up pop-up says after a bomb.
    static constexpr const char* bombLine = "Boom! Let's try again!";
    static constexpr float bombLineFontSize = 46;

    Ref<Text> scoreText;
    Ref<Text> goalText;
    std::vector<const ObjectTemplate*> splashEffects;
    const ObjectTemplate* explosion = nullptr;
    Ref<GameObject> tutorial;
    // The time-up pop-up's look after a bomb: its header reads the bomb line,
    // `boomPicture` is shown and `timeUpMessage` hidden. Each may be empty.
    Ref<Text> timeUpHeader;
    Ref<GameObject> timeUpMessage;
    Ref<GameObject> boomPicture;

    // This run's goal: `pointsToScore`, lower after lost runs in a row at the
    // stop (LostRuns). Set at the first frame.
    int goal = 0;

    int vectorIndex = 0;  // swipe direction class, 0 to 3
    Vec3 lastPos{0, 0, 0}, currentPos{0, 0, 0}, dif{0, 0, 0};  // screen pixels

    // The swipe direction class of one physics step's pointer movement.
    static int SwipeClass(Vec3 movement);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    void UpdateScore(int amount);
    void UpdateGoal();
    void Splash(Vec3 position);
    void Boom(Vec3 position);
    void UnlockLevelIfEnoughPoints();
    void EndGame();
    // A sliced bomb ended the run: the time-up pop-up, saying so.
    void EndByBomb();
    // The run is lost (time up short of the goal, or a bomb): counted, and the
    // stop opens anyway after enough of them. True when it opened.
    bool OpenedAfterLoss();
    void RestartLevel();
    void UnPause();
    // Controls of the scene: the tutorial's start enables the manager again;
    // leaving goes to "LoadingAfterMiniGame" when the game has that scene,
    // else straight to "Map".
    void EnableManager();
    void LeaveGame();

private:
    Ref<ParticleSystem> trail_;
    bool ended_ = false;  // the run reached its end (goal, time or bomb)
};

}  // namespace garden
