// Says what a text label shows: put it beside a Text, and each new text the
// label shows is said by the sound manager's voice (when the voice table has
// a line for it). Labels that appear together are said one after the other,
// in tree order.
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class SpokenText : public Component {
    GARDEN_COMPONENT(SpokenText)
public:
    // Say the text again each time the label is shown again (a pop-up opening
    // again); off for labels that are hidden and shown while their text stays.
    bool repeatOnShow = true;

    void OnEnable() override;
    void LateUpdate() override;

private:
    std::string said_;  // the text last said
    bool saidOnce_ = false;
};

}  // namespace garden
