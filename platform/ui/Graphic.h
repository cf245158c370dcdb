// Base of the drawn interface elements (Image, RawImage, Text): a colour with
// alpha and whether the element takes hit tests.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // takes pointer hit tests

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }

    const Graphic* AsGraphic() const override { return this; }
};

}  // namespace garden
