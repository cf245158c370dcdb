// The fields every drawn interface element shares, for the registry tables of
// Image, RawImage and Text.
#pragma once

#include "platform/Registry.h"
#include "platform/ui/Graphic.h"

namespace garden {

template <class T> void DescribeGraphic(ComponentKind<T>& kind) {
    kind.Field("color", static_cast<Color T::*>(&Graphic::color))
        .Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
    kind.template Method<float>("SetAlpha", static_cast<void (T::*)(float)>(&Graphic::SetAlpha));
    kind.template Method<bool>("SetRaycastTarget", static_cast<void (T::*)(bool)>(&Graphic::SetRaycastTarget));
}

}  // namespace garden
