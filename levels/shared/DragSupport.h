// Small pieces every level's draggables share (the cleaning trash and tools,
// the garden tools and seed packets): screen-to-world conversion for a drag,
// the drag limit, hit-test blocking of a dragged object, and lookups of the
// level objects that sit beside the draggables.
#pragma once

#include <string_view>

#include "platform/Math.h"

namespace garden {

class Engine;
class GameObject;
class TutorialScript;

// A screen point in pixels (origin bottom left) as a world point, through the
// main camera (or the default view when the scene has none).
Vec3 ScreenToWorld(Engine& engine, Vec3 screen);

// The world position of "DragLimit" under the root canvas; dragged things stop
// following the finger above its y. Without the marker y is +infinity (no limit).
Vec3 DragLimitPosition(Engine& engine);

// Switches hit testing of `obj` and everything under it on or off through its
// canvas group, adding one when it has none.
void SetBlocksRaycasts(GameObject& obj, bool on);

// The child `name` of the object's grandparent ("HintCloud", "Tutorial"), or nullptr.
GameObject* GrandparentChild(const GameObject& obj, std::string_view name);
// The tutorial hand among the grandparent's children, or nullptr.
TutorialScript* GrandparentTutorial(const GameObject& obj);

}  // namespace garden
