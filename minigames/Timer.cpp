/*
 * Counts the memory game's time down in minutes, seconds and hundredths, borrowing from the larger
 * unit as the smaller runs out. Awake loads the run's length and publishes the instance; Update
 * then spends frame time, refreshes the label and hands over to the memory game manager once the
 * minutes drop below zero.
 */
#include "minigames/Timer.h"

#include <charconv>
#include <cmath>

#include "core/GameAsking.h"
#include "core/GlobalVariables.h"
#include "minigames/MemoryGameManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_GAME_VALUE(Timer::instance);

GARDEN_REGISTER(Timer) { kind.Field("face", &Timer::face); }

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kRedBelowSeconds = 5;  // the label turns red from 0:04

// A float's shortest text form, as a label shows it: 5 → "5", 5.5 → "5.5".
std::string FloatText(float value) {
    char text[32];
    // to_chars writes no terminating null, so the returned end pointer marks where the text stops.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

std::string Timer::SecondsText(float seconds) { return (seconds < 10 ? "0" : "") + FloatText(seconds); }

std::string Timer::LabelText(int minutes, float seconds) {
    if (minutes < 0) return "0:00";
    return std::to_string(minutes) + ":" + SecondsText(seconds);
}

void Timer::Awake() {
    Text* label = GetComponent<Text>();
    timer = label ? label->ref<Text>() : Ref<Text>();
    gameoverCalled = false;
    gamePaused = true;
    SetTime(MemoryGameManager::RunStartingTime(engine()));
    secondsString = SecondsText(seconds);
    ShowTime();
    instance = ref<Timer>();
    if (GlobalVariables::relaxedPlay) {
        GameObject* shown = face ? face.get() : &gameObject();
        shown->SetActive(false);
    }
}

void Timer::Update() {
    if (gamePaused || GlobalVariables::relaxedPlay || GameIsAsking(engine())) return;
    // At 1:00 with no hundredths left, the borrow gives 0:59 and 100 hundredths. At 0:00 it takes
    // the minutes to -1, so 0:00 stays up for its own second before the time-up.
    if (miliseconds <= 0) {
        // A new second begins.
        if (seconds <= 0) {
            --minutes;
            seconds = 59;
        } else {
            seconds -= 1;
        }
        miliseconds = 100;
    }
    miliseconds -= FrameTime::deltaTime() * 100;
    secondsString = SecondsText(seconds);
    if (Text* label = timer.get()) {
        const Color hue = seconds < kRedBelowSeconds && minutes <= 0 ? kRed : kWhite;
        // Only the hue changes; the label keeps the alpha it has.
        label->SetColor({hue.r, hue.g, hue.b, label->GetColor().a});
    }
    ShowTime();
    if (minutes < 0 && !gameoverCalled) TimeUp();
}

void Timer::AddTime(float sec) {
    // Adding 20 to 0:50 makes 70 seconds, which carries over to 1:10.
    seconds += sec;
    while (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
}

void Timer::SetTime(float sec) {
    // 125.5 becomes 2 minutes and 5.5 seconds; the fraction stays in `seconds`.
    minutes = int(sec) / 60;
    seconds = std::fmod(sec, 60.0f);
}

void Timer::ShowTime() {
    if (Text* label = timer.get()) label->SetText(LabelText(minutes, seconds));
}

void Timer::TimeUp() {
    // The minutes stay below zero on later frames, so this flag is what limits the hand-over to
    // one call.
    gameoverCalled = true;
    MemoryGameManager::TimeUp(engine());
}

}  // namespace garden
