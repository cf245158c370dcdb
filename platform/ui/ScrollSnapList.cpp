/*
 * Keeps one scroll offset and derives the row from it: Layout places and scales the children and
 * shows or hides the buttons. A drag writes the offset directly; otherwise Update eases it towards
 * the focused item, so SnapTo, Next and Previous just change the focused index and leave the
 * moving to later frames. Start makes the spacing positive before its first jump, because Layout
 * divides by it.
 */
#include "platform/ui/ScrollSnapList.h"

#include <algorithm>
#include <cmath>

#include "platform/EngineAccess.h"
#include "platform/Registry.h"
#include "platform/ui/Camera.h"

namespace garden {

GARDEN_REGISTER(ScrollSnapList) {
    kind.Field("content", &ScrollSnapList::content)
        .Field("spacing", &ScrollSnapList::spacing)
        .Field("focusedScale", &ScrollSnapList::focusedScale)
        .Field("otherScale", &ScrollSnapList::otherScale)
        .Field("snapSpeed", &ScrollSnapList::snapSpeed)
        .Field("flickSpeed", &ScrollSnapList::flickSpeed)
        .Field("startIndex", &ScrollSnapList::startIndex)
        .Field("previousButton", &ScrollSnapList::previousButton)
        .Field("nextButton", &ScrollSnapList::nextButton);
    kind.Method("Next", &ScrollSnapList::Next)
        .Method("Previous", &ScrollSnapList::Previous)
        .Method("SnapTo", &ScrollSnapList::SnapTo);
}

int ScrollSnapList::itemCount() const {
    const GameObject* c = content.get();
    return c ? int(c->childCount()) : 0;
}

// With no items the upper limit is held at 0, so the result is 0 and not -1.
int ScrollSnapList::Clamp(int index) const { return std::clamp(index, 0, std::max(0, itemCount() - 1)); }

int ScrollSnapList::NearestIndex(float scrolled) const {
    if (spacing <= 0) return 0;
    // Half way between two items belongs to the later one.
    return Clamp(int(std::floor(scrolled / spacing + 0.5f)));
}

void ScrollSnapList::Start() {
    if (!content) engine().log().Error("ScrollSnapList on \"" + gameObject().Path() + "\" has no content to scroll");
    if (spacing <= 0) {
        engine().log().Error("ScrollSnapList on \"" + gameObject().Path() + "\": spacing must be above 0; 400 is used");
        spacing = 400;
    }
    JumpTo(startIndex);
}

void ScrollSnapList::JumpTo(int index) {
    focused_ = Clamp(index);
    scrolled_ = float(focused_) * spacing;
    Layout();
}

void ScrollSnapList::SnapTo(int index) { focused_ = Clamp(index); }
void ScrollSnapList::Next() { SnapTo(focused_ + 1); }
void ScrollSnapList::Previous() { SnapTo(focused_ - 1); }

void ScrollSnapList::Update() {
    if (!dragging_) {
        const float target = float(focused_) * spacing;
        // Capped at 1 so that a long frame lands on the target instead of passing it: speed 12 and
        // 0.1 s would give 1.2. At 1/60 s the row covers a fifth of the remaining way.
        const float step = std::min(1.0f, snapSpeed * FrameTime::unscaledDeltaTime());
        scrolled_ += (target - scrolled_) * step;
        // Each step takes a share of what is left, so the last half unit is closed in one go.
        if (std::fabs(target - scrolled_) < 0.5f) scrolled_ = target;
    }
    Layout();
}

void ScrollSnapList::Layout() {
    if (GameObject* c = content.get()) {
        for (size_t i = 0; i < c->childCount(); ++i) {
            GameObject* item = c->child(i);
            const float x = float(i) * spacing - scrolled_;
            item->rect().anchoredPosition = {x, item->rect().anchoredPosition.y};
            // Full size in the middle, shrinking to the others' size one spacing away.
            const float away = std::min(1.0f, std::fabs(x) / spacing);
            // With the default sizes, an item half a spacing away gets 1.2 - 0.4 * 0.5 = 1.0.
            const float s = focusedScale + (otherScale - focusedScale) * away;
            item->SetLocalScale({s, s, 1});
        }
    }
    if (GameObject* b = previousButton.get()) b->SetActive(focused_ > 0);
    // An empty list hides both buttons, as 0 is neither above 0 nor below -1.
    if (GameObject* b = nextButton.get()) b->SetActive(focused_ < itemCount() - 1);
}

float ScrollSnapList::LocalX(Vec2 screen) const {
    const Vec3 world = MainView(engine()).ScreenToWorld({screen.x, screen.y, 0});
    return gameObject().localToWorld().Inverse().Apply(world).x;
}

void ScrollSnapList::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    // From where the finger went down, so the few pixels before a drag counts are not lost.
    dragStartX_ = LocalX(e.pressPosition);
    lastX_ = LocalX(e.position);
    // The current offset, not the focused item's, so a drag can catch the row in mid-glide.
    scrolledAtDragStart_ = scrolled_;
    velocity_ = 0;
}

void ScrollSnapList::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    const float x = LocalX(e.position);
    // A frame of no time keeps the earlier velocity instead of dividing by zero.
    if (const float dt = FrameTime::unscaledDeltaTime(); dt > 0) velocity_ = (x - lastX_) / dt;
    lastX_ = x;
    // The row follows the finger; past either end it gives only half as much.
    const float want = scrolledAtDragStart_ - (x - dragStartX_);
    const float last = float(std::max(0, itemCount() - 1)) * spacing;
    // Three items 400 apart end at 800: wanting 1000 gives 900, and wanting -100 gives -50.
    scrolled_ = want < 0 ? want / 2 : want > last ? last + (want - last) / 2 : want;
    focused_ = NearestIndex(scrolled_);
    Layout();
}

void ScrollSnapList::OnEndDrag(const PointerEventData& e) {
    if (!dragging_) return;
    // A release at a new place counts as one more drag step. At the same place that step would set
    // the velocity to 0 and lose the flick.
    if (LocalX(e.position) != lastX_) OnDrag(e);
    dragging_ = false;
    int index = NearestIndex(scrolled_);
    // A flick goes on by one item in its direction, even when it did not get half way.
    const int flickedTo = Clamp(NearestIndex(scrolledAtDragStart_) + (velocity_ < 0 ? 1 : -1));
    // A drag that already reached another item is not sent on by a further one.
    if (std::fabs(velocity_) >= flickSpeed && index == NearestIndex(scrolledAtDragStart_)) index = flickedTo;
    SnapTo(index);
}

}  // namespace garden
