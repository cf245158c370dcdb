/*
 * Runs started coroutines from wait to wait and makes delayed method calls by name, both timed by
 * the host's clocks. Start takes over the coroutine frame and hands out a weak handle, while list_
 * owns the shared state. Once a frame, ResumeFrame resumes the routines that are due and then
 * makes the delayed calls; ResumeEndOfFrame takes those waiting for the end of the frame. Finish
 * destroys a coroutine frame, and Compact later drops its state from the list.
 */
#include "platform/Routines.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"
#include "platform/SceneHost.h"
#include "platform/Time.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

namespace {
// Frame times add up in floating point; a wait of one second must end on the
// 60th frame of 1/60 s, not the 61st.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->stopped && s->handle && !s->handle.done();
}

// RoutineState holds a bare coroutine handle, which frees nothing by itself, so frames still
// suspended are destroyed here.
Routines::~Routines() {
    for (auto& s : list_)
        if (s->handle) s->handle.destroy();
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.release();
    s->owner = owner.ref();
    s->ownerId = &owner;
    if (!s->handle) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed()) {
        host_.log().Error("A routine cannot start on \"" + owner.gameObject().Path() +
                            "\": its object is hidden or destroyed");
        s->handle.destroy();
        return {};
    }
    // Listed before the first run, so that code inside the routine can already reach it through
    // StopAll.
    list_.push_back(s);
    RoutineHandle h{s};
    Resume(s);
    return h;
}

void Routines::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->stopped || !s->handle || s->handle.done()) return;
    s->executing = true;
    s->handle.resume();
    s->executing = false;
    // The promise lives in the coroutine frame, so it must not be touched once Finish has
    // destroyed that frame.
    auto& p = s->handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            host_.log().Error(std::string("A routine failed: ") + e.what());
        } catch (...) {
            host_.log().Error("A routine failed");
        }
        s->stopped = true;
    }
    if (s->stopped || s->handle.done()) {
        Finish(s);
        return;
    }
    // The wait counts from the clock at suspension: 1.5 s asked for at time 10 gives a resumeAt of
    // 11.5.
    if (p.wait == WaitKind::Seconds) s->resumeAt = host_.time().time() + p.waitSeconds;
    if (p.wait == WaitKind::SecondsRealtime) s->resumeAt = host_.time().unscaledTime() + p.waitSeconds;
}

void Routines::Finish(const std::shared_ptr<RoutineState>& s) {
    s->stopped = true;
    if (s->executing) return;  // destroyed once it suspends (see Resume)
    if (s->handle) {
        s->handle.destroy();
        // Cleared so that a second Finish, say through a handle still held, does not destroy the
        // frame twice.
        s->handle = {};
    }
}

void Routines::Stop(const RoutineHandle& handle) {
    if (auto s = handle.state().lock()) Finish(s);
}

void Routines::StopAll(const Component& owner, bool andInvokes) {
    for (auto& s : list_)
        if (s->ownerId == &owner) Finish(s);
    if (andInvokes) CancelInvokes(owner);
}

void Routines::Invoke(Component& owner, std::string method, float delaySeconds) {
    invokes_.push_back({owner.ref(), &owner, std::move(method), host_.time().time() + delaySeconds});
}

void Routines::CancelInvokes(const Component& owner) {
    std::erase_if(invokes_, [&](const DelayedCall& d) { return d.ownerId == &owner; });
}

bool Routines::Due(const RoutineState& s) const {
    const auto& p = s.handle.promise();
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::Seconds: return host_.time().time() + kTimeSlack >= s.resumeAt;
        case WaitKind::SecondsRealtime: return host_.time().unscaledTime() + kTimeSlack >= s.resumeAt;
        // A WaitUntil without a condition counts as met; calling the empty function would throw.
        case WaitKind::Until: return !p.condition || p.condition();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void Routines::ResumeWhere(const std::function<bool(const RoutineState&)>& due) {
    // A snapshot: routines started while resuming wait for the next pass.
    const auto snapshot = list_;
    for (auto& s : snapshot) {
        if (s->stopped || !s->handle) continue;
        // An owner that is gone ends its routine before the wait is checked, since a condition may
        // refer to the owner.
        if (!s->owner) {
            Finish(s);
            continue;
        }
        if (due(*s)) Resume(s);
    }
}

void Routines::ResumeFrame() {
    ResumeWhere([this](const RoutineState& s) { return Due(s); });
    const double now = host_.time().time();
    // Due calls are taken out before the first one runs, because a called method may itself use
    // Invoke or CancelInvokes and change invokes_ during the walk.
    std::vector<DelayedCall> due;
    std::erase_if(invokes_, [&](const DelayedCall& d) {
        if (now + kTimeSlack < d.due) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due) {
        Component* c = d.owner.get();
        if (!c) continue;
        if (const MethodInfo* m = c->kind().FindMethod(d.method, ArgType::None)) {
            m->invoke(*c, {});
        } else {
            host_.log().Error("Invoke: " + c->kind().name() + " has no method \"" + d.method + "\"");
        }
    }
    Compact();
}

void Routines::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineState& s) { return s.handle.promise().wait == WaitKind::EndOfFrame; });
    Compact();
}

void Routines::Compact() {
    std::erase_if(list_, [](const std::shared_ptr<RoutineState>& s) { return s->stopped && !s->executing; });
}

size_t Routines::running() const {
    return size_t(std::count_if(list_.begin(), list_.end(), [](auto& s) { return !s->stopped; }));
}

}  // namespace garden
