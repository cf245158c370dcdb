// The memory game's countdown, on the text label that shows the time left as
// minutes and seconds. It starts paused (the memory game un-pauses it once the
// scene is up), turns the label red in the last seconds of the last minute,
// takes the time added for each completed board and, when the time has run
// out, stops the cards and opens the time-up pop-up once. It stands still
// while the game asks something (a tutorial, the tap-to-start prompt, the
// back key's question), and in relaxed play it is put away and never runs.
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class Text;

class Timer : public Component {
    GARDEN_COMPONENT(Timer)
public:
    // The countdown of the loaded memory scene; empty when there is none.
    static Ref<Timer> instance;

    Ref<Text> timer;             // the label the component sits on
    Ref<GameObject> face;        // put away in relaxed play; the label's own object when not set
    int minutes = 0;             // whole minutes left; −1 once the time has run out
    float seconds = 0;           // seconds left in the current minute
    float miliseconds = 0;       // hundredths of the current second still to run
    std::string secondsString;   // `seconds` as shown, with its leading zero
    bool gameoverCalled = false; // the time-up actions have run
    bool gamePaused = true;      // the countdown stands still while set

    // The pop-up opened when the time runs out, under the root canvas.
    static constexpr const char* timeUpPopUpPath = "PopUps/PopUpTimeUp";

    void Awake() override;
    void Update() override;

    // Adds `sec` seconds; full minutes of `seconds` move into `minutes`. The
    // label shows the new time at the next running frame.
    void AddTime(float sec);
    // Sets the time left to `sec` seconds (whole minutes and the remainder).
    void SetTime(float sec);

    // `seconds` as the label shows it: "05", "9" → "09", "40", "5.5" → "05.5".
    static std::string SecondsText(float seconds);
    // The label for a time left: "1:05"; "0:00" once `minutes` is below 0.
    static std::string LabelText(int minutes, float seconds);

private:
    void ShowTime();
    void TimeUp();
};

}  // namespace garden
