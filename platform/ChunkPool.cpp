#include "platform/ChunkPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/Assert.h"

#if defined(__SANITIZE_ADDRESS__)
#define GARDEN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GARDEN_ASAN 1
#endif
#endif
#ifdef GARDEN_ASAN
#include <sanitizer/asan_interface.h>
// A place given back is poisoned until handed out again, so that the address
// sanitizer still reports a use of a destroyed component or object.
#define GARDEN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GARDEN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GARDEN_POISON(p, n) ((void)(p), (void)(n))
#define GARDEN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace garden {

struct ChunkPool::Chunk {
    ChunkPool* pool;
    Chunk* prevOpen;
    Chunk* nextOpen;
    void* freeList;     // places given back, linked through their first bytes
    uint32_t live;      // places handed out
    uint32_t untouched; // places never handed out, from the first of them on
    bool open;          // has a free place (is in the pool's open list)
};

ChunkPool::ChunkPool(size_t size, size_t align, size_t twinSize, size_t twinAlign)
    : layout_(ChunkLayout::Plan(size, align, twinSize, twinAlign)) {
    static_assert(sizeof(Chunk) <= ChunkLayout::kHeaderBytes, "the chunk header outgrew its room");
    GARDEN_ASSERT(align <= 4096 && twinAlign <= 4096,
                  "a pooled type asks for a stronger alignment than a pool gives; allocate it another way");
}

ChunkPool::~ChunkPool() {
    GARDEN_ASSERT(live_ == 0, "a pool destroyed while places of it are in use; keep it as long as what it holds");
    while (open_) {
        Chunk* chunk = open_;
        open_ = chunk->nextOpen;
        GARDEN_UNPOISON(chunk, layout_.chunkBytes);
        std::free(chunk);
    }
}

void* ChunkPool::TwinOf(const void* place) {
    const auto* chunk = reinterpret_cast<const Chunk*>(reinterpret_cast<uintptr_t>(place) & ~uintptr_t(kChunkBytes - 1));
    return chunk->pool->layout_.TwinOf(place);
}

ChunkPool::Chunk* ChunkPool::NewChunk() {
    void* memory = std::aligned_alloc(kChunkBytes, layout_.chunkBytes);
    if (!memory) throw std::bad_alloc();
    auto* chunk = new (memory) Chunk{this, nullptr, nullptr, nullptr, 0, 0, false};
    LinkOpen(chunk);
    ++chunks_;
    GARDEN_POISON(static_cast<char*>(memory) + layout_.firstOffset, layout_.chunkBytes - layout_.firstOffset);
    return chunk;
}

void* ChunkPool::Allocate() {
    Chunk* chunk = open_ ? open_ : NewChunk();
    void* place;
    if (chunk->freeList) {
        place = chunk->freeList;
        GARDEN_UNPOISON(place, layout_.stride);
        chunk->freeList = *static_cast<void**>(place);
    } else {
        place = reinterpret_cast<char*>(chunk) + layout_.firstOffset + chunk->untouched * layout_.stride;
        GARDEN_UNPOISON(place, layout_.stride);
        ++chunk->untouched;
    }
    if (layout_.twinStride) GARDEN_UNPOISON(layout_.TwinOf(place), layout_.twinStride);
    ++chunk->live;
    ++live_;
    if (!chunk->freeList && chunk->untouched == layout_.perChunk) Unlink(chunk);
    return place;
}

void ChunkPool::LinkOpen(Chunk* chunk) {
    chunk->prevOpen = nullptr;
    chunk->nextOpen = open_;
    if (open_) open_->prevOpen = chunk;
    open_ = chunk;
    chunk->open = true;
}

void ChunkPool::Unlink(Chunk* chunk) {
    if (chunk->prevOpen) chunk->prevOpen->nextOpen = chunk->nextOpen;
    else open_ = chunk->nextOpen;
    if (chunk->nextOpen) chunk->nextOpen->prevOpen = chunk->prevOpen;
    chunk->prevOpen = chunk->nextOpen = nullptr;
    chunk->open = false;
}

void ChunkPool::Free(void* place) {
    if (!place) return;
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(place) & ~uintptr_t(kChunkBytes - 1));
    chunk->pool->Release(chunk, place);
}

void ChunkPool::Release(Chunk* chunk, void* place) {
    GARDEN_ASSERT(chunk->live > 0, "a pooled place given back twice");
    --chunk->live;
    --live_;
    if (chunk->live == 0 && (chunks_ > 1 || layout_.perChunk == 1)) {
        // An empty chunk goes back to the system, but the last one is kept
        // for the next object so that one coming and going costs nothing.
        if (chunk->open) Unlink(chunk);
        --chunks_;
        GARDEN_UNPOISON(chunk, layout_.chunkBytes);
        std::free(chunk);
        return;
    }
    *static_cast<void**>(place) = chunk->freeList;
    chunk->freeList = place;
    if (layout_.twinStride) GARDEN_POISON(layout_.TwinOf(place), layout_.twinStride);
    GARDEN_POISON(place, layout_.stride);
    // The link written into the place stays readable by the pool.
    GARDEN_UNPOISON(place, sizeof(void*));
    if (!chunk->open) LinkOpen(chunk);
}

ChunkPool& ChunkPool::ForSize(size_t size) {
    constexpr size_t kStep = 16, kClasses = 256;  // up to 4 KiB by 16 bytes; beyond, by 4 KiB
    static ChunkPool* small[kClasses] = {};
    const size_t rounded = ChunkLayout::RoundUp(std::max<size_t>(size, 1), kStep);
    if (rounded / kStep <= kClasses) {
        ChunkPool*& pool = small[rounded / kStep - 1];
        if (!pool) pool = new ChunkPool(rounded, kStep);
        return *pool;
    }
    static ChunkPool* large[64] = {};
    const size_t index = ChunkLayout::RoundUp(size, 4096) / 4096 - 1;
    GARDEN_ASSERT(index < 64, "an object larger than 256 KiB made with plain new; make it by its kind");
    ChunkPool*& pool = large[index];
    if (!pool) pool = new ChunkPool((index + 1) * 4096, kStep);
    return *pool;
}

}  // namespace garden
