/*
 * Helps a child who is stuck by showing the hint, speaking a line and moving the hand for the
 * current step. Update runs two clocks: idle_ counts up to idleSeconds, and missIn_ counts down
 * after a miss and goes first while it is not negative. Both end in Remind, which resets them.
 * Game code reports through the static NoteProgress and NoteMiss, which find the reminder in the
 * scene on each call; after Finish no more reminders come.
 */
#include "core/HintReminder.h"

#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(HintReminder) {
    kind.Field("hint", &HintReminder::hint)
        .Field("instruction", &HintReminder::instruction)
        .Field("hand", &HintReminder::hand)
        .Field("handTriggers", &HintReminder::handTriggers)
        .Field("stepLines", &HintReminder::stepLines)
        .Field("sayNewSteps", &HintReminder::sayNewSteps)
        .Field("handAway", &HintReminder::handAway)
        .Field("idleSeconds", &HintReminder::idleSeconds)
        .Field("afterMissSeconds", &HintReminder::afterMissSeconds)
        .Field("maxReminders", &HintReminder::maxReminders)
        .Field("popUpHolders", &HintReminder::popUpHolders);
    kind.Method("SetStep", &HintReminder::SetStep)
        .Method("Progress", &HintReminder::Progress)
        .Method("Remind", &HintReminder::Remind)
        .Method("Finish", &HintReminder::Finish);
}

HintReminder* HintReminder::InScene() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    HintReminder* found = nullptr;
    engine->scenes().ForEachObject(
        [&](GameObject& o) {
            if (!found)
                if (auto* r = o.GetComponent<HintReminder>(); r && r->enabled()) found = r;
        },
        false);
    return found;
}

void HintReminder::NoteProgress() {
    if (HintReminder* r = InScene()) r->Progress();
}

void HintReminder::NoteMiss() {
    // Another miss restarts the wait rather than adding to it.
    if (HintReminder* r = InScene(); r && !r->finished_) r->missIn_ = r->afterMissSeconds;
}

void HintReminder::SetStep(int step) {
    // From now on a changed instruction text no longer advances step_ in Update; the caller owns
    // the step.
    stepsFromCode_ = true;
    if (step != step_) {
        idle_ = 0;
        stepUnsaid_ = sayNewSteps;
    }
    step_ = step;
}

void HintReminder::Progress() {
    idle_ = 0;
    missIn_ = -1;
    ++progressCount_;
}

void HintReminder::Remind() {
    if (finished_) return;
    // Both clocks reset before the pop-up check, so a suppressed reminder waits a full idle period
    // instead of trying again next frame.
    idle_ = 0;
    missIn_ = -1;
    // Nothing talks over a pop-up; a child who only looks is not told again and again.
    if (PopUpOpen() || (maxReminders > 0 && unanswered_ >= maxReminders)) return;
    ++reminders_;
    // With maxReminders at 3, a fourth reminder stays silent until a press in Update zeroes this
    // count; 0 sets no limit.
    ++unanswered_;
    if (GameObject* h = hint.get()) h->SetActive(true);
    if (Text* t = instruction.get(); t && !t->text.empty())
        SoundManager::SpeakLine(t->text);
    else
        SayStepLine();
    // The sign test comes first because a negative step cast to size_t would become a huge index.
    if (handPoints && step_ >= 0 && size_t(step_) < handTriggers.size() && !handTriggers[size_t(step_)].empty()) {
        FireHand(handTriggers[size_t(step_)]);
        handOut_ = true;
    }
}

void HintReminder::Finish() {
    finished_ = true;
    missIn_ = -1;
    if (GameObject* h = hint.get()) h->SetActive(false);
    FireHand(handAway);
    handOut_ = false;
}

void HintReminder::SayStepLine() {
    stepUnsaid_ = false;
    if (step_ >= 0 && size_t(step_) < stepLines.size() && !stepLines[size_t(step_)].empty())
        SoundManager::SpeakLine(stepLines[size_t(step_)]);
}

void HintReminder::FireHand(const std::string& trigger) {
    GameObject* h = hand.get();
    if (!h || trigger.empty()) return;
    // Straight on the hand's animator: a tutorial on the hand keeps its index.
    if (auto* anim = h->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

// A pop-up counts as open when a direct child of a holder is itself active; a missing holder
// counts as closed.
bool HintReminder::PopUpOpen() const {
    auto anyShown = [](const GameObject* holder) {
        if (holder)
            for (auto& child : holder->children())
                if (child->activeSelf()) return true;
        return false;
    };
    if (anyShown(UnderRootCanvas(engine(), "PopUps"))) return true;
    for (const Ref<GameObject>& holder : popUpHolders)
        if (anyShown(holder.get())) return true;
    return false;
}

void HintReminder::Update() {
    if (finished_) return;
    if (Text* t = instruction.get(); t && t->text != lastText_) {
        lastText_ = t->text;
        if (!stepsFromCode_) ++step_;
        idle_ = 0;
    }
    const Input& input = engine().input();
    if (input.pointerPressedThisFrame()) unanswered_ = 0;
    if (input.pointerPressedThisFrame() && handOut_) {
        FireHand(handAway);
        handOut_ = false;
    }
    // Waits for the finger to lift and pop-ups to close, so a new step's line does not interrupt
    // either.
    if (stepUnsaid_ && !input.pointerHeld() && !PopUpOpen()) SayStepLine();
    const float dt = FrameTime::deltaTime();
    if (missIn_ >= 0) {
        missIn_ -= dt;
        // Strictly below zero: a wait of 1 second in 0.5-second frames goes 0.5, 0, -0.5 and
        // reminds on the third.
        if (missIn_ < 0) Remind();
        return;
    }
    // Nobody is stuck while a finger is down or a pop-up asks something.
    if (input.pointerHeld() || PopUpOpen()) {
        idle_ = 0;
        return;
    }
    idle_ += dt;
    // Remind zeroes idle_, so reminders repeat every idleSeconds while nothing happens.
    if (idle_ >= idleSeconds) Remind();
}

}  // namespace garden
