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

// The running frame's times, where a per-object hook reads them with one load
// instead of following its object, scene and engine to the engine's Time. An
// engine's frame publishes its own at the start; they stay after it, as the
// last frame's, until another frame starts (a frame run inside another's
// gives the outer frame's back when it ends).
struct FrameTimeValues {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
};

class FrameTime {
public:
    using Values = FrameTimeValues;
    static float deltaTime() { return current_.deltaTime; }
    static float unscaledDeltaTime() { return current_.unscaledDeltaTime; }

    // Engine: publishes a frame's times; returns what was published before.
    static Values Publish(const Time& t) { return Publish(Values{t.deltaTime(), t.unscaledDeltaTime()}); }
    static Values Publish(Values v) {
        const Values was = current_;
        current_ = v;
        return was;
    }

private:
    static inline constinit thread_local Values current_{};
};

}  // namespace garden
