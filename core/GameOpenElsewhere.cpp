/*
 * Waits showSeconds after Start, then asks the engine to quit; the tap and the wait share End,
 * which does nothing once a quit is requested.
 */
#include "core/GameOpenElsewhere.h"

#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(GameOpenElsewhere) {
    kind.Field("showSeconds", &GameOpenElsewhere::showSeconds).Method("End", &GameOpenElsewhere::End);
}

void GameOpenElsewhere::Start() { StartRoutine(EndLater()); }

Routine GameOpenElsewhere::EndLater() {
    co_await WaitForSeconds{showSeconds};
    End();
}

void GameOpenElsewhere::End() {
    if (!engine().quitRequested()) engine().Quit();
}

}  // namespace garden
