/*
 * Turns the screen to portrait in Awake, then waits `seconds` in a routine begun by Start and
 * loads "Map" when the wait is over.
 */
#include "minigames/LoadingAfterMiniGame.h"

#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(LoadingAfterMiniGame) { kind.Field("seconds", &LoadingAfterMiniGame::seconds); }

void LoadingAfterMiniGame::Awake() { engine().screen().SetOrientation(ScreenOrientation::Portrait); }

void LoadingAfterMiniGame::Start() { StartRoutine(BackToMap()); }

Routine LoadingAfterMiniGame::BackToMap() {
    co_await WaitForSeconds{seconds};
    engine().scenes().LoadScene("Map");
}

}  // namespace garden
