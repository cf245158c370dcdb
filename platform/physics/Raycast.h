// 3D ray hit tests against box colliders.
#pragma once

#include "platform/Math.h"

namespace garden {

class Engine;
class GameObject;

// The object of the nearest enabled BoxCollider on a shown object, not on
// `ignoredLayer`, that the ray from `origin` along `direction` meets within
// `maxDistance` world units; nullptr when none does.
GameObject* RaycastBoxes(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, int ignoredLayer = 2);

}  // namespace garden
