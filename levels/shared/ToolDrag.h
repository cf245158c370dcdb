// A tool the player drags: the six cleaning tools of a cleaning level (they
// clean the objects they pass over) and the garden tools of the Gardening
// Flowers level (dropped on garden lots). A released tool always returns to
// where it was picked up. What a level outlines while a tool is held is that
// level's own: it gives the drag an outline hook (ToolDrag::outline).
#pragma once

#include "core/types/Enums.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class ToolDrag;

// What a level shows while one of its tools is held: the cleaning level
// outlines the trash the tool cleans. Either hook may be empty (no outline).
struct ToolOutline {
    void (*show)(ToolDrag& tool) = nullptr;  // at pick-up
    void (*hide)(ToolDrag& tool) = nullptr;  // at every release, before the tool returns
};

class ToolDrag : public Component {
    GARDEN_COMPONENT(ToolDrag)
public:
    // The outline hook of the levels that give one (set once, at start-up, by
    // the level that owns the outline); empty for the rest.
    static ToolOutline outline;

    // The one tool drag under way (single-finger play).
    static Ref<GameObject> toolBeingDragged;
    static Vec3 startPosition;  // world position of the dragged tool at its drag start
    static bool dragging;

    ToolType toolType = ToolType::Broom;  // the clipping pause turns Clippers into Seeds for a moment
    Vec3 dragLimit{};                     // world position of "DragLimit"; only y is used

    // The ToolDrag of the tool being dragged, or nullptr.
    static ToolDrag* Dragged();

    // The clipping pause: the dragged clippers count as Seeds (clip nothing) for
    // `sec` seconds of game time, so one sweep clips one branch. Runs on the
    // tool itself, so that hiding the branch cannot cut it short.
    static Routine DisableClippingForSeconds(float sec);
    // Starts the clipping pause on the tool being dragged; nothing without one.
    static void StartClippingPause(float sec);

    // The stain cleaning holds the tool still for a moment: while switched off it
    // gets no drag events and so does not follow the finger.
    void SwitchOffDragging();
    // Switches it on again and returns the dragged tool to its start. A drag
    // whose end arrived while it was off is finished here.
    void SwitchOnDragging();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    PointerEvent HandledPointerEvents() const override {
        return PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag;
    }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    bool clippingPaused() const { return clippingPaused_; }

private:
    // The drag end proper: hint cloud, hit testing, highlights, return, state.
    void FinishDrag();
    // This tool's drag is still recorded although its end can no longer arrive.
    bool DragLeftOver() const;
    void KeepOnScreen(GameObject& tool);

    bool clippingPaused_ = false;
    RoutineHandle clippingPause_;
    long progressAtPickUp_ = -1;  // the reminder's progress count when the tool was taken up
};

}  // namespace garden
