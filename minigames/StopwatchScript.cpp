/*
 * Drives the fruit slice clock frame by frame. Start clears the shared stop flag, Update counts
 * down and shows whole seconds, and TimeUp switches off spawning and slicing before the points are
 * judged. Because the flag is static, other code such as a bomb hit can halt the clock without
 * holding a reference to it.
 */
#include "minigames/StopwatchScript.h"

#include <string>

#include "core/GameAsking.h"
#include "core/GlobalVariables.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/FruitSpawner.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_GAME_VALUE(StopwatchScript::stopTimer, false);

GARDEN_REGISTER(StopwatchScript) {
    kind.Field("timerText", &StopwatchScript::timerText).Field("startingTime", &StopwatchScript::startingTime);
    kind.Method("TimeUp", &StopwatchScript::TimeUp);
}

void StopwatchScript::Start() {
    // The flag outlives the component, so a stop left by an earlier run would otherwise keep this
    // one from counting.
    stopTimer = false;
    // A grown-up chose play without a clock: it is put away and never runs out.
    if (GlobalVariables::relaxedPlay) gameObject().SetActive(false);
}

void StopwatchScript::Update() {
    if (stopTimer || GameIsAsking(engine())) return;
    startingTime -= FrameTime::deltaTime();
    // From 1.02, a frame of 0.03 seconds leaves 0.99, which shows as 0 and ends the run.
    const int n = int(startingTime);  // truncated toward zero
    if (timerText) timerText->SetText(std::to_string(n));
    if (n <= 0) {
        TimeUp();
        // Keeps TimeUp from running again on the next frame.
        stopTimer = true;
    }
}

void StopwatchScript::TimeUp() {
    if (engine().scenes().activeSceneName() != "MiniGameFruitSlice") return;
    SceneManager& scenes = engine().scenes();
    if (GameObject* o = scenes.Find("FruitSpawner"))
        if (auto* spawner = o->GetComponent<FruitSpawner>()) spawner->SetEnabled(false);
    if (GameObject* o = scenes.Find("FruitSliceController"))
        if (auto* manager = o->GetComponent<FruitSliceManager>()) manager->SetEnabled(false);
    if (FruitSliceManager* manager = FruitSliceManager::instance.get()) manager->UnlockLevelIfEnoughPoints();
}

}  // namespace garden
