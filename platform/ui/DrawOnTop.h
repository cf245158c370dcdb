// Lifts an object out of its place in the drawing order: while the component
// is enabled on a shown object, the object and everything under it are drawn
// after the rest of its canvas, so what the finger holds is never hidden
// behind what it passes over. It may also be drawn shifted (to keep a held
// thing on screen) without moving it. Hit testing is not changed.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class DrawOnTop final : public Component {
    GARDEN_COMPONENT(DrawOnTop)
public:
    Vec2 screenOffset{0, 0};  // pixels, origin top left (+y down), added to the drawn tree only
};

}  // namespace garden
