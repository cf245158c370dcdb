// The rate prompt of "Home": its two counters and what its buttons do.
#pragma once

#include "platform/Component.h"

namespace garden {

class Rate : public Component {
    GARDEN_COMPONENT(Rate)
public:
    // Mirrors of the store keys "appStartedNumber" and "alreadyRated".
    static int appStartedNumber;
    static int alreadyRated;

    void ShowRateMenu();
    void HideRateMenu(GameObject* menu);
    // A rating button: a log line only; the prompt stays open.
    void RateClicked(int number);
    // The decline button: the prompt never opens again.
    void NoThanks();
};

}  // namespace garden
