/*
 * Plays one clip at a time, chosen by state name: Play looks the state up and starts its clip in
 * the player, and each tick advances that player at the state's speed until the clip ends. The
 * controller that was played is kept beside the state index, so the index is never used on a
 * controller assigned later.
 */
#include "platform/anim/Animation.h"

#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(Animation) {
    kind.Field("controller", &Animation::controller);
    kind.Field("playAutomatically", &Animation::playAutomatically);
    kind.Method("Play", &Animation::PlayByName);
    kind.Method("Stop", &Animation::Stop);
}

void Animation::OnEnable() {
    engine().AddAnimated(*this);
    if (playAutomatically && controller && !controller->states.empty())
        Play(controller->states[controller->defaultState].name);
}

void Animation::OnDisable() {
    engine().RemoveAnimated(*this);
    Stop();
}

bool Animation::Play(std::string_view clipName) {
    const auto s = controller ? controller->FindState(clipName) : std::nullopt;
    if (!s) return false;
    const AnimatorState& state = controller->states[*s];
    played_ = controller;
    state_ = *s;
    playing_ = true;
    player_.Start(controller->ClipOf(state), state.loop);
    return true;
}

void Animation::Stop() {
    playing_ = false;
    player_.Stop();
}

bool Animation::IsPlaying(std::string_view clipName) const {
    // isPlaying() must come first: it shows that controller is set and is the one state_ indexes.
    return isPlaying() && controller->states[state_].name == clipName;
}

float Animation::ClipLength(std::string_view clipName) const {
    const auto s = controller ? controller->FindState(clipName) : std::nullopt;
    if (!s) return 0;
    const AnimatorState& state = controller->states[*s];
    const AnimationClip* clip = controller->ClipOf(state);
    if (!clip) return 0;
    // A 2 second clip at speed 2 gives 1 second; a speed of zero or below gives the unscaled
    // length.
    return state.speed > 0 ? clip->length / state.speed : clip->length;
}

void Animation::AnimationTick(float deltaTime) {
    if (!isPlaying()) return;
    player_.Advance(*this, deltaTime * controller->states[state_].speed);
    // Advance may have run an event that stopped or restarted this animation.
    if (isPlaying() && player_.atEnd()) playing_ = false;
}

}  // namespace garden
