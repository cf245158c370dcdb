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

namespace {
constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }
}  // namespace

ChunkPool::ChunkPool(size_t size, size_t align, size_t twinSize, size_t twinAlign) {
    align = std::max<size_t>(align, alignof(void*));
    // Places of a cache line or more start on a line, so that what a pass reads
    // first of each thing shares one line.
    if (size >= 48) align = std::max<size_t>(align, 64);
    GARDEN_ASSERT(align <= 4096 && twinAlign <= 4096,
                  "a pooled type asks for a stronger alignment than a pool gives; allocate it another way");
    stride_ = RoundUp(std::max(size, sizeof(void*)), align);
    if ((stride_ & (stride_ - 1)) == 0)
        for (strideShift_ = 0; (size_t(1) << strideShift_) < stride_; ++strideShift_) {}
    if (twinSize) twinStride_ = RoundUp(twinSize, twinAlign);
    firstOffset_ = RoundUp(sizeof(Chunk), align);
    if (firstOffset_ + stride_ + twinStride_ + twinAlign <= kChunkBytes) {
        perChunk_ = (kChunkBytes - firstOffset_ - twinAlign) / (stride_ + twinStride_);
        chunkBytes_ = kChunkBytes;
    } else {
        perChunk_ = 1;
        chunkBytes_ = RoundUp(firstOffset_ + stride_ + twinAlign + twinStride_, kChunkBytes);
    }
    twinOffset_ = RoundUp(firstOffset_ + perChunk_ * stride_, twinAlign);
}

void* ChunkPool::TwinOf(const void* place) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(place);
    const auto* chunk = reinterpret_cast<const Chunk*>(at & ~uintptr_t(kChunkBytes - 1));
    const ChunkPool& pool = *chunk->pool;
    const uintptr_t offset = at - reinterpret_cast<uintptr_t>(chunk) - pool.firstOffset_;
    const size_t index = pool.strideShift_ >= 0 ? offset >> pool.strideShift_ : offset / pool.stride_;
    return reinterpret_cast<char*>(const_cast<Chunk*>(chunk)) + pool.twinOffset_ + index * pool.twinStride_;
}

ChunkPool::Chunk* ChunkPool::NewChunk() {
    void* memory = std::aligned_alloc(kChunkBytes, chunkBytes_);
    if (!memory) throw std::bad_alloc();
    auto* chunk = new (memory) Chunk{this, nullptr, open_, nullptr, 0, 0, true};
    if (open_) open_->prevOpen = chunk;
    open_ = chunk;
    ++chunks_;
    GARDEN_POISON(static_cast<char*>(memory) + firstOffset_, chunkBytes_ - firstOffset_);
    return chunk;
}

void* ChunkPool::Allocate() {
    Chunk* chunk = open_ ? open_ : NewChunk();
    void* place;
    if (chunk->freeList) {
        place = chunk->freeList;
        GARDEN_UNPOISON(place, stride_);
        chunk->freeList = *static_cast<void**>(place);
    } else {
        place = reinterpret_cast<char*>(chunk) + firstOffset_ + chunk->untouched * stride_;
        GARDEN_UNPOISON(place, stride_);
        ++chunk->untouched;
    }
    if (twinStride_) GARDEN_UNPOISON(TwinOf(place), twinStride_);
    ++chunk->live;
    ++live_;
    if (!chunk->freeList && chunk->untouched == perChunk_) Unlink(chunk);
    return place;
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
    if (chunk->live == 0 && (chunks_ > 1 || perChunk_ == 1)) {
        // An empty chunk goes back to the system, but the last one is kept
        // for the next object so that one coming and going costs nothing.
        if (chunk->open) Unlink(chunk);
        --chunks_;
        GARDEN_UNPOISON(chunk, chunkBytes_);
        std::free(chunk);
        return;
    }
    *static_cast<void**>(place) = chunk->freeList;
    chunk->freeList = place;
    if (twinStride_) GARDEN_POISON(TwinOf(place), twinStride_);
    GARDEN_POISON(place, stride_);
    // The link written into the place stays readable by the pool.
    GARDEN_UNPOISON(place, sizeof(void*));
    if (!chunk->open) {
        chunk->prevOpen = nullptr;
        chunk->nextOpen = open_;
        if (open_) open_->prevOpen = chunk;
        open_ = chunk;
        chunk->open = true;
    }
}

ChunkPool& ChunkPool::ForSize(size_t size) {
    constexpr size_t kStep = 16, kClasses = 256;  // up to 4 KiB by 16 bytes; beyond, by 4 KiB
    static ChunkPool* small[kClasses] = {};
    const size_t rounded = RoundUp(std::max<size_t>(size, 1), kStep);
    if (rounded / kStep <= kClasses) {
        ChunkPool*& pool = small[rounded / kStep - 1];
        if (!pool) pool = new ChunkPool(rounded, kStep);
        return *pool;
    }
    static ChunkPool* large[64] = {};
    const size_t index = RoundUp(size, 4096) / 4096 - 1;
    GARDEN_ASSERT(index < 64, "an object larger than 256 KiB made with plain new; make it by its kind");
    ChunkPool*& pool = large[index];
    if (!pool) pool = new ChunkPool((index + 1) * 4096, kStep);
    return *pool;
}

}  // namespace garden
