// Sits on a level scene's root canvas so that the scene's controls can pause
// and resume the level countdown the game manager runs.
#pragma once

#include "platform/Component.h"

namespace garden {

class TimerScript : public Component {
    GARDEN_COMPONENT(TimerScript)
public:
    // Pauses the level countdown; the seconds left are kept.
    void StopTimer();
    // Resumes the level countdown from the seconds it kept.
    void Continue();
};

}  // namespace garden
