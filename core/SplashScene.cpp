#include "core/SplashScene.h"

#include "platform/EngineAccess.h"
#include "platform/Registry.h"
#include "platform/Store.h"

namespace garden {

GARDEN_REGISTER(SplashScene) {}

void SplashScene::Start() {
    KeyValueStore& store = engine().store();
    const int starts = store.HasKey("appStartedNumber") ? store.GetInt("appStartedNumber") + 1 : 1;
    // Not flushed here: the next flush of any operation keeps it.
    store.SetInt("appStartedNumber", starts);
    StartRoutine(Splash());
}

Routine SplashScene::Splash() {
    co_await WaitForSeconds{splashSeconds};
    engine().scenes().LoadScene("Home");
}

}  // namespace garden
