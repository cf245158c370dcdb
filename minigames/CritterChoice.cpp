/*
 * Copies the index focused on the card row into CritterRound's static choice, which the round
 * reads when it starts.
 */
#include "minigames/CritterChoice.h"

#include "minigames/CritterRound.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/ScrollSnapList.h"

namespace garden {

GARDEN_REGISTER(CritterChoice) { kind.Field("row", &CritterChoice::row); }

// The row opens on the friend chosen last time.
void CritterChoice::Start() {
    if (ScrollSnapList* r = row.get()) r->JumpTo(CritterRound::chosenCritter);
    else engine().log().Error("CritterChoice on \"" + gameObject().Path() + "\" has no row of cards");
}

// Runs each frame, so the choice follows the row without a confirming press.
void CritterChoice::LateUpdate() {
    if (ScrollSnapList* r = row.get()) CritterRound::Choose(r->focusedIndex());
}

}  // namespace garden
