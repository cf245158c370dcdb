// Takes the garden tools dropped on a lot: only the tool the lot waits for, and
// only while the lot is not busy with the previous one. An accepted tool plays
// its animation and sound on the lot for one second, then the lot moves on.
#pragma once

#include "platform/Component.h"

namespace garden {

class LotDrop : public Component {
    GARDEN_COMPONENT(LotDrop)
public:
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Drop; }
    void OnDrop(const PointerEventData& data) override;

    // The drop routine: animation and sound, one second of work, the next stage.
    Routine GardeningFlowersAnimationAndChangeImage();

    // True while an accepted tool is still at work on the lot.
    bool busy() const { return !canDrop; }

private:
    Ref<GameObject> toolDragged;  // the tool accepted last
    bool canDrop = true;
    RoutineHandle dropRoutine_;
};

}  // namespace garden
