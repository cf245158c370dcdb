// Builds the frame's draw list from the scene: world sprites, then canvases.
#pragma once

#include <optional>

#include "platform/Renderer.h"

namespace garden {

class Engine;
class GameObject;

// Fits every root canvas to the screen and the main camera (size in canvas
// units, and the transform that maps canvas units onto the camera's view).
// The engine calls it at the start of each frame; canvases also call it when created.
void LayoutCanvases(Engine& engine);

// The frame's draw list: world sprites by sorting order, then each canvas by
// its sorting order, each in tree order (later siblings on top).
DrawList BuildDrawList(Engine& engine);
// The same into `list`, whose items are replaced; the space it holds is kept,
// so a list drawn every frame allocates nothing once it has grown.
void BuildDrawList(Engine& engine, DrawList& list);

// The drawn rectangle of an interface or sprite object in screen pixels
// (origin top left); nullopt for objects that have none.
std::optional<Rect> ScreenRectOf(Engine& engine, const GameObject& object);

}  // namespace garden
