// A text label drawn inside its object's layout rectangle. UTF-8.
#pragma once

#include <string>

#include "platform/Registry.h"
#include "platform/Renderer.h"
#include "platform/ui/Graphic.h"

namespace garden {

// The array holds names without values, so a name is tied to its enumerator by position alone;
// inserting or reordering one shifts the others.
template <> struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

class Text final : public Graphic {
    GARDEN_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 48;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = true;

    const std::string& GetText() const { return text; }
    // Taken by value, so a temporary string is moved in rather than copied.
    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace garden
