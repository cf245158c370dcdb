// Weak handles to engine-owned things (scene objects, components, routines).
//
// Every owned thing carries a Lifetime. A Ref holds a weak view of it and reads
// as empty from the moment its target is destroyed, even before the memory is
// released at the end of the frame. This is what `instance` checks such as
// "empty, or refers to an object already destroyed" rely on.
#pragma once

#include <memory>

namespace garden {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool alive() const { return token_ != nullptr; }
    void End() { token_.reset(); }
    std::weak_ptr<char> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, const Lifetime& life) : ptr_(target), life_(life.watch()) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Same target (by identity), whether or not it is still alive.
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace garden
