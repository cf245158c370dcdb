#include "SceneQueries.h"

#include "platform/Engine.h"

namespace garden {

GameObject* RootCanvas() {
    Engine& engine = Engine::Current();
    // The active scene's canvas first: persistent objects never carry one.
    if (GameObject* c = engine.scenes().active().FindPath("Canvas"); c && c->activeSelf()) return c;
    return engine.scenes().Find("Canvas");
}

GameObject* UnderRootCanvas(std::string_view path) {
    GameObject* canvas = RootCanvas();
    return canvas ? canvas->Find(path) : nullptr;
}

}  // namespace garden
