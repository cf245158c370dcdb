/*
 * Animates a held object's scale and angle with coroutines, on top of base values saved when a
 * gesture starts. PickUp and LetGo both stop the running routine and restore the base before
 * anything new begins, so gestures don't pile up. The gesture_ flag says whether the base values
 * still need putting back; Restore clears it.
 */
#include "core/TouchFeedback.h"

#include <cmath>

#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/DrawOnTop.h"

namespace garden {

GARDEN_REGISTER(TouchFeedback) {
    kind.Field("grow", &TouchFeedback::grow)
        .Field("growSeconds", &TouchFeedback::growSeconds)
        .Field("wobbleDegrees", &TouchFeedback::wobbleDegrees)
        .Field("wobbleSeconds", &TouchFeedback::wobbleSeconds);
}

TouchFeedback& TouchFeedback::On(GameObject& obj) {
    if (auto* f = obj.GetComponent<TouchFeedback>()) return *f;
    return obj.AddComponent<TouchFeedback>();
}

void TouchFeedback::PickUp(GameObject& held) {
    TouchFeedback& f = On(held);
    // The order matters: reading the scale before Restore would save a grown size as the base.
    // With grow at 1.12, a second pick-up would then reach about 1.25 times the real size.
    f.StopRoutine(f.motion_);
    f.Restore();
    f.baseScale_ = held.localScale();
    f.baseRotation_ = held.localRotation();
    f.gesture_ = true;
    f.SetLifted(true);
    SoundManager::PlayFeedback(&SoundManager::pickUp);
    if (held.activeInHierarchy()) f.motion_ = f.StartRoutine(f.Grow());
}

void TouchFeedback::LetGo(GameObject& held, bool missed) {
    TouchFeedback& f = On(held);
    f.StopRoutine(f.motion_);
    f.Restore();
    f.SetLifted(false);
    if (!missed) return;
    SoundManager::PlayFeedback(&SoundManager::missDrop);
    if (!held.activeInHierarchy()) return;
    // Restore cleared gesture_, so the base is saved afresh for the wobble; OnDisable can then put
    // the angle back if the swing is cut short.
    f.baseScale_ = held.localScale();
    f.baseRotation_ = held.localRotation();
    f.gesture_ = true;
    f.motion_ = f.StartRoutine(f.Wobble());
}

// Hidden mid-gesture (routines stop): the object keeps its own size and angle.
void TouchFeedback::OnDisable() {
    Restore();
    SetLifted(false);
}

bool TouchFeedback::lifted() const {
    auto* top = gameObject().GetComponent<DrawOnTop>();
    return top && top->enabled();
}

void TouchFeedback::SetLifted(bool on) {
    auto* top = gameObject().GetComponent<DrawOnTop>();
    if (!top && !on) return;
    if (!top) top = &gameObject().AddComponent<DrawOnTop>();
    top->SetEnabled(on);
    top->screenOffset = {0, 0};
}

void TouchFeedback::Restore() {
    if (!gesture_) return;
    gameObject().SetLocalScale(baseScale_);
    gameObject().SetLocalRotation(baseRotation_);
    gesture_ = false;
}

Routine TouchFeedback::Grow() {
    for (float t = 0; t < growSeconds; t += FrameTime::deltaTime()) {
        const float k = 1 + (grow - 1) * (t / growSeconds);
        gameObject().SetLocalScale(baseScale_ * k);
        co_await NextFrame{};
    }
    // The loop ends before a step at growSeconds itself, so the exact full size is set here.
    gameObject().SetLocalScale(baseScale_ * grow);
}

// A swing to and fro that dies away: three swings over wobbleSeconds.
Routine TouchFeedback::Wobble() {
    constexpr float kPi = 3.14159265f;
    for (float t = 0; t < wobbleSeconds; t += FrameTime::deltaTime()) {
        const float left = 1 - t / wobbleSeconds;
        // A quarter into the first swing t / wobbleSeconds is 1/12, so 14 degrees gives about
        // 12.8.
        gameObject().SetLocalRotation(baseRotation_ + wobbleDegrees * left * std::sin(t / wobbleSeconds * 6 * kPi));
        co_await NextFrame{};
    }
    Restore();
}

}  // namespace garden
