/*
 * Runs one round of slicing, from the tutorial to the win or loss. Start works out the goal, stops
 * game time and disables the component; UnPause and EnableManager each lift one of the two.
 * FixedUpdate then turns pointer movement into a swipe class, and Update hands that class to
 * ShatterHit with the object under the held pointer. The round ends through
 * UnlockLevelIfEnoughPoints, which compares score with goal, or through EndByBomb, which does not.
 * Both set ended_ first and leave the count of lost runs to LostRuns.
 */
#include "minigames/FruitSliceManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameAsking.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "core/SceneQueries.h"
#include "minigames/FruitSpawner.h"
#include "minigames/LostRuns.h"
#include "minigames/ShatterHit.h"
#include "minigames/StopwatchScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_GAME_VALUE(FruitSliceManager::levelToUnlock, 1);
GARDEN_GAME_VALUE(FruitSliceManager::pointsToScore, FruitSliceManager::defaultPointsToScore);
GARDEN_GAME_VALUE(FruitSliceManager::instance);
GARDEN_GAME_VALUE(FruitSliceManager::score, 0);

GARDEN_REGISTER(FruitSliceManager) {
    kind.Field("scoreText", &FruitSliceManager::scoreText)
        .Field("goalText", &FruitSliceManager::goalText)
        .Field("splashEffects", &FruitSliceManager::splashEffects)
        .Field("explosion", &FruitSliceManager::explosion)
        .Field("tutorial", &FruitSliceManager::tutorial)
        .Field("timeUpHeader", &FruitSliceManager::timeUpHeader)
        .Field("timeUpMessage", &FruitSliceManager::timeUpMessage)
        .Field("boomPicture", &FruitSliceManager::boomPicture);
    kind.Method("UnlockLevelIfEnoughPoints", &FruitSliceManager::UnlockLevelIfEnoughPoints)
        .Method("EndGame", &FruitSliceManager::EndGame)
        .Method("RestartLevel", &FruitSliceManager::RestartLevel)
        .Method("UnPause", &FruitSliceManager::UnPause)
        .Method("EnableManager", &FruitSliceManager::EnableManager)
        .Method("LeaveGame", &FruitSliceManager::LeaveGame);
}

namespace {

constexpr float kSliceForce = 60;
constexpr float kSwipeThreshold = 7;  // pixels per physics step, per axis

}  // namespace

// The order of the tests decides the class: a small y gives 2 whatever x is, and only then does a
// small x give 3. So {3, 2} gives 2, {3, 20} gives 3, {20, 20} gives 1 and {20, -20} gives 0. No
// movement at all gives 3, not 2.
int FruitSliceManager::SwipeClass(Vec3 d) {
    if (d.x == 0 && d.y == 0 && d.z == 0) return 3;
    if (std::fabs(d.y) <= kSwipeThreshold) return 2;
    if (std::fabs(d.x) <= kSwipeThreshold) return 3;
    return (d.x > 0) == (d.y > 0) ? 1 : 0;
}

// ---------------------------------------------------------------- run start

void FruitSliceManager::Awake() {
    // The first manager keeps the slot. A second one destroys its own object at once, so it must
    // return without touching its members again.
    if (instance) {
        engine().scenes().DestroyNow(gameObject());
        return;
    }
    instance = ref<FruitSliceManager>();
}

void FruitSliceManager::Start() {
    trail_ = nullptr;
    if (auto* trail = gameObject().GetComponentInChildren<ParticleSystem>()) {
        trail_ = trail->ref<ParticleSystem>();
        trail->SetEmitting(false);  // only while the pointer is held
    }
    if (pointsToScore <= 0) {
        // A goal the run reaches without slicing anything would unlock the stop unwon.
        LogLine("Fruit slice goal " + std::to_string(pointsToScore) + " is not above 0; playing for " +
                std::to_string(defaultPointsToScore) + " points");
        pointsToScore = defaultPointsToScore;
    }
    goal = LostRuns::EasierGoal(pointsToScore, LostRuns::Easings(engine(), levelToUnlock));
    ended_ = false;
    score = 0;
    // Adding 0 just draws the label: the relaxed-play ending in UpdateScore needs an amount above
    // 0.
    UpdateScore(0);
    UpdateGoal();
    if (MenuManager* menus = MenuManager::OfRootCanvas(engine()); menus && tutorial) menus->ShowPopUpMenu(tutorial.get());
    // Two separate stops hold the run behind the tutorial: time scale 0 freezes game time, and the
    // disabled component slices nothing. Both UnPause and EnableManager are needed to begin.
    engine().time().SetTimeScale(0);
    SetEnabled(false);
}

void FruitSliceManager::EnableManager() { SetEnabled(true); }

void FruitSliceManager::UnPause() { engine().time().SetTimeScale(1); }

// ---------------------------------------------------------------- swiping and slicing

void FruitSliceManager::FixedUpdate() {
    const Vec3 pointer = engine().input().mousePosition();
    // A zero lastPos counts as not yet set. Taking the pointer's own position makes the first
    // movement zero, class 3, instead of a long jump from the origin.
    if (lastPos == Vec3{0, 0, 0}) lastPos = pointer;
    currentPos = pointer;
    dif = currentPos - lastPos;
    lastPos = currentPos;
    vectorIndex = SwipeClass(dif);
}

