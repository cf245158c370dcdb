// A scroll view: dragging inside its rectangle (the viewport) moves its
// content, which never uncovers the viewport along an axis where it is larger.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class ScrollRect : public Component {
    GARDEN_COMPONENT(ScrollRect)
public:
    Ref<GameObject> content;
    bool horizontal = true;
    bool vertical = true;

    PointerEvent HandledPointerEvents() const override {
        return PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag;
    }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    // Moves the content so that its pivot sits at `localPoint` of this object's
    // space (canvas units), clamped like a drag.
    void MoveContentTo(Vec2 localPoint);

private:
    Vec2 ScreenToLocal(Vec2 screen) const;
    Vec2 ContentLocal() const;  // content pivot in this object's space
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
};

}  // namespace garden
