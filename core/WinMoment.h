// The moment a level is won, on the level-complete pop-up: a cheer when it
// opens, and the level's hint and pointing hand put away (through the scene's
// hint reminder), so nothing of the game shows through the dim layer.
#pragma once

#include "platform/Component.h"

namespace garden {

class WinMoment : public Component {
    GARDEN_COMPONENT(WinMoment)
public:
    void OnEnable() override;
    // After the frame's rules have run: the step that won the level may show
    // its hint once more on its way out.
    void LateUpdate() override;

private:
    bool hintPutAway_ = false;
};

}  // namespace garden
