// Draw items for renderer tests, built by hand.
#pragma once

#include "platform/Renderer.h"

namespace garden::testing {

// An axis-aligned quad; `r` in draw-list pixels, origin top left.
inline DrawItem Quad(Rect r, Color color, const Sprite* sprite = nullptr) {
    DrawItem item;
    item.type = DrawItem::Type::Quad;
    item.corners[0] = {r.x, r.y};
    item.corners[1] = {r.x + r.w, r.y};
    item.corners[2] = {r.x + r.w, r.y + r.h};
    item.corners[3] = {r.x, r.y + r.h};
    item.screenRect = r;
    item.color = color;
    item.sprite = sprite;
    return item;
}

}  // namespace garden::testing
