/*
 * Tracks the press that drawScale shows and runs the bindings on a click, asking the button and
 * its groups afresh at each step.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace garden {

GARDEN_REGISTER(Button) {
    kind.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
    kind.Method("SetInteractable", &Button::SetInteractable);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::GroupInteractable(gameObject()); }

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }

void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

// Without this, a button disabled while held would stay pressed if no pointer-up reached it.
void Button::OnDisable() { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // A copy: a binding may change this button's list or destroy the button.
    const std::vector<Binding> calls = onClick;
    for (const Binding& b : calls) b.Invoke();
}

}  // namespace garden
