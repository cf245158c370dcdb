// The fruit slice run's clock: counts its seconds down on game time and ends
// the run in the frame in which less than one second remains. It stands still
// while the game asks something, and in relaxed play it is put away.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace garden {

class Text;

class StopwatchScript : public Component {
    GARDEN_COMPONENT(StopwatchScript)
public:
    static bool stopTimer;

    Ref<Text> timerText;
    float startingTime = 60;  // seconds, counted down in place

    void Start() override;
    void Update() override;
    void TimeUp();
};

}  // namespace garden
