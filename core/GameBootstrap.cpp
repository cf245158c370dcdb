#include "core/GameBootstrap.h"

#include <exception>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "platform/Assets.h"
#include "platform/EngineAccess.h"
#include "platform/loader/SceneLoader.h"

namespace garden {

std::optional<std::string> CreatePersistentObjects(Engine& engine) {
    if (GameManager::instance) return std::nullopt;
    Scene& persistent = engine.scenes().persistent();
    const size_t before = persistent.roots().size();
    try {
        // A scene of one include: the piece is the only thing scene data has to provide.
        const std::string text =
            R"({ "scene": "Persistent", "objects": [ { "include": ")" + std::string(kPersistentPiece) + R"(" } ] })";
        BuildScene(ParseSceneText("Persistent", text, engine.settings().assetsDir / "scenes", engine.assets()),
                   persistent);
    } catch (const std::exception& e) {
        engine.log().Error(e.what());
        return std::string(e.what());
    }
    // Built objects are still asleep: they get Awake and OnEnable now, as the
    // start of a scene would give them.
    std::vector<Ref<GameObject>> created;
    for (size_t i = before; i < persistent.roots().size(); ++i) created.push_back(persistent.roots()[i]->ref());
    for (auto& r : created)
        if (GameObject* root = r.get()) engine.scenes().StartBuilt(*root);
    return std::nullopt;
}

std::optional<std::string> BootstrapGame(Engine& engine, std::string_view firstScene) {
    if (firstScene != "Splash")
        if (auto error = CreatePersistentObjects(engine)) return error;
    return engine.scenes().LoadScene(firstScene);
}

}  // namespace garden
