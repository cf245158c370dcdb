/*
 * Turns drags into movement of the content object. The start of a drag records the pointer and the
 * content's pivot in this object's space; each later event adds the whole offset since then to
 * that pivot, so errors do not build up from event to event. MoveContentTo then clamps the target
 * and writes it back as a world position.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/EngineAccess.h"
#include "platform/Registry.h"
#include "platform/ui/Camera.h"

namespace garden {

GARDEN_REGISTER(ScrollRect) {
    kind.Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
}

Vec2 ScrollRect::ScreenToLocal(Vec2 screen) const {
    const Vec3 world = MainView(engine()).ScreenToWorld({screen.x, screen.y, 0});
    return gameObject().localToWorld().Inverse().Apply(world).xy();
}

Vec2 ScrollRect::ContentLocal() const {
    return gameObject().localToWorld().Inverse().Apply(content->position()).xy();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    pointerStart_ = ScreenToLocal(e.position);
    contentStart_ = ContentLocal();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content) return;
    const Vec2 d = ScreenToLocal(e.position) - pointerStart_;
    MoveContentTo({contentStart_.x + (horizontal ? d.x : 0), contentStart_.y + (vertical ? d.y : 0)});
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::MoveContentTo(Vec2 target) {
    GameObject* c = content.get();
    if (!c) return;
    const Affine2 toWorld = gameObject().localToWorld();
    const Affine2 toLocal = toWorld.Inverse();
    const Vec2 current = ContentLocal();

    // The content's bounds in this object's space, relative to its pivot.
    const Affine2 contentToLocal = toLocal * c->localToWorld();
    const Rect r = c->LocalRect();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        // Offsets from the pivot stay true wherever the content is moved. Four corners are needed
        // because a turn or a negative scale can change which one is lowest.
        const Vec2 p = contentToLocal.Apply({corner.x, corner.y, 0}).xy() - current;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect view = gameObject().LocalRect();

    // Larger than the viewport: keep it covered. Smaller: it stays where it is.
    auto clampAxis = [](float want, float now, float bLo, float bHi, float vLo, float vHi) {
        // This also keeps the limits below in order, which std::clamp requires.
        if (bHi - bLo < vHi - vLo) return now;
        // Content reaching from -500 to 500 in a view from -200 to 200 may have its pivot between
        // -300 and 300.
        return std::clamp(want, vHi - bHi, vLo - bLo);
    };
    const Vec2 p{clampAxis(target.x, current.x, lo.x, hi.x, view.x, view.x + view.w),
                 clampAxis(target.y, current.y, lo.y, hi.y, view.y, view.y + view.h)};
    const Vec3 world = toWorld.Apply({p.x, p.y, 0});
    // The content keeps its own depth.
    c->SetPosition({world.x, world.y, c->position().z});
}

}  // namespace garden
