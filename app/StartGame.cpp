#include "app/StartGame.h"

#include "core/ErrorScreen.h"
#include "core/GameBootstrap.h"
#include "pictures/PictureFiles.h"
#include "platform/Engine.h"

namespace garden {

std::optional<std::string> StartGame(Engine& engine, std::string_view firstScene) {
    // A scene that cannot be loaded later in the run is shown as such, then left.
    ErrorScreen::ShowOnFailedLoads(engine);
    // Pictures kept before an unclean end finish their move into the album.
    FinishPictureMoves(engine, kCaptureFolderName, "Pictures");
    if (auto error = BootstrapGame(engine, firstScene)) return error;
    // A frame of no time puts the first scene in place, so the first frame the
    // player sees already shows it instead of an empty, black screen.
    engine.Frame(0);
    return std::nullopt;
}

}  // namespace garden
