// The door to the parents' corner: a control that opens its pop-up only when
// it is held down for a few seconds, so a child's taps never reach the
// settings or the reset behind it. While it is held, its fill grows across
// it; let go early and nothing opens. A gate may also act after the hold
// (`onHeld`: the play corner's door, which quits the game).
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace garden {

class ParentalGate : public Component {
    GARDEN_COMPONENT(ParentalGate)
public:
    float holdSeconds = 3;  // real seconds the press must last
    Ref<GameObject> opens;  // the pop-up shown (through the root canvas's menu manager)
    Ref<GameObject> fill;   // scaled across from 0 to 1 in x while held; may be empty
    std::vector<Binding> onHeld;  // called in order once the hold is complete, after `opens` is shown

    PointerEvent HandledPointerEvents() const override {
        return PointerEvent::Down | PointerEvent::Up | PointerEvent::Exit;
    }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;

    bool holding() const { return holding_; }
    float heldFor() const { return held_; }

private:
    void LetGo();
    void ShowFill(float share);

    bool holding_ = false;
    float held_ = 0;  // real seconds of the press so far
};

}  // namespace garden
