/*
 * Hands out numbered slots from one growing table and takes them back. Released slots are chained
 * through the table itself, so the last one released is the first one reused.
 */
#include "platform/LifeSlots.h"

#include <cstdlib>
#include <cstring>

#include "platform/Assert.h"

namespace garden {

// Handles hold slot numbers, not pointers, so moving the table keeps them valid. Capacity goes 1,
// 4096, 8192 and so on; doubling past 32 bits wraps to 0 and fails the assert.
void LifeSlots::Grow() {
    const uint32_t capacity = capacity_ < 4096 ? 4096 : capacity_ * 2;
    GARDEN_ASSERT(capacity > capacity_, "more live objects and components than a slot table holds");
    auto* grown = static_cast<Entry*>(std::calloc(capacity, sizeof(Entry)));
    GARDEN_ASSERT(grown, "out of memory for the slot table");
    std::memcpy(grown, entries_, size_t(size_) * sizeof(Entry));
    // The first table is the static empty_, which was never allocated.
    if (entries_ != &empty_) std::free(entries_);
    entries_ = grown;
    capacity_ = capacity;
}

LifeSlots::Id LifeSlots::Take() {
    uint32_t slot = firstFree_;
    if (slot != 0) {
        firstFree_ = entries_[slot].nextFree;
    } else {
        if (size_ == capacity_) Grow();
        slot = size_++;
        entries_[slot].generation = 1;
    }
    ++inUse_;
    return {slot, entries_[slot].generation};
}

void LifeSlots::Release(Id id) {
    GARDEN_ASSERT(id.slot != 0 && Alive(id), "a lifetime ended twice");
    Entry& e = entries_[id.slot];
    // Generation 0 is the empty slot's; skip it when the count wraps.
    if (++e.generation == 0) e.generation = 1;
    e.nextFree = firstFree_;
    firstFree_ = id.slot;
    --inUse_;
}

}  // namespace garden
