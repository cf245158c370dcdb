/*
 * Flips the shared GlobalVariables::relaxedPlay flag and redraws the two marks from it; the
 * component holds no copy of the state.
 */
#include "core/RelaxedPlaySwitch.h"

#include "core/GlobalVariables.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(RelaxedPlaySwitch) {
    kind.Field("onMark", &RelaxedPlaySwitch::onMark).Field("offMark", &RelaxedPlaySwitch::offMark);
    kind.Method("Toggle", &RelaxedPlaySwitch::Toggle);
}

void RelaxedPlaySwitch::Start() { ShowState(); }

void RelaxedPlaySwitch::Toggle() {
    SoundManager::PlayButtonClick();
    GlobalVariables::relaxedPlay = !GlobalVariables::relaxedPlay;
    // Must follow the flip: the call is handed only the store, so the flag has to hold its new
    // value by now.
    GlobalVariables::SaveRelaxedPlay(engine().store());
    ShowState();
}

void RelaxedPlaySwitch::ShowState() {
    if (onMark) onMark->SetActive(GlobalVariables::relaxedPlay);
    if (offMark) offMark->SetActive(!GlobalVariables::relaxedPlay);
}

}  // namespace garden
