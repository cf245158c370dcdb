// Animator controllers as plain data: parameters, states with their clips,
// transitions between states, and the clips' tracks and events. Built by
// ParseAnimatorController (AnimatorJson.h; format in docs/animation-format.md)
// and shared, read-only, by every Animator and Animation that plays them.
//
// Everything refers to everything else by index into the controller's lists,
// so a controller is a single value that can be copied or moved as a whole.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace garden {

class Sprite;

enum class ParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultBool = false;   // Bool
    int defaultInt = 0;         // Int
    float defaultFloat = 0;     // Float
};

// What a track writes on its target object.
enum class TrackProperty {
    Position,  // local position; anchored position (+ z) on interface objects
    Scale,     // local scale
    Rotation,  // degrees about z
    Alpha,     // CanvasGroup alpha, else the Graphic's, else the SpriteRenderer's colour alpha
    Color,     // colour of the Graphic or SpriteRenderer
    Active,    // shown / hidden (step)
    Picture,   // Image, SpriteRenderer or RawImage picture (step)
};
std::string_view TrackPropertyName(TrackProperty p);

struct Keyframe {
    float time = 0;                  // seconds from the clip's start
    std::array<float, 4> value{};    // the first `width` entries are used
    const Sprite* picture = nullptr; // Picture tracks; nullptr shows no picture
};

struct AnimationTrack {
    std::string path;  // "" = the animated object itself, "Body/Text" = a descendant
    TrackProperty property = TrackProperty::Position;
    // Values per key: position 2 (x, y; z untouched) or 3; scale 1 (uniform x, y, z)
    // or 2 (x, y) or 3; rotation, alpha and active 1; colour 4; picture 0.
    int width = 1;
    std::vector<Keyframe> keys;  // at least one, times not decreasing
};

struct AnimationEvent {
    float time = 0;      // seconds from the clip's start
    std::string method;  // bindable method called on the animated object's components
    ArgType argType = ArgType::None;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 for a clip that only holds a pose or nothing
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

inline constexpr size_t kNoClip = static_cast<size_t>(-1);

struct AnimatorState {
    std::string name;
    size_t clip = kNoClip;  // index into AnimatorController::clips, kNoClip for none
    float speed = 1;        // playback rate, >= 0
    bool loop = false;      // the clip's own flag unless the state sets it
};

enum class ConditionMode { TriggerSet, IsTrue, IsFalse, Greater, GreaterOrEqual, Less, LessOrEqual, Equal, NotEqual };

struct TransitionCondition {
    size_t parameter = 0;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::TriggerSet;
    float threshold = 0;   // Int and Float comparisons
};

struct AnimatorTransition {
    std::optional<size_t> from;  // nullopt: from any state
    size_t to = 0;
    std::vector<TransitionCondition> conditions;  // all must hold
    // Normalised time of the current state (1 = the clip's end) from which the
    // transition may fire; nullopt for none.
    std::optional<float> exitTime;
    // From any state only: may fire into the state that is already playing.
    bool reenter = false;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    size_t defaultState = 0;
    std::vector<AnimatorTransition> transitions;  // in the order they are tried

    // Index of the parameter, state or clip of that name; nullopt when absent.
    std::optional<size_t> FindParameter(std::string_view n) const;
    std::optional<size_t> FindState(std::string_view n) const;
    std::optional<size_t> FindClip(std::string_view n) const;
    // The clip a state plays, or nullptr for a state without one.
    const AnimationClip* ClipOf(const AnimatorState& s) const { return s.clip < clips.size() ? &clips[s.clip] : nullptr; }
};

}  // namespace garden
