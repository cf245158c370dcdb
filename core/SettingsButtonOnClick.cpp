/*
 * Each click sends the home settings panel's Animator the trigger opposite to the last one, with
 * `opened` as the only record of which that was.
 */
#include "core/SettingsButtonOnClick.h"

#include "core/SceneQueries.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"

namespace garden {

GARDEN_REGISTER(SettingsButtonOnClick) {}

void SettingsButtonOnClick::OnPointerClick(const PointerEventData&) {
    // Looked up anew on each click, so no reference to the panel is held between clicks.
    GameObject* panel = UnderRootCanvas(engine(), "Home/AnimationHolder/Body/SettingsPanel");
    Animator* animator = panel ? panel->GetComponent<Animator>() : nullptr;
    if (opened) {
        if (animator) animator->SetTrigger("Close");
        opened = false;
    } else {
        if (animator) animator->SetTrigger("Open");
        opened = true;
    }
}

}  // namespace garden
