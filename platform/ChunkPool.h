// Storage for many objects of one size, side by side.
//
// A pool hands out fixed-size places from 64 KiB chunks, so that the
// components of one kind, and the scene objects with their transforms, lie
// next to each other in memory and a frame's pass over them reads memory in
// order. Each chunk starts on a 64 KiB boundary with a small header naming its
// pool, so that a place can be given back knowing only its address (which is
// all a class's `operator delete` has). Places of a size that does not fit a
// chunk get a chunk of their own.
//
// A pool may give each place a twin of another size in the same chunk, found
// from the place's address: a type keeps what every pass reads in its place,
// densely packed, and the rest in the twin.
//
// Not thread-safe: the scene is built and changed on the engine's thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace garden {

// Where the places of one pool sit in a chunk: header, then the places, then
// their twins. Known at compile time for a type that asks for its twin often.
struct ChunkLayout {
    static constexpr size_t kChunkBytes = 64 * 1024;
    static constexpr size_t kHeaderBytes = 64;

    size_t stride;       // bytes from one place to the next
    size_t firstOffset;  // from the chunk's start to its first place
    size_t perChunk;     // places per chunk; 1 for a place bigger than a chunk
    size_t chunkBytes;
    size_t twinStride, twinOffset;

    static constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }
    static constexpr ChunkLayout Plan(size_t size, size_t align, size_t twinSize = 0, size_t twinAlign = 1) {
        if (align < alignof(void*)) align = alignof(void*);
        // Places of 48 bytes or more start on a cache line, so that what a
        // pass reads first of each thing shares one line.
        if (size >= 48 && align < 64) align = 64;
        if (twinAlign < 1) twinAlign = 1;
        ChunkLayout l{};
        l.stride = RoundUp(size < sizeof(void*) ? sizeof(void*) : size, align);
        l.twinStride = twinSize ? RoundUp(twinSize, twinAlign) : 0;
        l.firstOffset = RoundUp(kHeaderBytes, align);
        if (l.firstOffset + l.stride + l.twinStride + twinAlign <= kChunkBytes) {
            l.perChunk = (kChunkBytes - l.firstOffset - twinAlign) / (l.stride + l.twinStride);
            l.chunkBytes = kChunkBytes;
        } else {
            l.perChunk = 1;
            l.chunkBytes = RoundUp(l.firstOffset + l.stride + twinAlign + l.twinStride, kChunkBytes);
        }
        l.twinOffset = RoundUp(l.firstOffset + l.perChunk * l.stride, twinAlign);
        return l;
    }
    // The twin of `place`, a place of a pool with this layout.
    void* TwinOf(const void* place) const {
        const uintptr_t at = reinterpret_cast<uintptr_t>(place);
        const uintptr_t chunk = at & ~uintptr_t(kChunkBytes - 1);
        const size_t index = (at - chunk - firstOffset) / stride;
        return reinterpret_cast<void*>(chunk + twinOffset + index * twinStride);
    }
};

class ChunkPool {
public:
    ChunkPool(size_t size, size_t align, size_t twinSize = 0, size_t twinAlign = 1);
    // Only once every place is given back (the engine's pools are never destroyed).
    ~ChunkPool();
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    void* Allocate();
    // Gives back a place of any pool (or of ForSize's).
    static void Free(void* place);
    // The twin of a place of a pool made with one. A type whose layout is
    // known where it asks (ChunkLayout::Plan) finds it with no load at all.
    static void* TwinOf(const void* place);

    // A shared pool for each size (rounded up to 16 bytes), for objects made
    // with a plain `new` rather than by their kind. Pools live as long as the
    // program.
    static ChunkPool& ForSize(size_t size);

    size_t size() const { return layout_.stride; }
    const ChunkLayout& layout() const { return layout_; }
    // Places handed out and not given back, and chunks held (for tests).
    size_t live() const { return live_; }
    size_t chunks() const { return chunks_; }

    static constexpr size_t kChunkBytes = ChunkLayout::kChunkBytes;

private:
    struct Chunk;
    Chunk* NewChunk();
    void Release(Chunk* chunk, void* place);
    void LinkOpen(Chunk* chunk);  // puts a chunk with a free place first in the open list
    void Unlink(Chunk* chunk);

    ChunkLayout layout_;
    Chunk* open_ = nullptr;  // chunks with a free place, most recently opened first
    size_t live_ = 0, chunks_ = 0;
};

}  // namespace garden
