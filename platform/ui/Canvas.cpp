#include "Canvas.h"

#include <algorithm>

#include "../Engine.h"
#include "../GameObject.h"
#include "../Registry.h"
#include "Drawing.h"

namespace garden {

GARDEN_REGISTER(Canvas) {
    kind.Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() { LayoutCanvases(engine()); }

Vec2 Canvas::CanvasSize(Engine& engine) const {
    const bool landscape = engine.screen().orientation() == ScreenOrientation::LandscapeLeft;
    Vec2 size = referenceResolution;
    if ((size.x > size.y) != landscape && size.x != size.y) std::swap(size.x, size.y);
    return size;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

std::vector<Canvas*> SortedRootCanvases(Engine& engine) {
    std::vector<Canvas*> out;
    engine.scenes().ForEachObject(
        [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (Canvas* c : o.GetComponents<Canvas>())
                if (c->enabled() && c->isRootCanvas()) {
                    out.push_back(c);
                    break;
                }
        },
        false);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled()) {
                found = c;
                break;
            }
    return found;
}

}  // namespace garden
