// How a thing answers the finger: taken up, it is lifted on top of everything
// and grows a little with a sound; let go where it does not belong, it wobbles
// back with a sound. Added to the held object on first use, so any draggable
// of any level gets it from two calls in its drag handlers.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class TouchFeedback : public Component {
    GARDEN_COMPONENT(TouchFeedback)
public:
    float grow = 1.12f;           // scale factor while held
    float growSeconds = 0.08f;
    float wobbleDegrees = 14;     // first swing of the wobble
    float wobbleSeconds = 0.45f;

    // `held` is taken in the finger: lifted on top, grows, the pick-up sound.
    static void PickUp(GameObject& held);
    // `held` is let go. `missed`: it found no place and goes back with a wobble
    // and the miss sound; otherwise it only returns to its own size and place
    // in the drawing order.
    static void LetGo(GameObject& held, bool missed);

    void OnDisable() override;

    bool lifted() const;

private:
    static TouchFeedback& On(GameObject& obj);
    void SetLifted(bool on);
    void Restore();
    Routine Grow();
    Routine Wobble();

    bool gesture_ = false;  // base values below are valid
    Vec3 baseScale_{1, 1, 1};
    float baseRotation_ = 0;
    RoutineHandle motion_;
};

}  // namespace garden
