// Plays one clip on an object tree: moves the playhead, writes the clip's
// tracks on their targets and calls the events the playhead passed. The one
// place Animator and Animation share for everything a clip does.
#pragma once

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/anim/AnimatorController.h"

namespace garden {

class Component;
class GameObject;

class ClipPlayer {
public:
    // Starts `clip` (nullptr for none) from its beginning; its events at time 0
    // fire on the next Advance.
    void Start(const AnimationClip* clip, bool loop);
    // Plays nothing: no track is written and no event fires until the next Start.
    void Stop();

    const AnimationClip* clip() const { return clip_; }
    // Playhead in seconds within the clip (wrapped for looping clips).
    float time() const { return time_; }
    // A clip that does not loop has been advanced to its end; true without a clip.
    bool atEnd() const;

    // Moves the playhead `seconds` forward, writes every track at the new time
    // under `owner`'s object, then calls the events passed, in time order.
    // Stops early once a track or an event hides, disables or destroys `owner`,
    // or starts another clip on this player.
    void Advance(Component& owner, float seconds);

private:
    void Collect(float from, float to, bool inclusive, std::vector<const AnimationEvent*>& due) const;
    GameObject* Target(size_t track, GameObject& root);
    void Report(size_t track, GameObject& root, const char* problem);
    void Apply(size_t track, GameObject& root);

    const AnimationClip* clip_ = nullptr;
    bool loop_ = false;
    float time_ = 0;
    bool fresh_ = false;       // events at the current playhead are still due
    unsigned generation_ = 0;  // bumped by Start and Stop so a running Advance can tell
    std::vector<Ref<GameObject>> targets_;
    std::set<std::pair<const AnimationClip*, size_t>> reported_;  // bad tracks already logged
};

// Calls the event's method on every component of `obj` that has a bindable
// method of that name and argument type (an integer argument also reaches a
// method taking a number). Nothing happens when none answers.
void InvokeAnimationEvent(GameObject& obj, const AnimationEvent& event);

}  // namespace garden
