// The short scene between the map and a level: registers the handlers the next
// load needs, then loads the scene the progress store names.
#pragma once

#include "platform/Component.h"

namespace garden {

class TransitionScene : public Component {
    GARDEN_COMPONENT(TransitionScene)
public:
    static constexpr float transitionSeconds = 0.4f;

    void Start() override;

private:
    Routine Transition();
};

}  // namespace garden
