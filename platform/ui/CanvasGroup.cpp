#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(CanvasGroup) {
    kind.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups that act on `obj`, nearest first, up to and
// including the first one that ignores its parents; stops when `fn` says so.
template <class Fn> void ForEachGroup(const GameObject& obj, Fn fn) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            CanvasGroup* g = ComponentAs<CanvasGroup>(c.get());
            if (!g || g->destroyed() || !g->enabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& obj) {
    float a = 1;
    ForEachGroup(obj, [&](CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::GroupInteractable(const GameObject& obj) {
    bool on = true;
    ForEachGroup(obj, [&](CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject& obj) {
    bool on = true;
    ForEachGroup(obj, [&](CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace garden
