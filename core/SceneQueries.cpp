/*
 * Looks up scene objects in two ways: down a path from the root canvas, or, in FindShownPath, from
 * a shown object up through its parents.
 */
#include "core/SceneQueries.h"

#include <algorithm>
#include <vector>

#include "platform/EngineAccess.h"

namespace garden {

GameObject* RootCanvas(Engine& engine) {
    // The active scene's canvas first: persistent objects never carry one.
    if (GameObject* c = engine.scenes().active().FindPath("Canvas"); c && c->activeSelf()) return c;
    return engine.scenes().Find("Canvas");
}

GameObject* UnderRootCanvas(Engine& engine, std::string_view path) {
    GameObject* canvas = RootCanvas(engine);
    return canvas ? canvas->Find(path) : nullptr;
}

GameObject* FindShownPath(Engine& engine, std::string_view path) {
    std::vector<std::string_view> names;
    // Empty steps are dropped, so "/PopUps//PopUpRate" gives two names. For the last step find
    // returns npos, which std::min turns into the end of the path.
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // Without this, the match loop below would have nothing to compare and would accept the first
    // shown object.
    if (names.empty()) return nullptr;
    GameObject* found = nullptr;
    engine.scenes().ForEachObject(
        [&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            const GameObject* at = &o;
            for (size_t i = names.size(); i-- > 0; at = at->parent())
                if (!at || at->name() != names[i]) return;
            found = &o;
        },
        false);
    return found;
}

}  // namespace garden
