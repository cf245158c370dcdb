// Calls for animation events at the end of one-off effects.
#pragma once

#include "platform/Component.h"

namespace garden {

class AnimEvents : public Component {
    GARDEN_COMPONENT(AnimEvents)
public:
    // Destroys the own object at the end of the frame.
    void SelfDestroy();
};

}  // namespace garden
