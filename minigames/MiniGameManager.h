// The frame a mini-game scene carries beside its game: it turns the screen to
// the orientation the scene needs, shows the picture tutorial the first time
// any mini-game with the frame is opened on the device (and a tap-to-start
// prompt on every later opening), passes the tap on to the scene's camera
// object as the message "StartGame", and leaves the mini-game behind a loading
// curtain for "LoadingAfterMiniGame". It knows nothing of the games themselves.
#pragma once

#include <array>
#include <string_view>

#include "platform/Component.h"
#include "platform/Screen.h"

namespace garden {

class MiniGameManager : public Component {
    GARDEN_COMPONENT(MiniGameManager)
public:
    // The cached frame of the loaded scene.
    static Ref<MiniGameManager> instance;
    // The cached frame, or the first one found in the loaded scene (then cached).
    static MiniGameManager* Instance();

    bool tapped = false;  // the tap-to-start has been used in this scene

    struct OrientationEntry {
        std::string_view scene;
        ScreenOrientation orientation;
    };
    // The mini-game scenes the frame knows and the orientation each needs. Of
    // these the game ships "MemoryGame"; a scene not listed keeps the
    // orientation it finds.
    static constexpr std::array<OrientationEntry, 12> orientationTable{{
        {"MemoryGame", ScreenOrientation::Portrait},
        {"MiniGameBalloonPop", ScreenOrientation::Portrait},
        {"MiniGameBugCatch", ScreenOrientation::Portrait},
        {"MiniGameColoring", ScreenOrientation::Portrait},
        {"MiniGameFlowerMatch", ScreenOrientation::Portrait},
        {"MiniGameSeedSort", ScreenOrientation::Portrait},
        {"MiniGamePuzzle", ScreenOrientation::Portrait},
        {"MiniGameSpotTheDifference", ScreenOrientation::Portrait},
        {"MiniGameWateringCan", ScreenOrientation::Portrait},
        {"MiniGameBeeMaze", ScreenOrientation::Portrait},
        {"MiniGameTractorRace", ScreenOrientation::LandscapeLeft},
        {"MiniGameBirdFlight", ScreenOrientation::LandscapeLeft},
    }};

    // Store key, set to 1 once the tutorial has been shown on this device;
    // shared by every scene with the frame.
    static constexpr const char* tutorialKey = "MGTut";
    // Scene objects, under the root canvas. The tutorial pop-up lies under
    // "PopUps" for both the first opening and CloseTutorial.
    static constexpr const char* curtainPath = "GameLoadingHolderInMiniGames";
    static constexpr const char* curtainAnimatorPath = "GameLoadingHolderInMiniGames/AnimationHolder";
    static constexpr const char* tutorialPath = "PopUps/PopUpTutorial";
    static constexpr const char* tutorialClosePath = "PopUps/PopUpTutorial/AnimationHolder/Body/ButtonsHolder/ButtonClose";
    static constexpr const char* tutorialBodyPath = "PopUps/PopUpTutorial/AnimationHolder/Body";
    static constexpr const char* tapToStartPath = "PopUps/TapScreenToStart";
    static constexpr const char* afterMiniGameScene = "LoadingAfterMiniGame";

    static constexpr float tutorialOpenDelay = 0.5f;   // seconds until OpenTutorial is called again
    static constexpr float tutorialHideDelay = 0.9f;   // seconds from CloseTutorial to hiding the pop-up
    static constexpr float curtainSeconds = 2.0f;      // the closing curtain before the scene changes

    // The orientation the table gives `scene`, or nothing.
    static const OrientationEntry* OrientationOf(std::string_view scene);

    void Awake() override;
    void Start() override;

    void OpenTutorial();
    void CloseTutorial();
    void TapScreenToStart();
    void ExitMiniGame();

private:
    Routine HideTutorialLater();
    Routine Exit();

    bool leaving_ = false;  // ExitMiniGame has run; later calls do nothing
};

}  // namespace garden
