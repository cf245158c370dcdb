/*
 * Runs a mini-game menu whose buttons are scene objects hit by a ray rather than interface
 * controls. Update turns input into presses, releases and the back key; a release on the object
 * that was pressed goes by name through ActOn, which starts, restarts, leaves, pauses or resumes
 * the game. Holding the game means clearing canPlay and moving the tagged buttons to a layer the
 * hit test skips, so gameplay code has to watch canPlay itself. InitializeGame has to run before
 * the pop-ups can be relied on, since it looks up their holders by name. The score is static and
 * outlives a controller, so leaving, restarting and destruction each set it to 0.
 */
#include "minigames/ButtonsScript.h"

#include <cmath>
#include <cstdio>

#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Host.h"
#include "platform/Markup.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/anim/Animation.h"
#include "platform/net/Reachability.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(ButtonsScript) {
    kind.Field("tutorialHolder", &ButtonsScript::tutorialHolder)
        .Field("pauseHolder", &ButtonsScript::pauseHolder)
        .Field("finalPopUpHolder", &ButtonsScript::finalPopUpHolder)
        .Field("gameplayScene", &ButtonsScript::gameplayScene)
        .Field("initializeOnStart", &ButtonsScript::initializeOnStart);
    // The bound name "InitializeGame" leads to StartInitializeGame, because the coroutine has to
    // be handed to StartRoutine; the other names match their methods.
    kind.Method("RestartGame", &ButtonsScript::RestartGame)
        .Method("ExitGame", &ButtonsScript::ExitGame)
        .Method("PauseGame", &ButtonsScript::PauseGame)
        .Method("ResumeGame", &ButtonsScript::ResumeGame)
        .Method("ShowPauseScreen", &ButtonsScript::ShowPauseScreen)
        .Method("HidePauseScreen", &ButtonsScript::HidePauseScreen)
        .Method("HideTutorial", &ButtonsScript::HideTutorial)
        .Method("ShowFinal", &ButtonsScript::ShowFinal)
        .Method("AddScore", &ButtonsScript::AddScore)
        .Method("AddCoins", &ButtonsScript::AddCoins)
        .Method("InitializeGame", &ButtonsScript::StartInitializeGame)
        .Method("ActOn", &ButtonsScript::ActOn);
}

GARDEN_GAME_VALUE(ButtonsScript::instance);
GARDEN_GAME_VALUE(ButtonsScript::playerScore, 0);

