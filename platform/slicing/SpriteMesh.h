// Part of a picture drawn on its object: triangles in object-local units with
// the texture coordinates of the picture they show. The pieces of a sliced
// picture object draw through it.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/WorldMesh.h"

namespace garden {

class Sprite;

class SpriteMesh : public Component, public WorldMesh {
    GARDEN_COMPONENT(SpriteMesh)
public:
    const Sprite* sprite = nullptr;  // nullptr: plain coloured triangles
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    std::vector<Vec2> points;  // three per triangle, object-local units
    std::vector<Vec2> uvs;     // one per point, 0..1 over the picture, v down

    const WorldMesh* AsWorldMesh() const override { return this; }
    int meshSortingOrder() const override { return sortingOrder; }
    bool BuildMesh(const CameraView& view, DrawItem& item) const override;
};

}  // namespace garden
