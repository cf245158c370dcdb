/*
 * Turns SDL's mouse, touch and key events into the game's pointer and back events. Translation
 * keeps no state: it maps one event through the letterbox from window units to screen pixels. The
 * filter on top of it remembers whether the mouse or a finger holds the press, so the game follows
 * one pointer at a time.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

namespace garden {

namespace {

// A window point to game screen pixels, origin bottom left.
Vec2 ToScreen(Vec2 window, const Letterbox& box) {
    // With an area starting at (100, 0), a scale of 0.5 and content 1920 high, the window point
    // (370, 240) becomes x = 540 and, 480 from the top, y = 1440.
    const float s = box.scale() > 0 ? box.scale() : 1.0f;
    const float x = (window.x - box.area.x) / s;
    const float yFromTop = (window.y - box.area.y) / s;
    return {x, float(box.contentHeight) - yFromTop};
}

Vec2 ClampToArea(Vec2 window, const Letterbox& box) {
    return {std::clamp(window.x, box.area.x, box.area.x + box.area.w),
            std::clamp(window.y, box.area.y, box.area.y + box.area.h)};
}

std::optional<InputEvent> Pointer(InputEvent::Type type, Vec2 window, const Letterbox& box) {
    // Only a press has to start inside the area. Moves and releases outside are clamped to its
    // edge, so a drag that leaves it still gets its release.
    if (type == InputEvent::Type::PointerDown && !box.InArea(window)) return std::nullopt;
    return InputEvent{type, ToScreen(ClampToArea(window, box), box)};
}

Vec2 FingerPoint(const SDL_TouchFingerEvent& f, const Letterbox& box) {
    // SDL gives finger positions as fractions of the window: 0.5 across 540 units is 270.
    return {f.x * float(box.windowWidth), f.y * float(box.windowHeight)};
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

}  // namespace

std::optional<InputEvent> TranslateEvent(const SDL_Event& e, const Letterbox& box) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch arrives as finger events; SDL's mouse copies of them would double it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            return Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                           {float(e.button.x), float(e.button.y)}, box);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return Pointer(T::PointerMove, {float(e.motion.x), float(e.motion.y)}, box);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // These are finger events SDL makes from the mouse, which already arrives as mouse
            // events.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const T type = e.type == SDL_FINGERDOWN ? T::PointerDown : e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
            return Pointer(type, FingerPoint(e.tfinger, box), box);
        }
        case SDL_KEYDOWN:
            if (e.key.repeat || !IsBackKey(e.key.keysym.sym)) return std::nullopt;
            return InputEvent{T::BackDown, {}};
        case SDL_KEYUP:
            if (!IsBackKey(e.key.keysym.sym)) return std::nullopt;
            return InputEvent{T::BackUp, {}};
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> PointerFilter::Filter(const SDL_Event& e, const Letterbox& box) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN: {
            // While one pointer is down, a second finger or button press is dropped.
            if (down_) return std::nullopt;
            auto out = TranslateEvent(e, box);
            // A press on the bars or with another button must not take hold, so the state changes
            // only after this.
            if (!out) return out;
            down_ = true;
            fingerOwns_ = e.type == SDL_FINGERDOWN;
            if (fingerOwns_) finger_ = e.tfinger.fingerId;
            return out;
        }
        case SDL_MOUSEBUTTONUP: {
            auto out = TranslateEvent(e, box);
            // A release needs an accepted mouse press before it, so the game gets no up without
            // its down; letting go of another button leaves the press held.
            if (!out || !down_ || fingerOwns_) return std::nullopt;
            down_ = false;
            return out;
        }
        case SDL_MOUSEMOTION:
            // Moves with no button down still pass, but not while a finger holds the press.
            if (fingerOwns_) return std::nullopt;
            return TranslateEvent(e, box);
        case SDL_FINGERMOTION:
            if (!fingerOwns_ || e.tfinger.fingerId != finger_) return std::nullopt;
            return TranslateEvent(e, box);
        case SDL_FINGERUP: {
            if (!fingerOwns_ || e.tfinger.fingerId != finger_) return std::nullopt;
            auto out = TranslateEvent(e, box);
            // Both flags clear together, so that the next press may come from the mouse or any
            // finger.
            if (out) down_ = fingerOwns_ = false;
            return out;
        }
        default:
            return TranslateEvent(e, box);
    }
}

}  // namespace garden
