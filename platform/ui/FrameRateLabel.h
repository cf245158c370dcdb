// Shows the engine's frame rate in its object's text label while the frame-rate
// display is on (F3 on the desktop, --fps at start), and nothing otherwise.
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class Text;

class FrameRateLabel : public Component {
    GARDEN_COMPONENT(FrameRateLabel)
public:
    std::string suffix = " fps";  // written after the whole number of frames per second

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Text> label_;
    int shownRate_ = -1;
};

}  // namespace garden
