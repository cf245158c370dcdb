// A panel that sizes itself to what it holds: its shown children stacked in a
// row or a column with `spacing` between them, `padding` around, and never
// smaller than `minSize`. A child with a text label first takes the size of
// its text (wrapped by words at `maxTextWidth` when that is set), measured by
// the renderer. Children stretched over the panel (anchors apart, such as its
// frame picture) are not stacked: they grow with it; children anchored to an
// edge or a corner are not stacked either: they ride it. A child that is a
// FitContainer itself is fitted first, so nested panels settle in one frame.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace garden {

enum class LayoutDirection { Vertical, Horizontal };
template <> struct EnumNames<LayoutDirection> {
    static constexpr std::array<std::string_view, 2> names{"Vertical", "Horizontal"};
};

class Text;

class FitContainer : public Component {
    GARDEN_COMPONENT(FitContainer)
public:
    LayoutDirection direction = LayoutDirection::Vertical;
    Vec2 padding{40, 40};  // canvas units: x on the left and right, y above and below
    float spacing = 20;    // canvas units between stacked children
    Vec2 minSize{0, 0};
    float maxTextWidth = 0;  // wider texts wrap at this width; 0: texts stay on one line

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // Sizes the texts, stacks the children and sizes the panel, now.
    void Fit();
    // The size a text label takes here, in canvas units.
    Vec2 TextSize(const Text& text) const;
};

}  // namespace garden
