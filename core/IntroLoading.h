// For the scene before the splash: a binding that loads "Splash".
#pragma once

#include "platform/Component.h"

namespace garden {

class IntroLoading : public Component {
    GARDEN_COMPONENT(IntroLoading)
public:
    void LoadSpashScreen();
};

}  // namespace garden
