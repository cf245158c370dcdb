// The splash: counts one application start, then leaves for "Home" after 5.05 s.
#pragma once

#include "platform/Component.h"

namespace garden {

class SplashScene : public Component {
    GARDEN_COMPONENT(SplashScene)
public:
    static constexpr float splashSeconds = 5.05f;

    void Start() override;

private:
    Routine Splash();
};

}  // namespace garden
