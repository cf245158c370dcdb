// The root of an interface tree. Its rectangle is the reference resolution in
// canvas units, and its transform maps canvas units onto the main camera's
// view, so interface objects have world positions consistent with the camera.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class Engine;
class GameObject;

class Canvas final : public Component {
    GARDEN_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1080, 1920};  // canvas units; width and height swap in landscape
    int sortingOrder = 0;                  // higher draws later (on top) and is hit first

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Size of this canvas's rectangle in canvas units for the current orientation.
    Vec2 CanvasSize(Engine& engine) const;
    // No enabled canvas above it: this one lays out and sorts its tree.
    bool isRootCanvas() const;
};

// Enabled root canvases on shown objects, by sorting order (ties: tree order);
// the last one is drawn on top.
std::vector<Canvas*> SortedRootCanvases(Engine& engine);

// The enabled root canvas above (or on) `obj`; nullptr when it is not under one.
Canvas* RootCanvasOf(const GameObject& obj);

// Whether `a` comes before `b` in the walk order of the scenes: the loaded
// scene's objects before the persistent ones, depth first, children in order.
bool BeforeInTree(Engine& engine, const GameObject& a, const GameObject& b);

}  // namespace garden
