// Leaves a level for the map through the transition scene.
#pragma once

#include "platform/Component.h"

namespace garden {

class BackToMapOnClick : public Component {
    GARDEN_COMPONENT(BackToMapOnClick)
public:
    bool showBackInterStitial = false;
    bool showCheckInterStitial = false;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    // The click sound, then LeaveForMap with this button's choices.
    void OnPointerClick(const PointerEventData&) override;

    // Leaves the level: a decoration level is recorded finished, the level's
    // countdown and scene-loaded handler stop, and the transition takes the map.
    static void LeaveForMap(Engine& engine, bool showBackInterstitial, bool showCheckInterstitial);
};

}  // namespace garden
