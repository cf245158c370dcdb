// Sections: receivers and delivery; hit testing; press, move, release (with hover).
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

namespace garden {

// What the pointer is doing between events. It is held by a shared pointer so that Process can go
// on using one State after Reset has put another in its place.
struct EventSystem::State {
    Vec2 position;
    Vec2 lastPosition;
    bool held = false;
    Vec2 pressPosition;
    Ref<GameObject> pressHit;  // hit object at the press
    // Chosen at the press and kept until the release, so Up reaches its object even when the
    // pointer has left it. They may differ: a child can take Down while its parent takes Click.
    Ref<GameObject> downReceiver, upReceiver, clickReceiver;
    // Becomes true only once the pointer has passed the threshold and a drag receiver was found.
    bool dragging = false;
    Ref<GameObject> dragReceiver;
    Ref<GameObject> hovered;
    std::vector<Ref<GameObject>> hoverChain;  // hovered object, then its ancestors
};

EventSystem::EventSystem(Engine& engine) : engine_(engine), state_(std::make_shared<State>()) {}

// Makes a new State instead of clearing the old one, because Process notices the change by
// comparing pointers. No Exit, Up or EndDrag is sent for what is forgotten.
void EventSystem::Reset() { state_ = std::make_shared<State>(); }

// ---------------------------------------------------------------- receivers and delivery

namespace {

bool Handles(const GameObject& o, PointerEvent e) {
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && Has(c->HandledPointerEvents(), e)) return true;
    return false;
}

// The nearest object from `start` up its parents with an active handler of `e`.
GameObject* Receiver(GameObject* start, PointerEvent e) {
    // The search stops at the first object that handles the event, so ancestors beyond it are not
    // told.
    for (GameObject* o = start; o; o = o->parent())
        if (!o->destroyed() && o->activeInHierarchy() && Handles(*o, e)) return o;
    return nullptr;
}

Ref<GameObject> RefOf(GameObject* o) { return o ? o->ref() : Ref<GameObject>(); }

void Call(Component& c, PointerEvent e, const PointerEventData& data) {
    switch (e) {
        case PointerEvent::Down: c.OnPointerDown(data); break;
        case PointerEvent::Up: c.OnPointerUp(data); break;
        case PointerEvent::Click: c.OnPointerClick(data); break;
        case PointerEvent::Enter: c.OnPointerEnter(data); break;
        case PointerEvent::Exit: c.OnPointerExit(data); break;
        case PointerEvent::BeginDrag: c.OnBeginDrag(data); break;
        case PointerEvent::Drag: c.OnDrag(data); break;
        case PointerEvent::EndDrag: c.OnEndDrag(data); break;
        case PointerEvent::Drop: c.OnDrop(data); break;
        default: break;
    }
}

// Every active handler of `e` on the target, in component order; nothing when
// the target is gone or hidden. Each handler is checked again before its call,
// since an earlier one may destroy or hide things.
void Deliver(const Ref<GameObject>& target, PointerEvent e, const PointerEventData& data) {
    GameObject* o = target.get();
    if (!o || !o->activeInHierarchy()) return;
    // The handlers are gathered as references before the first call, because a handler may change
    // the component list and upset a loop running over it.
    std::vector<Ref<Component>> handlers;
    for (auto& c : o->components())
        if (c->isActiveAndEnabled() && Has(c->HandledPointerEvents(), e)) handlers.push_back(c->ref());
    for (auto& h : handlers) {
        Component* c = h.get();
        if (c && target && c->isActiveAndEnabled()) Call(*c, e, data);
    }
}

}  // namespace

// ---------------------------------------------------------------- hit testing

