#include "StartGame.h"

#include "core/ErrorScreen.h"
#include "core/GameBootstrap.h"

namespace garden {

std::optional<std::string> StartGame(Engine& engine, std::string_view firstScene) {
    // A scene that cannot be loaded later in the run is shown as such, then left.
    ErrorScreen::ShowOnFailedLoads(engine);
    return BootstrapGame(engine, firstScene);
}

}  // namespace garden
