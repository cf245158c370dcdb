// The fruit slice camera on screens taller than 9:16: it widens its view until
// the whole width the fruits are thrown across is seen, keeping the view's
// lower edge where the throws come up, so no fruit rises outside the screen.
#pragma once

#include "platform/Component.h"

namespace garden {

class FruitSliceCamera : public Component {
    GARDEN_COMPONENT(FruitSliceCamera)
public:
    float halfWidth = 6;   // world units either side of x = 0 that stay in view
    float bottom = -5;     // world y of the view's lower edge, kept in place

    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();
    float baseSize_ = 0;  // the camera's half height as the scene sets it
};

}  // namespace garden
