/*
 * Runs the shell around a mini-game by switching objects under the root canvas and playing
 * animator states on them. Awake settles orientation and camera aspect; Start then picks one of
 * two openings from a flag in the key-value store, either the tap prompt or the tutorial. From
 * there the registered methods move the scene on: the tap sends the start message, closing hides
 * the tutorial after a wait, and leaving runs a curtain routine before the scene changes.
 */
#include "minigames/MiniGameManager.h"

#include "core/SceneQueries.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"

namespace garden {

GARDEN_GAME_VALUE(MiniGameManager::instance);

GARDEN_REGISTER(MiniGameManager) {
    kind.Method("OpenTutorial", &MiniGameManager::OpenTutorial)
        .Method("CloseTutorial", &MiniGameManager::CloseTutorial)
        .Method("TapScreenToStart", &MiniGameManager::TapScreenToStart)
        .Method("ExitMiniGame", &MiniGameManager::ExitMiniGame);
}

namespace {

// The object at `path` under the root canvas; a missing one is logged, since
// the frame cannot do its step without it.
GameObject* FrameObject(Engine& engine, std::string_view path) {
    GameObject* o = UnderRootCanvas(engine, path);
    if (!o) LogLine("Mini-game frame: no \"Canvas/" + std::string(path) + "\" in this scene; the step is skipped");
    return o;
}

// A missing object or animator is only logged, so the caller's later steps still run.
void PlayOn(Engine& engine, std::string_view path, const char* state) {
    if (GameObject* o = FrameObject(engine, path)) {
        if (auto* animator = o->GetComponent<Animator>()) animator->Play(state);
        else LogLine("Mini-game frame: \"Canvas/" + std::string(path) + "\" has no animator for \"" + state + "\"");
    }
}

void SetShown(Engine& engine, std::string_view path, bool shown) {
    if (GameObject* o = FrameObject(engine, path)) o->SetActive(shown);
}

}  // namespace

// Searches the scene only while the cached reference is empty. With no manager to be found it
// returns null, and the next call searches again.
MiniGameManager* MiniGameManager::Instance() {
    if (MiniGameManager* cached = instance.get()) return cached;
    MiniGameManager* found = Engine::Current().scenes().FindObjectOfType<MiniGameManager>();
    if (found) instance = found->ref<MiniGameManager>();
    return found;
}

const MiniGameManager::OrientationEntry* MiniGameManager::OrientationOf(std::string_view scene) {
    for (const OrientationEntry& entry : orientationTable)
        if (entry.scene == scene) return &entry;
    return nullptr;
}

void MiniGameManager::Awake() {
    // The orientation is read back after the table has been applied, so a scene that is not listed
    // but is already in landscape also gets its camera corrected: an aspect of 0.5 becomes 2.
    Screen& screen = engine().screen();
    if (const OrientationEntry* entry = OrientationOf(engine().scenes().activeSceneName()))
        screen.SetOrientation(entry->orientation);
    // A camera still set up for portrait is corrected for landscape.
    if (screen.orientation() == ScreenOrientation::LandscapeLeft)
        if (Camera* camera = engine().mainCamera(); camera && camera->aspect() < 1) camera->SetAspect(1 / camera->aspect());
}

void MiniGameManager::Start() {
    tapped = false;
    KeyValueStore& store = engine().store();
    if (store.HasKey(tutorialKey) && store.GetInt(tutorialKey, 0) == 1) {
        SetShown(engine(), curtainPath, false);
        SetShown(engine(), tapToStartPath, true);
        return;
    }
    PlayOn(engine(), curtainAnimatorPath, "LoadingGameplayDeparting");
    // Set on opening rather than on closing, so a tutorial left halfway still counts as shown and
    // the next Start takes the prompt branch.
    store.SetInt(tutorialKey, 1);
    SetShown(engine(), tutorialPath, true);
    Invoke("OpenTutorial", tutorialOpenDelay);
    OpenTutorial();
}

void MiniGameManager::OpenTutorial() { PlayOn(engine(), tutorialPath, "Open"); }

// Buttons on the close control and the body are disabled at once, so they take no further presses
// while the pop-up waits to be hidden.
void MiniGameManager::CloseTutorial() {
    PlayOn(engine(), tutorialPath, "MainMenuClosed");
    for (const char* path : {tutorialClosePath, tutorialBodyPath})
        if (GameObject* control = FrameObject(engine(), path))
            if (auto* button = control->GetComponent<Button>()) button->SetInteractable(false);
    StartRoutine(HideTutorialLater());
}

Routine MiniGameManager::HideTutorialLater() {
    co_await WaitForSeconds{tutorialHideDelay};
    SetShown(engine(), tutorialPath, false);
}

// Works once per Start. Without a main camera no message goes out, yet the prompt is still hidden
// and the tap counts as used.
void MiniGameManager::TapScreenToStart() {
    if (tapped) return;
    if (Camera* camera = engine().mainCamera()) camera->gameObject().SendMessage("StartGame");
    LogLine("Start Game message sent");
    tapped = true;
    SetShown(engine(), tapToStartPath, false);
}

// The time scale returns to 1 before the exit routine starts its wait, and the store is saved
// before the scene is left.
void MiniGameManager::ExitMiniGame() {
    if (leaving_) return;
    leaving_ = true;
    engine().time().SetTimeScale(1);
    engine().store().Save();
    StartRoutine(Exit());
}

Routine MiniGameManager::Exit() {
    SetShown(engine(), curtainPath, true);
    PlayOn(engine(), curtainAnimatorPath, "LoadingGameplayArriving");
    co_await WaitForSeconds{curtainSeconds};
    if (engine().scenes().LoadScene(afterMiniGameScene)) engine().scenes().LoadScene("Map");
}

}  // namespace garden
