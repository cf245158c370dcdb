/*
 * Binds the picture, colour and drawing order to field names; no drawing happens here.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(SpriteRenderer) {
    kind.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace garden
