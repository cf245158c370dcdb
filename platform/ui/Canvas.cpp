/*
 * Keeps the engine's list of shown canvases and works out which of them are roots and in what
 * order they draw. Canvases join the list on enabling and leave it on disabling or destruction.
 * SortedRootCanvases filters that list, then sorts by sortingOrder and, for ties, by BeforeInTree,
 * which compares paths of sibling indices.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Drawing.h"

namespace garden {

GARDEN_REGISTER(Canvas) {
    kind.Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
    // Laid out at once, so that the creation hooks of its tree see their places.
    if (enabled()) OnEnable();
    LayoutCanvases(engine());
}

void Canvas::OnEnable() {
    auto& shown = engine().shownCanvases();
    // Awake calls this directly too; the search keeps a canvas from being listed twice.
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
}

void Canvas::OnDisable() { std::erase(engine().shownCanvases(), this); }

void Canvas::OnDestroy() { OnDisable(); }

Vec2 Canvas::CanvasSize(Engine& engine) const {
    const bool landscape = engine.screen().orientation() == ScreenOrientation::LandscapeLeft;
    Vec2 size = referenceResolution;
    // Swaps only when the shape disagrees with the screen: 1080 × 1920 becomes 1920 × 1080 in
    // landscape, while a size already wide stays.
    if ((size.x > size.y) != landscape && size.x != size.y) std::swap(size.x, size.y);
    return size;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        for (Canvas* c : o->ComponentsOf<Canvas>())
            if (c->enabled()) return false;
    return true;
}

std::vector<Canvas*> SortedRootCanvases(Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : engine.shownCanvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // One canvas per object: the first enabled one.
        if (c->gameObject().GetComponent<Canvas>() != c) {
            // Disabled canvases ahead of this one on the object do not count, so it may still be
            // the first enabled one.
            bool first = true;
            for (Canvas* other : c->gameObject().ComponentsOf<Canvas>()) {
                if (other == c) break;
                if (other->enabled()) first = false;
            }
            if (!first) continue;
        }
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return BeforeInTree(engine, a->gameObject(), b->gameObject());
    });
    return out;
}

namespace {
// Sibling indices from the root down, the root's place led by its scene's.
void TreePlace(Engine& engine, const GameObject& o, std::vector<int>& place) {
    place.clear();
    // Collected from the object upwards, then reversed: index 2 under a root with index 1 in the
    // loaded scene gives {0, 1, 2}.
    for (const GameObject* p = &o; p; p = p->parent()) place.push_back(p->siblingIndex());
    place.push_back(o.scene() == &engine.scenes().persistent() ? 1 : 0);
    std::reverse(place.begin(), place.end());
}
}  // namespace

bool BeforeInTree(Engine& engine, const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    // Kept between calls so that sorting does not allocate for each comparison.
    static thread_local std::vector<int> pa, pb;
    TreePlace(engine, a, pa);
    TreePlace(engine, b, pb);
    return pa < pb;  // an ancestor's place is a prefix, so it comes first
}

Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent())
        for (Canvas* c : o->ComponentsOf<Canvas>())
            if (c->enabled()) {
                // Overwritten on the way up, so the topmost enabled canvas wins.
                found = c;
                break;
            }
    return found;
}

}  // namespace garden
