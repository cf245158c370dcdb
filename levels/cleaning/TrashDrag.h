// A piece of loose trash the player drags into the bin. The component also sits
// on every other cleanable object of a cleaning scene, where it only states the
// object's kind (which the tools read); those objects cannot be dragged.
#pragma once

#include "core/types/Enums.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class TrashDrag : public Component {
    GARDEN_COMPONENT(TrashDrag)
public:
    // The piece under the player's finger; empty while no trash drag is under way.
    static Ref<GameObject> trashBeingDragged;

    TrashType trashType = TrashType::DraggableTrash;

    void Start() override;

    PointerEvent HandledPointerEvents() const override {
        return PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag;
    }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    Vec3 startPosition{};  // world position where the drag began
    Vec3 dragLimit{};      // world position of "DragLimit"; only y is used
};

}  // namespace garden