namespace {

constexpr const char* kButtonTag = "Button";
constexpr const char* kWatchedTutorialKey = "WatchedTutorial";
constexpr const char* kLoadingGateClip = "LoadingGateOpen";
constexpr const char* kLoadingGatePath = "LoadingGateHolder/AnimationHolder";
constexpr const char* kScoreTextPath = "AnimationHolder/BlackPopUp/ScoreText";
// The mini-game frame lives in its own files; it is reached by name so that a
// menu works with or without it.
constexpr const char* kFrameKind = "MiniGameManager";
constexpr const char* kFrameExit = "ExitMiniGame";
constexpr const char* kHomeScene = "Home";
constexpr float kPressedScale = 0.9f;

// The text is cut to fit the buffer if the numbers are huge, since snprintf never writes past the
// given size. A pointer at (12.34, 5, 0) gives "(12.3, 5.0, 0.0)".
std::string PointerText(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

// The first component of the kind named `kindName` on a shown object of the
// active scene, or nullptr (also when no such kind is linked into the game).
Component* FindComponentOfKind(Engine& engine, std::string_view kindName) {
    const ComponentKindBase* kind = Registry::Global().Find(kindName);
    if (!kind) return nullptr;
    Component* found = nullptr;
    engine.scenes().ForEachObject(
        [&](GameObject& o) {
            // The walk is not stopped at a match, so later objects are turned away here and the
            // first match wins.
            if (found || o.scene() != &engine.scenes().active()) return;
            if (Component* c = o.GetComponent(*kind); c && c->enabled()) found = c;
        },
        false);
    return found;
}

}  // namespace

// A successful search is cached, so later calls skip it. A failed one stores an empty Ref, and the
// next call searches again. Callers must handle nullptr, which also comes back when no engine is
// running.
ButtonsScript* ButtonsScript::Instance() {
    if (ButtonsScript* b = instance.get()) return b;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    ButtonsScript* found = engine->scenes().FindObjectOfType<ButtonsScript>();
    instance = found ? found->ref<ButtonsScript>() : Ref<ButtonsScript>();
    return found;
}

// The reachability probe is only started here; its answer arrives later through FollowProbe, so
// internetOK means nothing until internetCheckDone is true.
void ButtonsScript::Start() {
    engine().host().SetScreenNeverSleeps(true);
    engine().reachability().Start();
    ReportButtonsWithoutCollider();
    if (initializeOnStart) StartInitializeGame();
}

void ButtonsScript::Update() {
    FollowProbe();
    Input& input = engine().input();
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still finds its mouseDownObject and acts.
    if (input.pointerPressedThisFrame()) OnPress();
    if (input.pointerReleasedThisFrame()) OnRelease();
    if (input.backReleasedThisFrame()) OnBack();
}

// The back key pauses a game that is being played; anywhere else it leaves.
void ButtonsScript::OnBack() {
    // ShowPauseScreen clears canPlay, so a second back key press while the pause screen is up
    // leaves the game.
    GameObject* pause = pauseHolder.get();
    if (pause && canPlay) ShowPauseScreen();
    else ExitGame(false);
}

void ButtonsScript::OnDestroy() { playerScore = 0; }

// Polled each frame until the probe is done, then latched by probeFollowed_, so the result is
// copied and a failure logged just once.
void ButtonsScript::FollowProbe() {
    if (probeFollowed_) return;
    Reachability& probe = engine().reachability();
    if (!probe.done()) return;
    internetOK = probe.reachable();
    internetCheckDone = true;
    probeFollowed_ = true;
    if (!internetOK) engine().log().Write("ButtonsScript: no internet (" + probe.error() + ")");
}

// ---------------------------------------------------------------- pressing

GameObject* ButtonsScript::HitObject(Vec3 screen) const {
    Camera* camera = engine().mainCamera();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(screen);
    // The nearest box along the ray; at the same depth the object drawn later
    // (later in the tree, so on top) is the one the finger sees.
    constexpr float kSameDepth = 1e-4f;
    GameObject* nearest = nullptr;
    float best = kHitDistance;
    engine().scenes().ForEachObject(
        [&](GameObject& o) {
            // This layer test is what makes held buttons deaf: PauseGame and ShowFinal move them
            // to kIgnoredLayer. No tag is tested, so an untagged object with a box in front of a
            // button takes the hit instead of it.
            if (o.layer() == kIgnoredLayer || !o.activeInHierarchy()) return;
            for (BoxCollider* box : o.GetComponents<BoxCollider>()) {
                if (!box->enabled()) continue;
                const auto t = box->IntersectRay(ray.origin, ray.direction);
                if (!t || *t > kHitDistance) continue;
                // The first hit is taken whatever its depth; after that a box must be nearer or
                // within kSameDepth of the best. With boxes at 10 and then 10.00005, the later one
                // wins.
                if (!nearest || *t < best - kSameDepth || std::fabs(*t - best) <= kSameDepth) {
                    nearest = &o;
                    // Keeping the smaller depth stops a run of near ties from creeping away from
                    // the camera: after 10 and 10.00005, best is still 10.
                    best = std::fmin(best, *t);
                }
            }
        },
        false);
    return nearest;
}

// Any hit object is remembered, but only one tagged "Button" gets the pressed look.
void ButtonsScript::OnPress() {
    const Vec3 pointer = engine().input().mousePosition();
    GameObject* hit = HitObject(pointer);
    mouseDownObject = hit ? hit->ref() : Ref<GameObject>();
    if (hit && hit->CompareTag(kButtonTag)) AnimateButton(hit, 1);
    engine().log().Write(PointerText(pointer));
    engine().log().Write(hit ? hit->name() : "null");
}

void ButtonsScript::OnRelease() {
    GameObject* down = mouseDownObject.get();
    // The look is restored on the object that was pressed, wherever the pointer is now, so sliding
    // off a button does not leave it small.
    if (down && down->CompareTag(kButtonTag)) AnimateButton(down, 2);
    GameObject* up = HitObject(engine().input().mousePosition());
    mouseUpObject = up ? up->ref() : Ref<GameObject>();
    mouseDownObject.reset();
    // Both pointers are null when press and release met nothing, hence the test of down. A button
    // moved to the ignored layer between press and release is not hit again, so it does not act.
    if (down && up == down) ActOn(up->name());
}

void ButtonsScript::AnimateButton(GameObject* button, int onOff) {
    if (!button) return;
    // The factor applies to the current scale, so calls must come in pairs: 1 becomes 0.9 and then
    // 1 again, while two presses in a row would leave 0.81.
    const float factor = onOff == 1 ? kPressedScale : 1.0f / kPressedScale;
    button->SetLocalScale(button->localScale() * factor);
}

void ButtonsScript::ActOn(const std::string& name) {
    // Names are checked before the click sound, so releasing on some other object stays silent. A
    // new button name has to be added both here and to the chain below.
    const bool known = name == "PlayButton" || name == "RestartGameButton" || name == "RestartGamePauseButton" ||
                       name == "HomeScreenButton" || name == "MainMenuButton" || name == "TutorialBackButton" ||
                       name == "PauseScreenButton" || name == "ResumeGameButton" ||
                       name == "TutorialContinueButton" || name == "ExitButton";
    if (!known) return;
    SoundManager::PlayButtonClick();
    if (name == "PlayButton") StartRoutine(StartGameplay());
    else if (name == "RestartGameButton" || name == "RestartGamePauseButton") RestartGame(false);
    else if (name == "HomeScreenButton" || name == "MainMenuButton" || name == "TutorialBackButton") ExitGame(false);
    else if (name == "PauseScreenButton") ShowPauseScreen();
    else if (name == "ResumeGameButton" || name == "TutorialContinueButton") ResumeGame();
    else if (name == "ExitButton") engine().Quit();
}

Routine ButtonsScript::StartGameplay() {
    // The scene load waits a frame, so it does not happen inside the input handling that called
    // ActOn.
    co_await NextFrame{};
    nextScene = "main";
    if (gameplayScene.empty()) {
        engine().log().Error("ButtonsScript on \"" + gameObject().Path() + "\": no gameplayScene to start");
        co_return;
    }
    // LoadScene hands back an error text on failure; it is logged and the menu stays as it is.
    if (auto error = engine().scenes().LoadScene(gameplayScene))
        engine().log().Error("ButtonsScript: cannot start \"" + gameplayScene + "\": " + *error);
}

// ---------------------------------------------------------------- leaving

void ButtonsScript::RestartGame(bool /*showInterstitial*/) {
    playerScore = 0;
    nextScene = "game";
    const std::string scene = engine().scenes().activeSceneName();
    if (auto error = engine().scenes().LoadScene(scene))
        engine().log().Error("ButtonsScript: cannot reload \"" + scene + "\": " + *error);
}

void ButtonsScript::ExitGame(bool /*showInterstitial*/) {
    playerScore = 0;
    nextScene = "main";
    // The frame's own exit is preferred. Without a frame, or when its kind has no such method
    // taking no arguments, the code falls through to saving the store and loading "Home".
    if (Component* frame = FindComponentOfKind(engine(), kFrameKind)) {
        if (const MethodInfo* exit = frame->kind().FindMethod(kFrameExit, ArgType::None)) {
            exit->invoke(*frame, {});
            return;
        }
    }
    engine().log().Write("ButtonsScript: scene " + Bold("\"" + engine().scenes().activeSceneName() + "\"") +
                         " has no MiniGameManager to leave through; going back to \"Home\"");
    engine().store().Save();
    if (auto error = engine().scenes().LoadScene(kHomeScene))
        engine().log().Error("ButtonsScript: cannot load \"Home\": " + *error);
}

// ---------------------------------------------------------------- pause and final

void ButtonsScript::MoveButtonsTo(int layer, std::initializer_list<std::string_view> keep) {
    for (GameObject* button : engine().scenes().FindAllWithTag(kButtonTag)) {
        bool kept = false;
        for (std::string_view name : keep) kept = kept || button->name() == name;
        if (!kept) button->SetLayer(layer);
    }
}

// No clock is stopped here. Game code holds itself by reading canPlay, as CritterRound::playing
// does.
void ButtonsScript::PauseGame() {
    canPlay = false;
    MoveButtonsTo(kIgnoredLayer);
}

void ButtonsScript::ResumeGame() {
    canPlay = true;
    MoveButtonsTo(kDefaultLayer);
}

void ButtonsScript::ShowPauseScreen() {
    PauseGame();
    if (GameObject* holder = pauseHolder.get()) holder->SetActive(true);
    else engine().log().Error("ButtonsScript: no \"PausePopUpHolder\" to show; the game stays paused without it");
}

// A resume from the pause screen also puts the screen away, and one from the
// tutorial remembers that the tutorial was watched.
void ButtonsScript::HidePauseScreen() {
    if (GameObject* holder = pauseHolder.get()) holder->SetActive(false);
    ResumeGame();
}

void ButtonsScript::HideTutorial() {
    if (GameObject* holder = tutorialHolder.get()) holder->SetActive(false);
    // InitializeGame asks only whether this key exists, so storing any value marks the tutorial as
    // watched.
    engine().store().SetInt(kWatchedTutorialKey, 1);
    engine().store().Save();
    ResumeGame();
}

void ButtonsScript::ShowFinal() {
    canPlay = false;
    // The kept buttons are the ways out of the final pop-up: restart and the two that go home.
    // They must stay off the ignored layer to be pressable.
    MoveButtonsTo(kIgnoredLayer, {"RestartGameButton", "HomeScreenButton", "MainMenuButton"});
    GameObject* holder = finalPopUpHolder.get();
    if (!holder) {
        engine().log().Error("ButtonsScript: no \"FinalPopUpHolder\" to show the score " + std::to_string(playerScore) + " in");
        return;
    }
    holder->SetActive(true);
    GameObject* scoreObject = holder->Find(kScoreTextPath);
    if (Text* score = scoreObject ? scoreObject->GetComponent<Text>() : nullptr)
        score->SetText(std::to_string(playerScore));
    else
        engine().log().Error("ButtonsScript: the final pop-up has no text at \"" + std::string(kScoreTextPath) + "\"");
}

// ---------------------------------------------------------------- start

Routine ButtonsScript::InitializeGame() {
    // The pop-ups wait hidden until they are needed, so hidden objects count.
    SceneManager& scenes = engine().scenes();
    // A holder the scene data named already stays when no object has the name.
    auto find = [&](Ref<GameObject>& holder, std::string_view name) {
        GameObject* found = nullptr;
        // The optional flag that the other walks pass as false is left out here, so hidden pop-ups
        // are visited too. The first object with the name in the active scene wins.
        scenes.ForEachObject([&](GameObject& o) {
            if (!found && o.name() == name && o.scene() == &scenes.active()) found = &o;
        });
        if (found) holder = found->ref();
    };
    find(tutorialHolder, "TutorialHolder");
    find(pauseHolder, "PausePopUpHolder");
    find(finalPopUpHolder, "FinalPopUpHolder");
    ResumeGame();

    // Stays 0 when the gate or its clip is missing, so the wait below adds no delay and the menu
    // still comes up.
    float gateSeconds = 0;
    Camera* camera = engine().mainCamera();
    GameObject* gate = camera ? camera->gameObject().Find(kLoadingGatePath) : nullptr;
    Animation* gateAnimation = gate ? gate->GetComponent<Animation>() : nullptr;
    if (gateAnimation && gateAnimation->Play(kLoadingGateClip)) gateSeconds = gateAnimation->ClipLength(kLoadingGateClip);
    else engine().log().Error("ButtonsScript: no loading gate clip \"LoadingGateOpen\" on the main camera's \"LoadingGateHolder/AnimationHolder\"");

    // Read before the wait, so the choice made after the gate opens rests on what the store held
    // at this point.
    const bool watchedTutorial = engine().store().HasKey(kWatchedTutorialKey);
    co_await WaitForSeconds{gateSeconds};
    // With neither a watched tutorial nor a tutorial holder, both branches are skipped and canPlay
    // stays true from ResumeGame above.
    if (watchedTutorial) {
        canPlay = true;
    } else if (GameObject* tutorial = tutorialHolder.get()) {
        // Not seen on this device yet: it shows, and play waits for HideTutorial.
        PauseGame();
        tutorial->SetActive(true);
    }
}

// HitObject tests box colliders and nothing else, so a button without one could never be hit. This
// only logs; it adds no collider.
void ButtonsScript::ReportButtonsWithoutCollider() {
    for (GameObject* button : engine().scenes().FindAllWithTag(kButtonTag))
        if (!button->GetComponent<BoxCollider>())
            engine().log().Error("ButtonsScript: button " + Bold("\"" + button->Path() + "\"") +
                                 " has no BoxCollider; it cannot be pressed");
}

}  // namespace garden
