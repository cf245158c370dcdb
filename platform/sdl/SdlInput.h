// Translates SDL events into the engine's input events. No window needed: the
// letterbox says where the drawn area is, so tests feed synthetic events.
#pragma once

#include <cstdint>
#include <optional>

#include <SDL2/SDL_events.h>

#include "platform/Input.h"
#include "platform/sdl/Letterbox.h"

namespace garden {

// The engine event for `e`, or nullopt for events the game does not read.
// Mouse (left button) and touch become pointer events in game screen pixels
// (origin bottom left, y up); Escape and the back key become BackDown/BackUp.
// A press in the bars is dropped; moves and releases outside the drawn area
// are pulled to its edge so that a drag leaving it still ends.
std::optional<InputEvent> TranslateEvent(const SDL_Event& e, const Letterbox& box);

// Keeps one pointer consistent over a run of events: the first finger down
// owns it until it lifts, other fingers are ignored, and a release whose press
// was dropped (it fell in the bars) is dropped too.
class PointerFilter {
public:
    // The event to pass on to the engine, if any.
    std::optional<InputEvent> Filter(const SDL_Event& e, const Letterbox& box);

private:
    bool down_ = false;
    bool fingerOwns_ = false;
    int64_t finger_ = 0;
};

}  // namespace garden
