/*
 * Runs a controller as a state machine: each tick takes at most one transition, then advances the
 * current state's clip. Setters write parameter values that the transition conditions read, and
 * Play jumps to a state directly. The values and the state index belong to the controller last
 * taken up, so operations and ticks call ResetToDefaults first when the controller field has
 * changed, while the const getters answer from the new controller's defaults. Names passed to Play
 * and SetTrigger are also recorded until they are taken.
 */
#include "platform/anim/Animator.h"

#include <limits>
#include <utility>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(Animator) {
    kind.Field("controller", &Animator::controller);
    kind.Method("Play", &Animator::Play);
    kind.Method("SetTrigger", &Animator::SetTrigger);
    kind.Method("ResetTrigger", &Animator::ResetTrigger);
}

namespace {

std::string_view TypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Trigger: return "trigger";
        case ParameterType::Bool: return "bool";
        case ParameterType::Int: return "int";
        case ParameterType::Float: return "float";
    }
    return "?";
}

}  // namespace

void Animator::OnEnable() {
    engine().AddAnimated(*this);
    ResetToDefaults();
}

void Animator::OnDisable() {
    engine().RemoveAnimated(*this);
    // State and values are left as they are here; the next OnEnable resets them.
    player_.Stop();
}

// Takes up the current controller, even a null one. values_ gets one entry per parameter in the
// controller's order, so an index from FindParameter also indexes values_. Without a controller or
// states the player stays stopped.
void Animator::ResetToDefaults() {
    bound_ = controller;
    values_.clear();
    player_.Stop();
    state_ = 0;
    stateTime_ = 0;
    if (!controller) return;
    for (const auto& p : controller->parameters) values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    if (!controller->states.empty()) Enter(controller->defaultState);
}

void Animator::Enter(size_t state) {
    const AnimatorState& s = controller->states[state];
    state_ = state;
    stateTime_ = 0;
    player_.Start(controller->ClipOf(s), s.loop);
}

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    // insert yields false for a key already present, so a call repeated every frame logs its error
    // once. A missing parameter and one of the wrong type share a key, so only the first of the
    // two is logged for a name.
    if (!reported_.insert(key).second) return;
    engine().log().Error("Animator on \"" + gameObject().Path() + "\": " + message);
}

// Looks the parameter up in the current controller, not the bound one, and sets index only on
// success. Callers must check that bound_ equals controller before using index on values_.
const AnimatorParameter* Animator::Parameter(std::string_view name, ParameterType type, size_t& index) const {
    if (!controller) {
        ReportOnce("", "has no controller");
        return nullptr;
    }
    const auto found = controller->FindParameter(name);
    if (!found) {
        ReportOnce("parameter " + std::string(name), "controller \"" + controller->name + "\" has no parameter \"" +
                                                       std::string(name) + "\"");
        return nullptr;
    }
    const AnimatorParameter& p = controller->parameters[*found];
    if (p.type != type) {
        ReportOnce("parameter " + std::string(name), "parameter \"" + std::string(name) + "\" of controller \"" +
                                                       controller->name + "\" is a " + std::string(TypeName(p.type)) +
                                                       ", not a " + std::string(TypeName(type)));
        return nullptr;
    }
    index = *found;
    return &p;
}

void Animator::Play(const std::string& stateName) {
    // Recorded before the lookup, so TakePlayedStates also returns names that matched no state.
    playedStates_.push_back(stateName);
    if (!controller) return ReportOnce("", "has no controller");
    if (bound_ != controller) ResetToDefaults();
    const auto s = controller->FindState(stateName);
    if (!s) return ReportOnce("state " + stateName, "controller \"" + controller->name + "\" has no state \"" + stateName + "\"");
    Enter(*s);
}

Animator::Value* Animator::Slot(std::string_view name, ParameterType type) {
    // Must precede the lookup: the index comes from the current controller, and values_ may still
    // have the size and order of the previous one.
    if (bound_ != controller) ResetToDefaults();
    size_t i = 0;
    return Parameter(name, type, i) ? &values_[i] : nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    firedTriggers_.push_back(name);
    if (Value* v = Slot(name, ParameterType::Trigger)) v->flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Slot(name, ParameterType::Trigger)) v->flag = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Slot(name, ParameterType::Bool)) v->flag = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Slot(name, ParameterType::Int)) v->integer = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Slot(name, ParameterType::Float)) v->number = value;
}

