// The pointer events the interface layer delivers to components.
#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace garden {

class GameObject;

// Bit set naming the pointer events a component answers. The event system only
// considers a component a receiver of an event it declares here.
enum class PointerEvent : uint32_t {
    None = 0,
    Down = 1u << 0,
    Up = 1u << 1,
    Click = 1u << 2,
    Enter = 1u << 3,
    Exit = 1u << 4,
    BeginDrag = 1u << 5,
    Drag = 1u << 6,
    EndDrag = 1u << 7,
    Drop = 1u << 8,
};
constexpr PointerEvent operator|(PointerEvent a, PointerEvent b) {
    return PointerEvent(uint32_t(a) | uint32_t(b));
}
constexpr bool Has(PointerEvent set, PointerEvent e) { return (uint32_t(set) & uint32_t(e)) != 0; }

// What a pointer handler is told. Positions are screen pixels with the origin at
// the bottom left and y growing upwards (the convention game formulas use).
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    GameObject* pressed = nullptr;   // object that received the press, if any
    GameObject* dragged = nullptr;   // object being dragged, if any
    GameObject* hovered = nullptr;   // topmost hit object under the pointer
    bool dragging = false;
};

}  // namespace garden
