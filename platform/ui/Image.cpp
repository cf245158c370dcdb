#include "Image.h"

#include "GraphicFields.h"

namespace garden {

GARDEN_REGISTER(Image) {
    DescribeGraphic(kind);
    kind.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace garden
