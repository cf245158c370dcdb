// The sprite slicer: breaks a physical picture object into triangular pieces
// along an outline and pushes them apart.
//
// A four-point outline splits along the line from its second to its fourth
// point; a larger convex one (a circle) into wedges around its middle; any
// other by ear clipping. Each triangle becomes an object of its own beside the
// original, with the same transform, the matching part of the picture (a
// SpriteMesh whose texture coordinates keep the picture in place), a polygon
// collider of that triangle with the original collider's material, and a body
// with the original body's settings and motion, pushed from the original's
// centre with `force` (a force for one physics step); the original is
// destroyed at once (DestroyNow). The pieces carry no
// tag. An outline of three points or fewer leaves the object whole, so
// pieces are never broken again.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace garden {

class GameObject;

struct ShatterSettings {
    float force = 0;
    bool destroyOriginal = true;
};

// The pieces made (empty when the object stays whole: no Rigidbody2D, an
// outline of three points or fewer, or an outline that cannot be cut, which
// is logged). `outline` is in the object's local units.
std::vector<GameObject*> Shatter(GameObject& object, const std::vector<Vec2>& outline, ShatterSettings settings);

}  // namespace garden
