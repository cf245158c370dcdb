// The presentation seam: what a frame draws, as a flat list in draw order.
//
// The engine turns the scene into a DrawList each frame; a Renderer puts it on a
// screen (the SDL window), into pixels (offscreen capture) or nowhere (headless).
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Math.h"

namespace garden {

class GameObject;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawVertex {
    Vec2 position;  // screen pixels, origin top left
    Vec2 uv;        // 0..1 over the picture
};

struct DrawItem {
    enum class Type { Quad, Text, Mesh };
    Type type = Type::Quad;
    const GameObject* object = nullptr;
    // Quad: the four corners in screen pixels, origin top left, in the order
    // top-left, top-right, bottom-right, bottom-left. Text: its rectangle.
    Vec2 corners[4];
    Rect screenRect;  // bounding rectangle, screen pixels, origin top left
    Color color;      // tint with alpha, already multiplied by group opacity
    bool hasClip = false;
    Rect clip;        // screen pixels, origin top left: draw only inside it
    const Sprite* sprite = nullptr;  // nullptr: a plain coloured quad
    // Text
    std::string text;
    float fontSize = 0;  // pixels
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    // Mesh: triangles (three vertices each) textured with `sprite`
    std::vector<DrawVertex> vertices;
    // Mesh: a tint per vertex, times `color` (particles fade one by one);
    // empty: `color` alone.
    std::vector<Color> vertexColors;
};

struct DrawList {
    int width = 0, height = 0;  // screen size in pixels
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Present(const DrawList& frame) = 0;
    // The last presented frame as pixels; nullopt when the renderer keeps none.
    virtual std::optional<PixelImage> Capture() { return std::nullopt; }

    // Text measuring, for layouts that size themselves to a text.
    // The size `text` takes drawn at `fontSize` (lines split at '\n'), in the
    // units of `fontSize`. Renderers with fonts measure with them; the default
    // is the headless measure below.
    virtual Vec2 MeasureText(const std::string& text, float fontSize, bool bold);
};

// A deterministic stand-in for a font: every character (UTF-8 code point) is
// 0.55 × the size wide (0.6 bold), every line 1.2 × the size high.
Vec2 HeadlessTextSize(const std::string& text, float fontSize, bool bold);
inline Vec2 Renderer::MeasureText(const std::string& text, float fontSize, bool bold) {
    return HeadlessTextSize(text, fontSize, bold);
}
inline Vec2 HeadlessTextSize(const std::string& text, float fontSize, bool bold) {
    const float advance = fontSize * (bold ? 0.6f : 0.55f);
    int lines = 1, column = 0, widest = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {  // not a continuation byte: a new code point
            widest = std::max(widest, ++column);
        }
    }
    return {float(widest) * advance, float(lines) * fontSize * 1.2f};
}

// Draws nothing.
class NullRenderer final : public Renderer {
public:
    void Present(const DrawList&) override {}
};

}  // namespace garden
