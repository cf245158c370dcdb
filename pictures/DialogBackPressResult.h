// On the save dialog's controls: forwards the player's answer to the dialog
// manager, found by its name "DialogSavePictureManager".
#pragma once

#include "platform/Component.h"

namespace garden {

class DialogBackPressResult : public Component {
    GARDEN_COMPONENT(DialogBackPressResult)
public:
    void SetResult(bool result);
    void SetState(bool state);
};

}  // namespace garden
