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

class ChunkPool {
public:
    ChunkPool(size_t size, size_t align, size_t twinSize = 0, size_t twinAlign = 1);
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    void* Allocate();
    // Gives back a place of any pool (or of ForSize's).
    static void Free(void* place);
    // The twin of a place of a pool made with one.
    static void* TwinOf(const void* place);

    // A shared pool for each size (rounded up to 16 bytes), for objects made
    // with a plain `new` rather than by their kind. Pools live as long as the
    // program.
    static ChunkPool& ForSize(size_t size);

    size_t size() const { return stride_; }
    // Places handed out and not given back, and chunks held (for tests).
    size_t live() const { return live_; }
    size_t chunks() const { return chunks_; }

    static constexpr size_t kChunkBytes = 64 * 1024;

private:
    struct Chunk;
    Chunk* NewChunk();
    void Release(Chunk* chunk, void* place);
    void Unlink(Chunk* chunk);

    size_t stride_;       // bytes from one place to the next
    size_t firstOffset_;  // from the chunk's start to its first place
    size_t twinStride_ = 0, twinOffset_ = 0;
    int strideShift_ = -1;  // log2 of the stride when it is a power of two
    size_t perChunk_;     // places per chunk; 1 for a place bigger than a chunk
    size_t chunkBytes_;
    Chunk* open_ = nullptr;  // chunks with a free place, most recently opened first
    size_t live_ = 0, chunks_ = 0;
};

}  // namespace garden
