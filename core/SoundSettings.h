// The settings panel's sound and music buttons and their state pictures.
#pragma once

#include "platform/Component.h"

namespace garden {

class SoundSettings : public Component {
    GARDEN_COMPONENT(SoundSettings)
public:
    void Start() override;

    // Reads "SoundOn" (1 when absent) and shows the matching state picture.
    void InitialiseSoundSettings();
    // The sound button: mutes or unmutes every source and stores the switch.
    void MuteUnMute();
    void SoundOnOff();
    void MusicOnOff();
};

}  // namespace garden
