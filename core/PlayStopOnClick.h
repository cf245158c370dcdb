// The win pop-up's "Again" and "Next": plays this map stop again (offset 0)
// or the one after it (offset 1), for any level kind. It leaves the level as
// the back-to-map button does and starts the stop through the game manager's
// ChooseLevel, with the stop's level as the map last drew it ("Again": the
// level just played). A stop that is not unlocked cannot be started: the
// control is then hidden. A stop the game manager cannot start goes back to
// the map instead.
#pragma once

#include <optional>

#include "core/LevelChoice.h"
#include "platform/Component.h"

namespace garden {

class PlayStopOnClick : public Component {
    GARDEN_COMPONENT(PlayStopOnClick)
public:
    int stopOffset = 1;  // from the current map stop

    // The stop this control starts, and whether it is unlocked.
    int TargetStop() const;
    bool Available() const;
    // The level the control starts; none when the map has not told it.
    std::optional<LevelChoice> Target() const;

    void Update() override;
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;

private:
    void ShowAvailable();
};

}  // namespace garden
