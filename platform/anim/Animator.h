// A state-machine animator: plays the states of its controller on its object
// tree, moving between them by the controller's transitions as its parameters
// (triggers, flags, numbers) change. One layer.
//
// Each time it becomes active and enabled it starts over from the default
// state with every parameter at its default, so a pop-up shown again starts
// closed; set parameters after showing the object. Unknown parameter and
// state names are logged once each and otherwise ignored.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Animated.h"
#include "platform/Component.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"

namespace garden {

class Animator : public Component, public Animated {
    GARDEN_COMPONENT(Animator)
public:
    const AnimatorController* controller = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void AnimationTick(float deltaTime) override;

    // Jumps to the start of the state now, whatever transitions say.
    void Play(const std::string& stateName);
    // Sets the trigger; it stays set until a transition consumes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false for an unknown name
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;  // 0 for an unknown name
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 for an unknown name

    // The current state of the (only) layer has that name.
    bool IsInState(std::string_view stateName) const;
    // Name of the current state; "" without a controller.
    std::string currentStateName() const;
    // Seconds played in the current state (speed applied, not wrapped by loops).
    float stateTime() const { return stateTime_; }

    // --- for tests ---
    // Every name passed to SetTrigger since the last call, in order.
    std::vector<std::string> TakeFiredTriggers();
    // Every name passed to Play since the last call, in order.
    std::vector<std::string> TakePlayedStates();
    // The bool parameters and their values.
    std::map<std::string, bool> bools() const;

private:
    // Parameter values, one per controller parameter; a trigger uses `flag`.
    struct Value {
        bool flag = false;
        int integer = 0;
        float number = 0;
    };

    void ResetToDefaults();
    void Enter(size_t state);
    // The parameter of that name and type, its index in `index`; nullptr (logged
    // once per name) when there is none.
    const AnimatorParameter* Parameter(std::string_view name, ParameterType type, size_t& index) const;
    // The value of a parameter of that name and type, bound to the current controller; nullptr when absent.
    Value* Slot(std::string_view name, ParameterType type);
    void ReportOnce(const std::string& key, const std::string& message) const;
    bool Holds(const AnimatorTransition& t) const;
    bool TryTransitions();

    const AnimatorController* bound_ = nullptr;  // the controller `values_` were made for
    std::vector<Value> values_;
    size_t state_ = 0;
    float stateTime_ = 0;
    ClipPlayer player_;
    std::vector<std::string> firedTriggers_;
    std::vector<std::string> playedStates_;
    mutable std::set<std::string> reported_;
};

}  // namespace garden
