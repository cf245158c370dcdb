// Where the game's drawn area sits inside a window that may have another
// aspect: scaled to fit, centred, with bars on the two other sides.
#pragma once

#include "platform/Math.h"

namespace garden {

struct Letterbox {
    int windowWidth = 0, windowHeight = 0;  // the whole window (or render target)
    Rect area;                              // the drawn area in window units, origin top left
    int contentWidth = 0, contentHeight = 0;  // the game's screen in pixels (the draw list's size)

    // Window units per game screen pixel.
    float scale() const { return contentWidth > 0 ? area.w / float(contentWidth) : 1.0f; }
    bool InArea(Vec2 window) const {
        return window.x >= area.x && window.x < area.x + area.w && window.y >= area.y && window.y < area.y + area.h;
    }
};

// Fits content of contentWidth × contentHeight into the window, keeping its aspect.
inline Letterbox FitLetterbox(int windowWidth, int windowHeight, int contentWidth, int contentHeight) {
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    box.contentWidth = contentWidth;
    box.contentHeight = contentHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) return box;
    const float sx = float(windowWidth) / float(contentWidth), sy = float(windowHeight) / float(contentHeight);
    const float s = sx < sy ? sx : sy;
    const float w = float(contentWidth) * s, h = float(contentHeight) * s;
    // Whole-pixel offsets keep the area's edges sharp.
    box.area = {std::floor((float(windowWidth) - w) / 2), std::floor((float(windowHeight) - h) / 2), w, h};
    return box;
}

// The largest area of the given aspect (width ÷ height) in whole pixels that
// fits the window, centred; the content is that area's own pixel size.
inline Letterbox FitAspect(int windowWidth, int windowHeight, float aspect) {
    int w = windowWidth, h = windowHeight;
    if (aspect > 0 && windowWidth > 0 && windowHeight > 0) {
        if (float(windowWidth) / float(windowHeight) > aspect)
            w = int(std::lround(float(windowHeight) * aspect));
        else
            h = int(std::lround(float(windowWidth) / aspect));
        if (w < 1) w = 1;
        if (h < 1) h = 1;
    }
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    box.contentWidth = w;
    box.contentHeight = h;
    box.area = {float((windowWidth - w) / 2), float((windowHeight - h) / 2), float(w), float(h)};
    return box;
}

}  // namespace garden
