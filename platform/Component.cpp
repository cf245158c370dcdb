/*
 * Turns calls on a component into work for its object's host, routines and life cycle, all reached
 * through gameObject_, which starts null and so must be set first.
 */
#include "platform/Component.h"

#include "platform/SceneHost.h"
#include "platform/GameObject.h"
#include "platform/ObjectLife.h"
#include "platform/Registry.h"
#include "platform/Routines.h"

namespace garden {

Engine& Component::engine() const { return gameObject_->engine(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so a change on a hidden or not running object is kept but runs
    // no hook here.
    if (destroyed() || !ObjectLife::Running(*gameObject_) || !gameObject_->activeInHierarchy()) return;
    if (on)
        ObjectLife::AwakeAndEnable(*this);
    else
        ObjectLife::Disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return gameObject_->host().routines().Start(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { gameObject_->host().routines().Stop(handle); }

void Component::StopAllRoutines() { gameObject_->host().routines().StopAll(*this); }

void Component::Invoke(std::string_view method, float delaySeconds) {
    // Copies the name, since the caller's view may not outlast the delay.
    gameObject_->host().routines().Invoke(*this, std::string(method), delaySeconds);
}

}  // namespace garden
