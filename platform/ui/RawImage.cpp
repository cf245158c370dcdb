#include "RawImage.h"

#include "GraphicFields.h"

namespace garden {

GARDEN_REGISTER(RawImage) {
    DescribeGraphic(kind);
    kind.Field("texture", &RawImage::texture);
}

}  // namespace garden