// The getters read the controller's defaults until the animator has taken up
// a newly set controller (on its next enable, operation or tick).
bool Animator::GetBool(std::string_view name) const {
    size_t i = 0;
    const AnimatorParameter* p = Parameter(name, ParameterType::Bool, i);
    if (!p) return false;
    return bound_ == controller ? values_[i].flag : p->defaultBool;
}

int Animator::GetInteger(std::string_view name) const {
    size_t i = 0;
    const AnimatorParameter* p = Parameter(name, ParameterType::Int, i);
    if (!p) return 0;
    return bound_ == controller ? values_[i].integer : p->defaultInt;
}

float Animator::GetFloat(std::string_view name) const {
    size_t i = 0;
    const AnimatorParameter* p = Parameter(name, ParameterType::Float, i);
    if (!p) return 0;
    return bound_ == controller ? values_[i].number : p->defaultFloat;
}

std::string Animator::currentStateName() const {
    if (!controller || controller->states.empty()) return "";
    // Before the new controller is taken up, the answer is the state that ResetToDefaults will
    // enter.
    const size_t s = bound_ == controller ? state_ : controller->defaultState;
    return controller->states[s].name;
}

bool Animator::IsInState(std::string_view stateName) const { return controller && currentStateName() == stateName; }

bool Animator::Holds(const AnimatorTransition& t) const {
    // A transition with a source state needs that state to be current. One from any state is
    // refused when it leads to the current state, unless reenter is set; otherwise it would
    // restart that state on every tick its conditions hold.
    if (t.from ? *t.from != state_ : (t.to == state_ && !t.reenter)) return false;
    if (t.exitTime) {
        const AnimationClip* clip = controller->ClipOf(controller->states[state_]);
        // stateTime_ already includes the state's speed and is not wrapped for loops: 2.5 seconds
        // into a 1 second clip gives 2.5, so an exit time above 1 waits for later rounds. A
        // missing or empty clip counts as infinitely far along, so it never holds a transition
        // back.
        const float normalized = clip && clip->length > 0 ? stateTime_ / clip->length
                                                          : std::numeric_limits<float>::infinity();
        if (normalized < *t.exitTime) return false;
    }
    // Every condition must hold; a transition without conditions passes on its exit time alone, or
    // at once if it has none.
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = controller->parameters[c.parameter].type == ParameterType::Int;
        const float x = isInt ? static_cast<float>(v.integer) : v.number;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::TriggerSet:
            case ConditionMode::IsTrue: ok = v.flag; break;
            case ConditionMode::IsFalse: ok = !v.flag; break;
            case ConditionMode::Greater: ok = x > c.threshold; break;
            case ConditionMode::GreaterOrEqual: ok = x >= c.threshold; break;
            case ConditionMode::Less: ok = x < c.threshold; break;
            case ConditionMode::LessOrEqual: ok = x <= c.threshold; break;
            case ConditionMode::Equal: ok = x == c.threshold; break;
            case ConditionMode::NotEqual: ok = x != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    // Transitions from any state are tried before the current state's own,
    // each group in the controller's order; the first that holds fires.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller->transitions) {
            // Pass 0 takes the transitions without a source state, pass 1 those with one.
            if (t.from.has_value() != (pass == 1) || !Holds(t)) continue;
            // Only the triggers of the transition that fires are used up; other set triggers stay
            // set for later ticks.
            for (const auto& c : t.conditions)
                if (c.mode == ConditionMode::TriggerSet) values_[c.parameter].flag = false;
            Enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::AnimationTick(float deltaTime) {
    if (!controller || controller->states.empty()) return;
    if (bound_ != controller) ResetToDefaults();
    // Transitions come before the advance, so the exit time is judged on the time reached by
    // earlier ticks, and a state entered here gets this tick's time at its own speed.
    TryTransitions();
    const float advance = deltaTime * controller->states[state_].speed;
    // Added before Advance, which can run clip events: if one calls Play, Enter sets the time to
    // zero, and adding afterwards would start the new state late.
    stateTime_ += advance;
    player_.Advance(*this, advance);
}

// The exchange leaves the list empty, so each recorded name is handed out once.
std::vector<std::string> Animator::TakeFiredTriggers() { return std::exchange(firedTriggers_, {}); }

std::vector<std::string> Animator::TakePlayedStates() { return std::exchange(playedStates_, {}); }

std::map<std::string, bool> Animator::bools() const {
    std::map<std::string, bool> out;
    if (!controller) return out;
    for (size_t i = 0; i < controller->parameters.size(); ++i) {
        const auto& p = controller->parameters[i];
        if (p.type == ParameterType::Bool) out[p.name] = bound_ == controller ? values_[i].flag : p.defaultBool;
    }
    return out;
}

}  // namespace garden
