// The pools objects and components live in, and the slot table their handles
// are checked against, on their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ChunkPool.h"
#include "platform/LifeSlots.h"
#include "platform/Ref.h"

namespace garden::testing {
namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ChunkPool, PlacesComeBackTwinsFollowAndEmptyChunksAreReturned) {
    ChunkPool pool(50, 8, 100, 8);
    EXPECT_EQ(pool.size(), 64u) << "places of 48 bytes or more start on a cache line";

    std::vector<void*> places;
    for (int i = 0; i < 2000; ++i) places.push_back(pool.Allocate());
    EXPECT_EQ(pool.live(), 2000u);
    EXPECT_GT(pool.chunks(), 1u);
    // Every twin is distinct, inside the place's chunk, and writable apart
    // from its place.
    for (size_t i = 0; i < places.size(); ++i) {
        auto* twin = static_cast<char*>(ChunkPool::TwinOf(places[i]));
        EXPECT_EQ(Address(twin) & ~uintptr_t(ChunkPool::kChunkBytes - 1),
                  Address(places[i]) & ~uintptr_t(ChunkPool::kChunkBytes - 1));
        twin[0] = char(i);
        twin[99] = char(i);
        static_cast<char*>(places[i])[63] = char(i + 1);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        auto* twin = static_cast<char*>(ChunkPool::TwinOf(places[i]));
        ASSERT_EQ(twin[0], char(i));
        ASSERT_EQ(twin[99], char(i));
        ASSERT_EQ(static_cast<char*>(places[i])[63], char(i + 1));
    }

    // A place given back is the next one handed out.
    void* again = places[500];
    ChunkPool::Free(again);
    EXPECT_EQ(pool.Allocate(), again);

    for (void* p : places) ChunkPool::Free(p);
    EXPECT_EQ(pool.live(), 0u);
    EXPECT_EQ(pool.chunks(), 1u) << "one empty chunk is kept for the next comer, the rest go back";
}

TEST(ChunkPool, APlaceBiggerThanAChunkGetsOneOfItsOwn) {
    ChunkPool pool(100 * 1024, 16);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    EXPECT_EQ(pool.chunks(), 2u);
    static_cast<char*>(a)[100 * 1024 - 1] = 1;  // the whole place is usable
    static_cast<char*>(b)[0] = 2;
    ChunkPool::Free(a);
    ChunkPool::Free(b);
    EXPECT_EQ(pool.chunks(), 0u);
}

struct Thing {
    Lifetime life;
    int value = 0;
};

TEST(LifeSlots, AHandleReadsEmptyFromItsTargetsEndAndNeverSeesTheNextTenantOfItsSlot) {
    const uint32_t before = LifeSlots::inUse();
    auto first = std::make_unique<Thing>();
    Ref<Thing> toFirst(first.get(), first->life);
    Ref<Thing> copy = toFirst;
    EXPECT_EQ(toFirst.get(), first.get());
    EXPECT_EQ(LifeSlots::inUse(), before + 1);

    first->life.End();
    EXPECT_FALSE(toFirst) << "empty at the end, while the memory is still there";
    EXPECT_FALSE(copy);
    first->life.End();  // ending twice is harmless
    first.reset();
    EXPECT_EQ(LifeSlots::inUse(), before);

    // The freed slot is the next one taken.
    auto second = std::make_unique<Thing>();
    Ref<Thing> toSecond(second.get(), second->life);
    EXPECT_EQ(toSecond.get(), second.get());
    EXPECT_FALSE(toFirst);
    EXPECT_TRUE(toFirst == copy) << "same target by identity, alive or not";

    // A handle made from an ended lifetime is empty from the start.
    second->life.End();
    EXPECT_FALSE(Ref<Thing>(second.get(), second->life));
    EXPECT_FALSE(Ref<Thing>());
}

TEST(LifeSlots, TheTableGrowsWithoutLosingALiveHandle) {
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<Ref<Thing>> refs;
    for (int i = 0; i < 20000; ++i) {
        things.push_back(std::make_unique<Thing>());
        things.back()->value = i;
        refs.emplace_back(things.back().get(), things.back()->life);
    }
    for (int i = 0; i < 20000; i += 2) things[size_t(i)].reset();
    for (int i = 0; i < 20000; ++i) {
        if (i % 2) {
            ASSERT_TRUE(refs[size_t(i)]);
            ASSERT_EQ(refs[size_t(i)]->value, i);
        } else {
            ASSERT_FALSE(refs[size_t(i)]);
        }
    }
}

}  // namespace
}  // namespace garden::testing
