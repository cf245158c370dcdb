/*
 * Registers the shared graphic members and then the texture pointer.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/GraphicFields.h"

namespace garden {

GARDEN_REGISTER(RawImage) {
    DescribeGraphic(kind);
    kind.Field("texture", &RawImage::texture);
}

}  // namespace garden