namespace {

// `toWorld` and `rect` are the object's world transform and local rectangle,
// carried down the walk so that no object asks its ancestors again.
bool TakesHits(const GameObject& o, const Affine2& toWorld, const Rect& rect, Vec2 world) {
    if (!o.hasRect()) return false;
    // Brings the point into the object's own space, where a plain rectangle test also serves
    // turned and scaled objects.
    const Vec3 local = toWorld.Inverse().Apply({world.x, world.y, 0});
    if (!rect.Contains(local.xy())) return false;
    bool target = false;
    for (auto& c : o.components()) {
        const Graphic* g = c->AsGraphic();
        // One enabled graphic marked as a raycastTarget is enough. The test is against the whole
        // rectangle, not the picture's visible pixels.
        if (g && !g->destroyed() && g->enabled() && g->raycastTarget) {
            target = true;
            break;
        }
    }
    // The group and mask questions come last, so they are asked only for objects the point has
    // already hit.
    return target && CanvasGroup::GroupBlocksRaycasts(o) && RectMask::PassesMasks(o, world);
}

// The last object in depth-first order under `o` that takes the hit.
void TopInTree(GameObject& o, const Affine2& parentToWorld, const Rect& parentRect, Vec2 world, GameObject*& best) {
    // A hidden object ends the walk for everything under it.
    if (o.destroyed() || !o.activeSelf()) return;
    const Affine2 toWorld = parentToWorld * o.LocalMatrixIn(parentRect);
    const Rect rect = o.LocalRectIn(parentRect);
    // Later hits overwrite earlier ones, which matches drawing, where later objects cover earlier
    // ones. Children are visited even when this object is missed, since they may reach outside its
    // rectangle.
    if (TakesHits(o, toWorld, rect, world)) best = &o;
    for (auto& child : o.children()) TopInTree(*child, toWorld, rect, world, best);
}

}  // namespace

GameObject* EventSystem::RaycastTop(Vec2 screenPoint) const {
    const Vec2 world = MainView(engine_).ScreenToWorld({screenPoint.x, screenPoint.y, 0}).xy();
    GameObject* best = nullptr;
    // best is carried from canvas to canvas, so a hit in a later canvas replaces one from an
    // earlier canvas.
    for (Canvas* canvas : SortedRootCanvases(engine_)) {
        GameObject& root = canvas->gameObject();
        const GameObject* parent = root.parent();
        TopInTree(root, parent ? parent->localToWorld() : Affine2{}, parent && parent->hasRect() ? parent->LocalRect() : Rect{},
                  world, best);
    }
    if (best) return best;
    // Colliders are asked only when no interface element took the point, so the interface wins
    // whatever lies in the world behind it.
    if (Collider2D* c = engine_.physics().OverlapPoint(world)) return &c->gameObject();
    return nullptr;
}

// ---------------------------------------------------------------- press, move, release

void EventSystem::Process(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        // A scene switch inside a handler replaces the state: this event goes
        // on with the state it began with, and the next one starts afresh.
        const std::shared_ptr<State> keep = state_;
        switch (e.type) {
            case InputEvent::Type::PointerDown: PointerDown(keep, e.position); break;
            case InputEvent::Type::PointerMove: PointerMove(keep, e.position); break;
            case InputEvent::Type::PointerUp: PointerUp(keep, e.position); break;
            default: break;
        }
    }
}

void EventSystem::PointerDown(const std::shared_ptr<State>& keep, Vec2 at) {
    State& s = *keep;
    if (s.held) {  // a second press without a release: treat it as a move
        PointerMove(keep, at);
        return;
    }
    s.lastPosition = s.position;
    s.position = at;
    Hover(s, RaycastTop(at));
    if (Stale(keep)) return;
    GameObject* hit = s.hovered.get();
    s.held = true;
    s.dragging = false;
    s.dragReceiver.reset();
    s.pressPosition = at;
    s.pressHit = RefOf(hit);
    s.downReceiver = RefOf(Receiver(hit, PointerEvent::Down));
    s.upReceiver = RefOf(Receiver(hit, PointerEvent::Up));
    s.clickReceiver = RefOf(Receiver(hit, PointerEvent::Click));
    Deliver(s.downReceiver, PointerEvent::Down, Data(s));
}

