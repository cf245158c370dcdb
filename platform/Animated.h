// Things the engine advances in the animation pass of each frame (animators and
// legacy animations). They add themselves while enabled.
#pragma once

namespace garden {

class Animated {
public:
    virtual ~Animated() = default;
    // Advances by `deltaTime` seconds of game time; animation events fire here.
    virtual void AnimationTick(float deltaTime) = 0;

private:
    friend class Engine;
    int animatedSlot_ = -1;  // place in the engine's animation list
};

}  // namespace garden
