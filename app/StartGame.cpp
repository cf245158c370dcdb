#include "StartGame.h"

#include "core/GameBootstrap.h"

namespace garden {

std::optional<std::string> StartGame(Engine& engine, std::string_view firstScene) {
    return BootstrapGame(engine, firstScene);
}

}  // namespace garden
