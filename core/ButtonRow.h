// Keeps a row of buttons centred whatever is shown: a button that is hidden,
// or faded out by its own control (the win pop-up's "Next" while the next stop
// is locked), gives up its place and the others close up around the middle.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace garden {

class ButtonRow : public Component {
    GARDEN_COMPONENT(ButtonRow)
public:
    std::vector<Ref<GameObject>> buttons;  // left to right, anchored at their centres; their y stays as laid out
    float spacing = 25;                    // canvas units between neighbours

    void LateUpdate() override;

    // Whether `button` takes a place in the row now.
    static bool TakesPlace(const GameObject& button);
};

}  // namespace garden
