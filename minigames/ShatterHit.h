// The fruit slice game's entry to the sprite slicer: the fruit and bomb rules
// of a slice, then the break along the object's outline.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace garden {

class FruitSliceManager;
class GameObject;

// The cut outline of a box of `size` for a swipe direction class: the box's
// corners for the diagonals (0, 1), a diamond a little larger than the box for
// horizontal (2) and vertical (3) cuts. The slicer cuts a four-point outline
// from its second to its fourth point.
std::vector<Vec2> CutOutline(int vectorIndex, Vec2 size);

// The points a sliced fruit scores.
inline constexpr int fruitPoints = 100;

// A bomb ends the run, a fruit scores and splashes on `manager`, the manager
// that slices; then the object breaks along its polygon collider, its box's
// cut outline or its circle. Without a manager the one on "FruitSliceController"
// in the object's scenes is used, if any.
void ShatterHit(GameObject& object, float force, int vectorIndex, FruitSliceManager* manager = nullptr);

}  // namespace garden