// The pointer at `to`: hover changes, then a drag goes on, or one starts
// once a press has travelled past the drag threshold.
void EventSystem::PointerMove(const std::shared_ptr<State>& keep, Vec2 to) {
    State& s = *keep;
    s.lastPosition = s.position;
    s.position = to;
    Hover(s, RaycastTop(to));
    if (!s.held || Stale(keep)) return;
    if (s.dragging) {
        Deliver(s.dragReceiver, PointerEvent::Drag, Data(s));
        return;
    }
    const Vec2 off = to - s.pressPosition;
    if (std::sqrt(off.x * off.x + off.y * off.y) <= dragThreshold) return;
    GameObject* receiver = Receiver(s.pressHit.get(), PointerEvent::BeginDrag);
    if (!receiver) receiver = Receiver(s.pressHit.get(), PointerEvent::Drag);
    if (!receiver) return;
    s.dragging = true;
    s.dragReceiver = receiver->ref();
    Deliver(s.dragReceiver, PointerEvent::BeginDrag, Data(s));
}

// Drop and end of a drag, the release, and a click when the release lands
// on the object that took the press.
void EventSystem::PointerUp(const std::shared_ptr<State>& keep, Vec2 at) {
    State& s = *keep;
    if (!(at == s.position)) PointerMove(keep, at);
    if (!s.held || Stale(keep)) {
        ForgetPress(s);
        return;
    }
    const Ref<GameObject> hit = RefOf(RaycastTop(at));
    const PointerEventData d = Data(s);
    const bool dragged = s.dragging;
    if (dragged) {
        Deliver(RefOf(Receiver(hit.get(), PointerEvent::Drop)), PointerEvent::Drop, d);
        Deliver(s.dragReceiver, PointerEvent::EndDrag, d);
    }
    Deliver(s.upReceiver, PointerEvent::Up, d);
    if (!dragged && s.clickReceiver && hit && Receiver(hit.get(), PointerEvent::Click) == s.clickReceiver.get())
        Deliver(s.clickReceiver, PointerEvent::Click, d);
    ForgetPress(s);
}

bool EventSystem::Stale(const std::shared_ptr<State>& keep) const { return state_ != keep; }

PointerEventData EventSystem::Data(const State& s) {
    PointerEventData d;
    d.position = s.position;
    d.pressPosition = s.pressPosition;
    d.delta = s.position - s.lastPosition;
    d.pressed = s.held ? (s.downReceiver ? s.downReceiver.get() : s.pressHit.get()) : nullptr;
    d.dragged = s.dragging ? s.dragReceiver.get() : nullptr;
    d.hovered = s.hovered.get();
    d.dragging = s.dragging;
    return d;
}

// Exit for the old hover chain's objects not in the new one, then Enter for
// the new chain's objects not in the old one, nearest first.
void EventSystem::Hover(State& s, GameObject* hit) {
    std::vector<Ref<GameObject>> was = s.hoverChain;
    std::erase_if(was, [](const Ref<GameObject>& r) { return !r; });
    s.hovered = RefOf(hit);
    s.hoverChain.clear();
    for (GameObject* o = hit; o; o = o->parent()) s.hoverChain.push_back(o->ref());
    const std::vector<Ref<GameObject>> now = s.hoverChain;
    const PointerEventData d = Data(s);
    auto in = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& x) { return x == r; });
    };
    for (auto& old : was)
        if (!in(now, old)) Deliver(old, PointerEvent::Exit, d);
    for (auto& r : now)
        if (!in(was, r)) Deliver(r, PointerEvent::Enter, d);
}

void EventSystem::ForgetPress(State& s) {
    s.held = false;
    s.dragging = false;
    s.pressHit.reset();
    s.downReceiver.reset();
    s.upReceiver.reset();
    s.clickReceiver.reset();
    s.dragReceiver.reset();
}

}  // namespace garden
