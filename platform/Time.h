// Frame time, game time and its scale.
#pragma once

namespace garden {

class Time {
public:
    // Seconds of game time this frame took (0 while the time scale is 0).
    float deltaTime() const { return deltaTime_; }
    // Seconds of real play time this frame took, whatever the time scale.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since the engine started, in seconds.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    // 1 runs normally, 0 freezes game time, routines' timed waits and physics.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static constexpr float fixedDeltaTime = 0.02f;
    long frameCount() const { return frameCount_; }

    // Engine: starts a frame that took `realSeconds`.
    void BeginFrame(float realSeconds) {
        ++frameCount_;
        unscaledDeltaTime_ = realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        unscaledTime_ += realSeconds;
        time_ += deltaTime_;
    }

private:
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    long frameCount_ = 0;
};

}  // namespace garden
