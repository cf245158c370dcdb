// The tutorial hand: an animated hand whose animator triggers each play one
// pointing animation ("none" puts it away). It knows nothing of the game; the
// level rules decide when it advances, points or stops.
#pragma once

#include <string>
#include <vector>

#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class Animator;

class TutorialScript : public Component {
    GARDEN_COMPONENT(TutorialScript)
public:
    // The tutorials' triggers, in the order they are played.
    std::vector<std::string> animationTriggersCleaningGarden;
    std::vector<std::string> animationTriggersGardeningFlowers;

    void Awake() override;

    // Plays the next step of the level kind's tutorial; logs "PLAY TUT ANIMATION".
    void PlayAnimation(LevelType levelType);
    // Fires `trigger` on the hand.
    void PlayAnimation(std::string trigger);
    // Puts the hand away (trigger "none").
    void StopAnimation();
    // Flower Shop: points at each bouquet part still missing from the Type1 holder.
    void FSCheckMissing();

    // The next entry to play, shared by both arrays (for tests and tools).
    int triggerIndex() const { return currentTriggerIndex; }

private:
    Animator* Anim();

    int currentTriggerIndex = 0;
    Ref<Animator> anim;
};

}  // namespace garden
