// The screen a second copy of the game shows when another copy already holds
// the data folder: a picture and a spoken line, then the copy ends by itself
// (a tap ends it at once). It writes nothing: the run behind it keeps its
// progress in memory only.
#pragma once

#include "platform/Component.h"

namespace garden {

class GameOpenElsewhere : public Component {
    GARDEN_COMPONENT(GameOpenElsewhere)
public:
    // The name of the scene, used by every front end that finds its folder held.
    static constexpr const char* sceneName = "GameOpenElsewhere";
    float showSeconds = 6.0f;  // game seconds before the copy ends by itself

    void Start() override;
    // Ends the copy (bound to the tap on the whole screen).
    void End();

private:
    Routine EndLater();
};

}  // namespace garden
