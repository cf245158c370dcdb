// Liveness of engine-owned things (scene objects, components) by slot.
//
// Every live thing holds one slot of a table kept for the whole program. A
// handle records the slot and the generation it found there; ending the thing
// moves the slot on to the next generation, so every handle to it reads empty
// from that moment, and the slot is free for the next thing. A handle costs no
// allocation and is checked with one load.
//
// Not thread-safe: things are made, ended and checked on the engine's thread.
#pragma once

#include <cstdint>

namespace garden {

class LifeSlots {
public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 1;  // slot 0 stays at generation 0: the empty id never matches
    };

    static Id Take();
    static void Release(Id id);
    static bool Alive(Id id) { return entries_[id.slot].generation == id.generation; }

    // Slots in use, for tests and the benches.
    static uint32_t inUse() { return inUse_; }

private:
    struct Entry {
        uint32_t generation;
        uint32_t nextFree;  // the next free slot while this one is free; 0 ends the list
    };
    // Never freed: handles held by class-wide values are checked until the
    // program's very end.
    // Until the first thing is made the table is slot 0 alone, so that empty
    // handles can be checked from the program's first moment.
    static inline Entry empty_{0, 0};
    static inline Entry* entries_ = &empty_;
    static inline uint32_t size_ = 1, capacity_ = 1, firstFree_ = 0, inUse_ = 0;
    static void Grow();
};

// The liveness of one owned thing: taken with it, ended when it is destroyed
// (or at the latest when the owner's memory goes).
class Lifetime {
public:
    Lifetime() : id_(LifeSlots::Take()) {}
    ~Lifetime() { End(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool alive() const { return id_.slot != 0; }
    void End() {
        if (!alive()) return;
        LifeSlots::Release(id_);
        id_ = {};
    }
    // What a handle records: never matches once ended.
    LifeSlots::Id watch() const { return id_; }

private:
    LifeSlots::Id id_;
};

}  // namespace garden
