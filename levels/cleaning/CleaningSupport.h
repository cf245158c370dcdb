// Small pieces the cleaning components share: the tool table, screen-to-world
// conversion for drags, hit-test blocking of a dragged object, and lookups of
// the level objects that sit beside the draggables.
#pragma once

#include <string_view>

#include "core/types/Enums.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class AudioSource;
class Engine;
class GameObject;
class SoundManager;
class TutorialScript;

// What a tool type cleans, the trigger fired on the tool's own animator while it
// works ("" for none) and its sound (nullptr for none).
struct ToolRow {
    TrashType cleans;
    std::string_view trigger;
    Ref<AudioSource> SoundManager::*sound;
};
// The row of `type`; every type that is not a cleaning tool gets the last row
// (cleans DraggableTrash, no trigger, no sound).
const ToolRow& ToolRowOf(ToolType type);

// Plays the row's sound through the sound manager; nothing for a silent row.
void PlayToolSound(const ToolRow& row);

// A screen point in pixels (origin bottom left) as a world point, through the
// main camera (or the default view when the scene has none).
Vec3 ScreenToWorld(Engine& engine, Vec3 screen);

// The world position of "DragLimit" under the root canvas; dragged things stop
// following the finger above its y. Without the marker y is +infinity (no limit).
Vec3 DragLimitPosition();

// Switches hit testing of `obj` and everything under it on or off through its
// canvas group, adding one when it has none.
void SetBlocksRaycasts(GameObject& obj, bool on);

// The child `name` of the object's grandparent ("HintCloud", "Tutorial"), or nullptr.
GameObject* GrandparentChild(const GameObject& obj, std::string_view name);
// The tutorial hand among the grandparent's children, or nullptr.
TutorialScript* GrandparentTutorial(const GameObject& obj);

}  // namespace garden
