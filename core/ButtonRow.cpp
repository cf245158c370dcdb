/*
 * Lays the listed buttons out along x on every LateUpdate. One pass sums the widths and gaps of
 * those that take a place, a second walks a left edge across the row and sets each centre from it.
 */
#include "core/ButtonRow.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/CanvasGroup.h"

namespace garden {

GARDEN_REGISTER(ButtonRow) { kind.Field("buttons", &ButtonRow::buttons).Field("spacing", &ButtonRow::spacing); }

bool ButtonRow::TakesPlace(const GameObject& button) {
    if (!button.activeSelf()) return false;
    const auto* group = button.GetComponent<CanvasGroup>();
    return !group || group->alpha > 0.01f;
}

void ButtonRow::LateUpdate() {
    float width = 0;
    int shown = 0;
    for (const Ref<GameObject>& b : buttons)
        if (const GameObject* o = b.get(); o && TakesPlace(*o)) {
            width += o->RectSize().x;
            ++shown;
        }
    // With none shown, the gap count below would be -1, so the positions stay as they were.
    if (shown == 0) return;
    width += spacing * float(shown - 1);
    // Two buttons 200 wide with spacing 25 give width 425 and left -212.5, so their centres land
    // at -112.5 and 112.5.
    float left = -width / 2;
    // The shown buttons first, centred; the others wait after them, out of their way.
    for (bool placed : {true, false})
        for (const Ref<GameObject>& b : buttons) {
            GameObject* o = b.get();
            if (!o || TakesPlace(*o) != placed) continue;
            const float w = o->RectSize().x;
            o->rect().anchoredPosition.x = left + w / 2;
            left += w + spacing;
        }
}

}  // namespace garden
