// The decoration garden's way back to the map: a tap cheers for the garden
// ("What a lovely garden!", the cheer sound, the button hops) and, once the
// line is said, leaves as the back-to-map button does (the stop is recorded
// finished). Taps during the cheer do nothing more.
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class GardenCheer : public Component {
    GARDEN_COMPONENT(GardenCheer)
public:
    std::string line = "What a lovely garden!";
    float cheerSeconds = 1.6f;  // game seconds from the tap to leaving (longer while the line is still said, up to 3 s more)
    bool showBackInterStitial = false;
    bool showCheckInterStitial = false;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;

    bool cheering() const { return cheering_; }

private:
    Routine CheerThenLeave();

    bool cheering_ = false;
};

}  // namespace garden
