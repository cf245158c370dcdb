// The win pop-up's "Again" and "Next": plays this map stop again (offset 0)
// or the one after it (offset 1), for any level kind. It leaves the level as
// the back-to-map button does and asks the map to start the stop at once, so
// the stop's level comes from the map's own data. A stop that is not unlocked
// cannot be started: the control is then hidden.
#pragma once

#include "platform/Component.h"

namespace garden {

class PlayStopOnClick : public Component {
    GARDEN_COMPONENT(PlayStopOnClick)
public:
    int stopOffset = 1;  // from the current map stop

    // The stop this control starts, and whether it is unlocked.
    int TargetStop() const;
    bool Available() const;

    void Update() override;
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;

private:
    void ShowAvailable();
};

}  // namespace garden
