// Pointer dispatch: turns the frame's pointer input into press, release, click,
// enter, exit, drag and drop events on the topmost hit-test target.
#pragma once

#include <memory>
#include <vector>

#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/PointerEvents.h"

namespace garden {

class Engine;
class GameObject;

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    // Pointer-event phase of the frame: handles the events in order.
    void Process(const std::vector<InputEvent>& events);
    // The topmost object under a screen point (origin bottom left) that takes
    // hit tests: interface elements first, then world colliders.
    GameObject* RaycastTop(Vec2 screenPoint) const;
    // Forgets the press, drag and hover state (the scene changed).
    void Reset();

    float dragThreshold = 10;  // pixels the pointer must travel to start a drag

private:
    struct State;
    // One event each. `keep` is the state the event began with: a handler
    // that switches the scene replaces state_, and the event then stops.
    void PointerDown(const std::shared_ptr<State>& keep, Vec2 at);
    void PointerMove(const std::shared_ptr<State>& keep, Vec2 to);
    void PointerUp(const std::shared_ptr<State>& keep, Vec2 at);
    bool Stale(const std::shared_ptr<State>& keep) const;
    static PointerEventData Data(const State& s);
    static void Hover(State& s, GameObject* hit);
    static void ForgetPress(State& s);

    Engine& engine_;
    std::shared_ptr<State> state_;
};

}  // namespace garden
