// Small lookups every part of the game makes: the current scene's root canvas
// (the shown object named "Canvas") and objects by path under it. Each takes
// the engine whose scenes it searches.
#pragma once

#include <string_view>

namespace garden {

class Engine;
class GameObject;

// The root canvas of the scene being played, or nullptr.
GameObject* RootCanvas(Engine& engine);
// The object at `path` under the root canvas, shown or hidden; nullptr when
// the canvas or any step of the path is missing.
GameObject* UnderRootCanvas(Engine& engine, std::string_view path);
// The first object shown in the hierarchy, anywhere in the loaded scenes, whose
// own name and its ancestors' names end with `path` ("PopUps/PopUpRate" finds
// "Canvas/PopUps/PopUpRate"); nullptr when there is none.
GameObject* FindShownPath(Engine& engine, std::string_view path);

}  // namespace garden
