// Says a button's word when it is pressed: a child who cannot read hears
// "Again" or "Map" as the finger lands on it. Put it beside the button's own
// click handler; it only speaks, so the button still acts once.
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class ButtonWord : public Component {
    GARDEN_COMPONENT(ButtonWord)
public:
    // The word said; "" takes the text of the first label under the button.
    std::string word;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;

    // What a click says: `word`, or the first label's text under the button.
    std::string Word() const;
};

}  // namespace garden
