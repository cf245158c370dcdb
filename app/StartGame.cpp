#include "StartGame.h"

#include "platform/Engine.h"

namespace garden {

std::optional<std::string> StartGame(Engine& engine, std::string_view firstScene) {
    return engine.scenes().LoadScene(firstScene);
}

}  // namespace garden
