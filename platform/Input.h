// Input as the game reads it: the one pointer (mouse or a single finger) and the
// back key. Front ends (the SDL window, the automation driver, tests) push
// events; the engine takes them at the start of each frame.
#pragma once

#include <deque>
#include <vector>

#include "platform/Math.h"

namespace garden {

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, BackDown, BackUp };
    Type type;
    Vec2 position;  // screen pixels, origin bottom left, y up (pointer events only)
};

class Input {
public:
    // Queues an event for the next frame.
    void Push(InputEvent e) { queue_.push_back(e); }

    // Pointer position in screen pixels (origin bottom left), z = 0.
    Vec3 mousePosition() const { return {position_.x, position_.y, 0}; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    bool backHeld() const { return backHeld_; }
    bool backPressedThisFrame() const { return backPressed_; }
    bool backReleasedThisFrame() const { return backReleased_; }

    // Engine: takes this frame's events in the order they came and returns them.
    std::vector<InputEvent> BeginFrame() {
        pressedThisFrame_ = releasedThisFrame_ = backPressed_ = backReleased_ = false;
        std::vector<InputEvent> events(queue_.begin(), queue_.end());
        queue_.clear();
        for (const auto& e : events) {
            switch (e.type) {
                case InputEvent::Type::PointerDown: position_ = e.position; held_ = true; pressedThisFrame_ = true; break;
                case InputEvent::Type::PointerMove: position_ = e.position; break;
                case InputEvent::Type::PointerUp: position_ = e.position; held_ = false; releasedThisFrame_ = true; break;
                case InputEvent::Type::BackDown: backHeld_ = true; backPressed_ = true; break;
                case InputEvent::Type::BackUp: backHeld_ = false; backReleased_ = true; break;
            }
        }
        return events;
    }

private:
    std::deque<InputEvent> queue_;
    Vec2 position_{};
    bool held_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false;
    bool backHeld_ = false, backPressed_ = false, backReleased_ = false;
};

}  // namespace garden
