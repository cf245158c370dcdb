// Confetti for a win: each child of the object (a small coloured picture in
// the scene data) falls from where it starts, swaying and spinning, and fades
// out. It runs each time the object is shown.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class Confetti : public Component {
    GARDEN_COMPONENT(Confetti)
public:
    float fallSeconds = 2.2f;    // game time
    float fallDistance = 1500;   // canvas units, over fallSeconds
    float swayDistance = 50;     // canvas units to each side
    float spinDegrees = 720;     // turns over the fall

    void OnEnable() override;
    void OnDisable() override;

    bool falling() const { return falling_; }

private:
    Routine Fall();
    void Place(float t);

    std::vector<Vec3> starts_;  // each piece's own position, taken the first time
    bool falling_ = false;
};

}  // namespace garden
