// Legacy clips: plays the clips of a controller by name, one at a time, with
// no state machine. The controller's states are the clips (each state's clip,
// speed and loop flag); its default state is the clip played automatically.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Animated.h"
#include "platform/Component.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"

namespace garden {

class Animation : public Component, public Animated {
    GARDEN_COMPONENT(Animation)
public:
    const AnimatorController* controller = nullptr;
    bool playAutomatically = true;  // play the default clip each time it is enabled

    void OnEnable() override;
    void OnDisable() override;
    void AnimationTick(float deltaTime) override;

    // Plays the clip from its start; false (and nothing changes) when there is no such clip.
    bool Play(std::string_view clipName);
    // Stops playing; what the clip wrote stays as it is.
    void Stop();
    // A clip is playing (a clip that does not loop stops at its end).
    bool isPlaying() const { return playing_ && played_ == controller; }
    bool IsPlaying(std::string_view clipName) const;
    // Length of the clip in seconds at its speed; 0 when there is no such clip.
    float ClipLength(std::string_view clipName) const;

    // Play for scene bindings and animation events, which take no result.
    void PlayByName(std::string clipName) { Play(clipName); }

private:

    const AnimatorController* played_ = nullptr;  // the controller `state_` belongs to
    size_t state_ = 0;
    bool playing_ = false;
    ClipPlayer player_;
};

}  // namespace garden
