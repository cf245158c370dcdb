/*
 * Runs the hint cloud and the tapping hand of a decoration garden. Start either hides both, when
 * the stop is already finished, or sets showing_ and starts the Demo routine. Update watches for
 * the first press while showing_ is set and calls PutAway, which ends the routine and hides both
 * objects.
 */
#include "levels/decoration/DecorationIntro.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(DecorationIntro) {
    kind.Field("hint", &DecorationIntro::hint)
        .Field("hand", &DecorationIntro::hand)
        .Field("taps", &DecorationIntro::taps)
        .Field("tapSeconds", &DecorationIntro::tapSeconds)
        .Field("quietSeconds", &DecorationIntro::quietSeconds)
        .Field("repeats", &DecorationIntro::repeats);
}

namespace {

// Where the fingertip of the hand picture sits, from the hand's centre, in
// canvas units: the demo puts the fingertip on the decoration.
constexpr Vec2 kFingertip{-30, 70};

// A map number of zero or less, or no manager, counts as not finished, so the intro plays.
bool StopFinished() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || gm->mapLevelNumber <= 0) return false;
    const auto& finished = GlobalVariables::finishedLevels;
    return std::find(finished.begin(), finished.end(), gm->mapLevelNumber) != finished.end();
}

}  // namespace

void DecorationIntro::Start() {
    if (GameObject* h = hand.get()) h->SetActive(false);
    if (StopFinished()) {
        if (GameObject* c = hint.get()) c->SetActive(false);
        return;
    }
    showing_ = true;
    if (GameObject* c = hint.get()) c->SetActive(true);  // its spoken label says the line
    StartRoutine(Demo());
}

void DecorationIntro::Update() {
    if (showing_ && engine().input().pointerPressedThisFrame()) PutAway();
}

// The routine may be stopped in the middle of a tap, with the hand shrunk and visible, so the
// scale and the shown flag are reset here as well as in Demo.
void DecorationIntro::PutAway() {
    showing_ = false;
    StopAllRoutines();
    if (GameObject* c = hint.get()) c->SetActive(false);
    if (GameObject* h = hand.get()) {
        h->SetLocalScale({1, 1, 1});
        h->SetActive(false);
    }
}

// The first shown child in holder order; null when there is no holder or all its children are
// hidden.
GameObject* DecorationIntro::FirstDecoration() const {
    GameObject* holder = engine().scenes().FindWithTag("ChangeButtons");
    for (size_t i = 0; holder && i < holder->childCount(); ++i)
        if (holder->child(i)->activeSelf()) return holder->child(i);
    return nullptr;
}

Routine DecorationIntro::Demo() {
    // Round 0 is the first demo and `repeats` counts those after it, so repeats = 2 gives three
    // rounds. The cloud stays up after the last one until a press.
    for (int round = 0; round <= repeats; ++round) {
        if (round > 0) {
            if (GameObject* c = hint.get())
                if (GameObject* label = c->childCount() ? c->child(0) : nullptr)
                    if (const Text* t = label->GetComponent<Text>()) SoundManager::SpeakLine(t->text);
        }
        GameObject* h = hand.get();
        GameObject* target = FirstDecoration();
        if (h && target) {
            // For a decoration at (200, 100) the hand goes to (230, 30); its fingertip, 30 left
            // and 70 up, then lies on (200, 100).
            h->SetActive(true);
            // The hand's holder and the decorations' holder both fill the garden's body.
            h->rect().anchoredPosition = target->rect().anchoredPosition - kFingertip;
            for (int tap = 0; tap < taps; ++tap)
                for (float t = 0; t < tapSeconds; t += FrameTime::deltaTime()) {
                    // Pressed in the first half, lifted in the second.
                    const float k = t < tapSeconds / 2 ? 1 - 0.2f * (t / (tapSeconds / 2))
                                                       : 0.8f + 0.2f * ((t - tapSeconds / 2) / (tapSeconds / 2));
                    // With tapSeconds = 0.6 the scale is 1 at t = 0, 0.9 at 0.15, 0.8 at 0.3 and
                    // 0.9 again at 0.45.
                    h->SetLocalScale({k, k, 1});
                    co_await NextFrame{};
                }
            // The last frame falls short of the full tap time, so the scale has to be set back to
            // exactly 1.
            h->SetLocalScale({1, 1, 1});
            h->SetActive(false);
        }
        // Stands outside the check above, so a round without a hand or a decoration still waits.
        co_await WaitForSeconds{quietSeconds};
    }
}

}  // namespace garden
