// A row of items that scrolls sideways and always comes to rest with one item
// in the middle: the focused one, drawn larger. Swipes, the forward and
// backward buttons and code move it; after a drag it glides to the nearest
// item (a quick flick goes on to the next one).
//
// The items are the children of `content`; the list lays them out `spacing`
// canvas units apart from the middle of its own rectangle.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class ScrollSnapList : public Component {
    GARDEN_COMPONENT(ScrollSnapList)
public:
    Ref<GameObject> content;
    float spacing = 400;          // canvas units between item centres
    float focusedScale = 1.2f;    // the item in the middle
    float otherScale = 0.8f;      // items one spacing or more away
    float snapSpeed = 12;         // how fast it glides to rest: 1/s (higher is quicker)
    float flickSpeed = 1500;      // canvas units per second: a release this fast goes on by one
    int startIndex = 0;
    Ref<GameObject> previousButton;  // shown only while there is an item before the focused one
    Ref<GameObject> nextButton;      // shown only while there is an item after it

    void Start() override;
    void Update() override;
    PointerEvent HandledPointerEvents() const override {
        return PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag;
    }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    // The forward and backward buttons: one item on, or back; nothing at the ends.
    void Next();
    void Previous();
    // Glides to the item at `index` (clamped to the items there are).
    void SnapTo(int index);
    // Jumps there at once.
    void JumpTo(int index);

    int focusedIndex() const { return focused_; }
    int itemCount() const;
    // How far the row is scrolled: 0 with the first item in the middle, one
    // spacing per item on (canvas units).
    float scrolled() const { return scrolled_; }
    bool dragging() const { return dragging_; }
    // The item nearest the middle when the row is scrolled `scrolled` units, clamped to the items.
    int NearestIndex(float scrolled) const;

private:
    void Layout();
    float LocalX(Vec2 screen) const;
    int Clamp(int index) const;

    int focused_ = 0;
    float scrolled_ = 0;
    bool dragging_ = false;
    float dragStartX_ = 0, scrolledAtDragStart_ = 0;
    float lastX_ = 0, velocity_ = 0;  // canvas units per second, along the drag
};

}  // namespace garden
