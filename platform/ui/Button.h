// A pressable control: calls its bindings in order on a click, when it and
// every group above it are interactable, and is drawn a little smaller while
// pressed. The shrink is drawn only: the transform and the hit area stay, so a
// press near the edge still clicks and animated scales are left alone.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace garden {

class Button final : public Component {
    GARDEN_COMPONENT(Button)
public:
    bool interactable = true;
    std::vector<Binding> onClick;  // called in order on each click

    static constexpr float pressedScale = 0.95f;  // drawn scale while pressed

    // Interactable itself and under no non-interactable group.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }

    PointerEvent HandledPointerEvents() const override {
        return PointerEvent::Down | PointerEvent::Up | PointerEvent::Click;
    }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override;

    bool pressed() const { return pressed_; }
    // Scale the drawing applies to this object and everything under it.
    float drawScale() const { return pressed_ ? pressedScale : 1.0f; }

private:
    bool pressed_ = false;
};

}  // namespace garden
