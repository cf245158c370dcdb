// The button controller of a mini-game menu built from scene objects rather
// than interface controls. Buttons are objects tagged "Button" with a box
// collider; a press is found by a ray from the main camera through the
// pointer, a release on the same object acts by the object's name. It also
// keeps the score and coins its final pop-up shows, and asks once whether the
// internet answers.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class GameObject;

class ButtonsScript : public Component {
    GARDEN_COMPONENT(ButtonsScript)
public:
    static Ref<ButtonsScript> instance;
    static int playerScore;  // the score the final pop-up shows

    // The cached controller, or the first one found in the loaded scene (then cached).
    static ButtonsScript* Instance();

    // The layer the button hit test passes through, and the layer buttons return to.
    static constexpr int kIgnoredLayer = 2;
    static constexpr int kDefaultLayer = 0;
    // How far along the camera's view the hit test looks, world units.
    static constexpr float kHitDistance = 500;

    Ref<GameObject> mouseDownObject;
    Ref<GameObject> mouseUpObject;
    Ref<GameObject> tutorialHolder;
    Ref<GameObject> pauseHolder;
    Ref<GameObject> finalPopUpHolder;
    int coins = 0;
    bool canPlay = false;            // not paused, tutorial seen
    bool internetOK = false;         // the reachability probe succeeded
    bool internetCheckDone = false;  // the reachability probe has finished
    std::string nextScene = "game";

    // Scene data: the gameplay scene "PlayButton" starts, and whether the
    // scene asks for InitializeGame at its first frame.
    std::string gameplayScene;
    bool initializeOnStart = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // onOff 1: the pressed look (scale × 0.9); any other value puts it back.
    void AnimateButton(GameObject* button, int onOff);
    // The flag is not used: no interstitial is ever shown.
    void RestartGame(bool showInterstitial);
    void ExitGame(bool showInterstitial);
    void PauseGame();
    void ResumeGame();
    void ShowPauseScreen();
    void HidePauseScreen();
    void HideTutorial();
    void ShowFinal();
    void AddScore(int score) { playerScore += score; }
    void AddCoins(int value) { coins += value; }

    // Finds the pop-up holders and opens the loading gate; once it has opened,
    // play begins if the tutorial was watched, else the tutorial shows.
    Routine InitializeGame();
    void StartInitializeGame() { StartRoutine(InitializeGame()); }

    // The object the ray from the main camera through `screen` (pixels, origin
    // bottom left) meets first, skipping the ignored layer; nullptr for none.
    GameObject* HitObject(Vec3 screen) const;

    // What a release on the button named `buttonName` does. Bindable, so a
    // control that is no ray button can act as one (the door held down).
    void ActOn(const std::string& buttonName);

private:
    void OnPress();
    void OnRelease();
    void OnBack();
    Routine StartGameplay();
    // Every "Button" object to `layer`, except those named in `keep`.
    void MoveButtonsTo(int layer, std::initializer_list<std::string_view> keep = {});
    void ReportButtonsWithoutCollider();
    void FollowProbe();

    bool probeFollowed_ = false;
};

}  // namespace garden
