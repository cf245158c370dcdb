/*
 * Passes an answer from the save dialog to the scene's manager: SetResult only stores it, while
 * SetState makes the manager act on it, so the result must be set first.
 */
#include "pictures/DialogBackPressResult.h"

#include "pictures/DialogSavePictureManager.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(DialogBackPressResult) {
    kind.Method("SetResult", &DialogBackPressResult::SetResult).Method("SetState", &DialogBackPressResult::SetState);
}

void DialogBackPressResult::SetResult(bool result) {
    if (auto* manager = DialogSavePictureManager::Find(engine())) manager->dialogResult = result;
}

void DialogBackPressResult::SetState(bool state) {
    if (auto* manager = DialogSavePictureManager::Find(engine())) manager->SetDialogState(state);
}

}  // namespace garden
