/*
 * Registers the shared colour and hit-test members, then the sprite and aspect flag.
 */
#include "platform/ui/Image.h"

#include "platform/ui/GraphicFields.h"

namespace garden {

GARDEN_REGISTER(Image) {
    DescribeGraphic(kind);
    kind.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace garden
