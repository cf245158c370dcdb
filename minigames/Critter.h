// One garden friend of the tap game: walks a straight line across the leaves
// with a little sway, answers a tap by flying off, and goes once it is gone
// from the field.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class CritterRound;

class Critter : public Component {
    GARDEN_COMPONENT(Critter)
public:
    float flySeconds = 0.45f;  // the flight away after a tap

    // Set by the round when it sends the friend out: canvas units per second.
    void SetOff(CritterRound& round, Vec2 velocity, float fieldHalfWidth);

    void Update() override;
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Down; }
    void OnPointerDown(const PointerEventData& e) override;

    bool tapped() const { return tapped_; }

private:
    Routine FlyAway();

    Ref<CritterRound> round_;
    Vec2 velocity_{};
    float fieldHalfWidth_ = 600;
    float walked_ = 0;
    bool tapped_ = false;
};

}  // namespace garden
