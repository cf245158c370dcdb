/*
 * Times a press and opens the pop-up once it has lasted holdSeconds. OnPointerDown starts the
 * count, Update adds to it each frame, and LetGo clears it on release, exit or disable, so short
 * presses do not add up.
 */
#include "core/ParentalGate.h"

#include <algorithm>

#include "core/MenuManager.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(ParentalGate) {
    kind.Field("holdSeconds", &ParentalGate::holdSeconds)
        .Field("opens", &ParentalGate::opens)
        .Field("fill", &ParentalGate::fill)
        .Field("onHeld", &ParentalGate::onHeld);
}

void ParentalGate::OnPointerDown(const PointerEventData&) {
    SoundManager::PlayButtonClick();
    holding_ = true;
    held_ = 0;
    ShowFill(0);
}

void ParentalGate::OnPointerUp(const PointerEventData&) { LetGo(); }
void ParentalGate::OnPointerExit(const PointerEventData&) { LetGo(); }
void ParentalGate::OnDisable() { LetGo(); }

void ParentalGate::LetGo() {
    holding_ = false;
    held_ = 0;
    ShowFill(0);
}

void ParentalGate::ShowFill(float share) {
    if (GameObject* f = fill.get()) {
        Vec3 s = f->localScale();
        s.x = std::clamp(share, 0.0f, 1.0f);
        f->SetLocalScale(s);
    }
}

void ParentalGate::Update() {
    if (!holding_) return;
    // Polled as well as the Up event, so a release that does not reach this control still ends the
    // hold.
    if (!engine().input().pointerHeld()) {
        LetGo();
        return;
    }
    // Real time: a paused game (time scale 0) must not lock the parents out.
    held_ += FrameTime::unscaledDeltaTime();
    // Half of a 3 second hold gives 1.5 / 3 = 0.5; the floor of 0.01 avoids dividing by zero.
    ShowFill(held_ / std::max(holdSeconds, 0.01f));
    if (held_ < holdSeconds) return;
    // Cleared before anything opens, so one press completes only once.
    holding_ = false;
    held_ = 0;
    ShowFill(0);
    if (MenuManager* menus = MenuManager::OfRootCanvas(engine()))
        if (GameObject* popUp = opens.get()) menus->ShowPopUpMenu(popUp);
    // A copy, so a call that changes onHeld does not disturb the loop.
    const std::vector<Binding> calls = onHeld;
    for (const Binding& b : calls) b.Invoke();
}

}  // namespace garden
