// Brings a hint back to a child who is stuck: after a missed drop, a tool
// released over nothing, or some seconds without progress, the hint shows
// again, its instruction is said again and the pointing hand plays the
// current step's animation. It only shows and says things: the tutorial's
// flags and index and the level's counts are not touched.
//
// Any level uses it by scene data: put it in the level scene with the hint,
// the instruction label, the hand and one hand trigger per step. A new text
// on the instruction label is a new step (and resets the idle time); a level
// whose steps can be skipped sets the step itself (SetStep).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace garden {

class Text;

class HintReminder : public Component {
    GARDEN_COMPONENT(HintReminder)
public:
    Ref<GameObject> hint;                   // shown again with each reminder; may be empty
    Ref<Text> instruction;                  // said again with each reminder; may be empty
    Ref<GameObject> hand;                   // the pointing hand's object (its animator); may be empty
    std::vector<std::string> handTriggers;  // by step; "" or a missing entry: no hand for that step
    // By step: the line said with a reminder when there is no instruction
    // label (a level that shows its steps in pictures only); "" says nothing.
    std::vector<std::string> stepLines;
    // Say each new step's line from `stepLines` as the step begins, not only
    // with reminders (held back while a pop-up is open or the finger is down).
    bool sayNewSteps = false;
    std::string handAway = "none";          // puts the hand away again
    float idleSeconds = 7;                  // seconds of game time without progress before a reminder
    float afterMissSeconds = 0.5f;          // a miss is answered after the wobble back
    // Kept up to date by a level whose hand clips point at one layout's places
    // (the flower shop's tutorial order): false while the current step's clip
    // would point at the wrong thing, and the reminder shows no hand.
    bool handPoints = true;
    // Reminders in a row without a touch before they stop until the next
    // touch (the map, where nothing is wrong when a child only looks); 0: no limit.
    int maxReminders = 0;
    // Containers whose shown children are pop-ups too (the map's mini
    // pop-ups), beside the root canvas's "PopUps": no reminder talks over them.
    std::vector<Ref<GameObject>> popUpHolders;

    // The reminder of the scene being played, or nullptr.
    static HintReminder* InScene();
    // Something useful happened (a counted action, a working pass of a tool).
    static void NoteProgress();
    // The child missed (a drop that found no place, a tool that did nothing).
    static void NoteMiss();

    void SetStep(int step);
    void Progress();
    void Remind();
    // The level is over: the hint and the hand are put away for good.
    void Finish();

    void Update() override;

    int step() const { return step_; }
    int reminders() const { return reminders_; }
    long progressCount() const { return progressCount_; }
    bool finished() const { return finished_; }

private:
    bool PopUpOpen() const;
    void FireHand(const std::string& trigger);
    void SayStepLine();

    int step_ = -1;
    bool stepsFromCode_ = false;
    bool stepUnsaid_ = false;  // a new step waits to be said (sayNewSteps)
    std::string lastText_;
    float idle_ = 0;
    float missIn_ = -1;  // seconds until a miss is answered; < 0 when none is due
    bool handOut_ = false;
    bool finished_ = false;
    int reminders_ = 0;
    int unanswered_ = 0;  // reminders since the last touch
    long progressCount_ = 0;
};

}  // namespace garden
