// The grown-ups' "Relaxed play" switch: with it on, no clock of the game is
// shown or runs out (the level countdowns, the memory countdown, the fruit
// slice stopwatch). Its state is kept under "RelaxedPlay"; its two marks show
// which way it stands.
#pragma once

#include "platform/Component.h"

namespace garden {

class RelaxedPlaySwitch : public Component {
    GARDEN_COMPONENT(RelaxedPlaySwitch)
public:
    Ref<GameObject> onMark;   // shown while relaxed play is on
    Ref<GameObject> offMark;  // shown while it is off

    void Start() override;
    // The switch's button: click sound, the other way, kept at once.
    void Toggle();

private:
    void ShowState();
};

}  // namespace garden
