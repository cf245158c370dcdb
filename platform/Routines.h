// The scheduler of timed routines and delayed method calls (Component::Invoke).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace garden {

class Component;
class SceneHost;

struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerId = nullptr;  // identity, for stopping by owner
    double resumeAt = 0;
    bool executing = false;
    bool stopped = false;
};

class Routines {
public:
    explicit Routines(SceneHost& host) : host_(host) {}
    ~Routines();

    // Starts `routine` owned by `owner` and runs it to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    // Stops the owner's routines (and, with `andInvokes`, its delayed calls).
    void StopAll(const Component& owner, bool andInvokes = false);
    void Invoke(Component& owner, std::string method, float delaySeconds);
    void CancelInvokes(const Component& owner);

    // Engine: resumes routines waiting for the next frame, for time or for a
    // condition, and runs due delayed calls.
    void ResumeFrame();
    // Engine: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    size_t running() const;

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void ResumeWhere(const std::function<bool(const RoutineState&)>& due);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void Compact();
    bool Due(const RoutineState& s) const;

    SceneHost& host_;
    std::vector<std::shared_ptr<RoutineState>> list_;
    struct DelayedCall {
        Ref<Component> owner;
        const Component* ownerId;
        std::string method;
        double due;
    };
    std::vector<DelayedCall> invokes_;
};

}  // namespace garden
