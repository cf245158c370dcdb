// A world component that draws itself as one batch of textured triangles
// (sliced picture pieces, particle effects). World drawing sorts these with
// the sprite renderers by sorting order.
#pragma once

#include "platform/Renderer.h"
#include "platform/ui/Camera.h"

namespace garden {

class WorldMesh {
public:
    virtual ~WorldMesh() = default;
    virtual int meshSortingOrder() const = 0;
    // Fills the item's sprite, colour and vertices in draw-list pixels; false
    // when there is nothing to draw.
    virtual bool BuildMesh(const CameraView& view, DrawItem& item) const = 0;
};

}  // namespace garden
