// A dirty object of a cleaning scene (leaves, broomable dirt, branches, webs,
// stains, foam): a pass of the matching tool over it cleans it a little. Most
// objects fade out pass by pass; branches are clipped; a sprayed stain leaves
// its foam behind for the sponge. The object's kind is its TrashDrag's.
#pragma once

#include "levels/cleaning/CleaningSupport.h"
#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class ToolDrag;

class TrashCleaning : public Component {
    GARDEN_COMPONENT(TrashCleaning)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Enter; }
    // One pass of the tool being dragged over the object.
    void OnPointerEnter(const PointerEventData& data) override;
    void OnDisable() override;

    // The stain cleaning: holds the tool still for `sec` seconds of game time,
    // then returns it, hides the stain and counts one cleaning-liquid action.
    Routine CleanDirt(float sec);

    // A sprayed stain whose cleaning is under way; further sprays are ignored.
    bool beingCleaned() const { return cleaning_; }

private:
    void Fade(const ToolRow& row, ToolType type, GameObject& tool, GameObject* highlight, bool clippable);

    bool cleaning_ = false;
    Ref<ToolDrag> heldTool_;  // the tool CleanDirt switched off
};

}  // namespace garden