void FruitSliceManager::Update() {
    // A finger on the back key's question answers it; it slices nothing behind.
    const bool held = engine().input().pointerHeld() && !GameIsAsking(engine());
    if (trail_) trail_->SetEmitting(held);
    if (!held) return;
    Camera* camera = FindMainCamera(engine());
    if (!camera) return;
    const Vec3 p = camera->ScreenToWorldPoint(engine().input().mousePosition());
    // Physics steps and frames need not match, so vectorIndex is the class of the latest physics
    // step and may serve several frames.
    if (Collider2D* hit = engine().physics().OverlapPoint({p.x, p.y})) ShatterHit(hit->gameObject(), kSliceForce, vectorIndex, this);
    if (trail_) trail_->gameObject().SetPosition({p.x, p.y, -9});
}

void FruitSliceManager::OnDisable() {
    // The run stops slicing: the trail no longer follows a finger.
    if (trail_) trail_->SetEmitting(false);
}

// ---------------------------------------------------------------- score and effects

void FruitSliceManager::UpdateScore(int amount) {
    score += amount;
    if (scoreText) scoreText->SetText(std::to_string(score));
    if (GlobalVariables::relaxedPlay && amount > 0 && score >= goal && !ended_) {
        // Without a clock the run ends as soon as the goal is reached.
        StopwatchScript::stopTimer = true;
        if (GameObject* o = engine().scenes().Find("FruitSpawner"))
            if (auto* spawner = o->GetComponent<FruitSpawner>()) spawner->SetEnabled(false);
        // Disabling runs OnDisable, which stops the trail. The score has reached the goal here, so
        // the call below takes the winning branch, and the ended_ it sets keeps later points from
        // ending the run twice.
        SetEnabled(false);
        UnlockLevelIfEnoughPoints();
    }
}

void FruitSliceManager::UpdateGoal() {
    if (goalText) goalText->SetText("\\ " + std::to_string(goal));
}

void FruitSliceManager::Splash(Vec3 position) {
    if (splashEffects.empty()) return;
    const ObjectTemplate* splash = splashEffects[size_t(engine().random().Range(0, int(splashEffects.size())))];
    if (splash) engine().scenes().Instantiate(*splash, position);
}

void FruitSliceManager::Boom(Vec3 position) {
    if (explosion) engine().scenes().Instantiate(*explosion, position);
}

// ---------------------------------------------------------------- end of the run

void FruitSliceManager::UnlockLevelIfEnoughPoints() {
    ended_ = true;
    // Reaching the goal exactly is a win. On a loss EndGame is skipped when the stop opened
    // anyway, so the time-up pop-up does not cover the praise.
    if (score < goal) {
        if (!OpenedAfterLoss()) EndGame();
        return;
    }
    // Done before the checks below, so a win clears the count even when there is no game manager
    // or no such stop on the map.
    LostRuns::NoteWin(engine(), levelToUnlock);
    if (MenuManager* menus = MenuManager::OfRootCanvas(engine()))
        menus->ShowPopUpMessage("CONGRATULATIONS!", "Level successfully unlocked!");
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Only a stop the map has (stop 1 is the hand-over's default).
    if (levelToUnlock < 1 || levelToUnlock > gm->LastMiniGameStop()) {
        LogLine("Fruit slice: map stop " + std::to_string(levelToUnlock) + " is not on the map; nothing is unlocked");
        return;
    }
    gm->UnlockLevel(levelToUnlock);
}

void FruitSliceManager::EndGame() { MenuManager::ShowPopUpUnderRootCanvas(engine(), "PopUps/PopUpTimeUp"); }

void FruitSliceManager::EndByBomb() {
    // The score is not looked at: a bomb loses the run even with the goal already reached.
    ended_ = true;
    if (OpenedAfterLoss()) return;
    if (timeUpHeader) {
        // The font size is capped rather than set: a header at 60 drops to 46, one at 40 stays at
        // 40.
        timeUpHeader->SetText(bombLine);
        // The longer line keeps to one row of the ribbon.
        timeUpHeader->fontSize = std::min(timeUpHeader->fontSize, bombLineFontSize);
    }
    if (timeUpMessage) timeUpMessage->SetActive(false);
    if (boomPicture) boomPicture->SetActive(true);
    EndGame();
}

bool FruitSliceManager::OpenedAfterLoss() {
    if (!LostRuns::NoteLoss(engine(), levelToUnlock)) return false;
    LostRuns::OpenWithPraise(engine(), levelToUnlock);
    return true;
}

void FruitSliceManager::RestartLevel() {
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
    engine().time().SetTimeScale(1);
}

void FruitSliceManager::LeaveGame() {
    // Start or a pause may have left the time scale at 0; the next scene must not begin with game
    // time standing still.
    engine().time().SetTimeScale(1);
    engine().scenes().LoadScene(engine().scenes().SceneExists("LoadingAfterMiniGame") ? "LoadingAfterMiniGame" : "Map");
}

}  // namespace garden
