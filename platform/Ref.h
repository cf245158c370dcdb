// Weak handles to engine-owned things (scene objects, components).
//
// Every owned thing carries a Lifetime (LifeSlots.h). A Ref holds the target's
// address and the slot and generation of its lifetime, and reads as empty from
// the moment its target is destroyed, even before the memory is released at
// the end of the frame. This is what `instance` checks such as "empty, or
// refers to an object already destroyed" rely on.
#pragma once

#include <cstddef>

#include "platform/LifeSlots.h"

namespace garden {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, const Lifetime& life) : ptr_(target), life_(life.watch()) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const { return LifeSlots::Alive(life_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Same target (by identity), whether or not it is still alive.
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    void reset() {
        ptr_ = nullptr;
        life_ = {};
    }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    LifeSlots::Id life_;
};

}  // namespace garden
