/*
 * Hands out node memory by stepping through the slots of 8192-byte blocks, one current block per
 * thread, with an atomic count of holds in each block. Allocation adds a hold and freeing drops
 * one, possibly on another thread; the current block carries one more, so it survives while it has
 * no live nodes. Whoever drops the last hold frees the block.
 */
#include "engine/geometry/contour/contourNodeSlab.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/geometry/contour/contourList.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARNEX_NODE_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNEX_NODE_POISON 1
#endif
#endif
#ifdef TARNEX_NODE_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace zorafit {

namespace {

// A block is aligned to its own size, so a node finds its block by its address alone.
constexpr std::size_t blockBytes = 8192;
constexpr std::size_t headerBytes = 64;
constexpr std::size_t gapBytes = 16;
constexpr std::size_t nodeBytes = (sizeof(contourNode) + 15) / 16 * 16;
constexpr std::size_t slotBytes = nodeBytes + gapBytes;
constexpr int slotsPerBlock = static_cast<int>((blockBytes - headerBytes) / slotBytes);
static_assert(slotsPerBlock >= 16, "a block holds too few nodes to be worth its heap block");
static_assert(alignof(contourNode) <= 16, "slots are aligned to 16 bytes");

struct block {
    // The nodes alive in the block, and one more while a thread takes slots from it.
    std::atomic<int> holds{1};
    // Slots handed out so far; not atomic, since only the thread that owns the block as its
    // current one touches it.
    int used = 0;
};
static_assert(sizeof(block) <= headerBytes);

void poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n)
{
#ifdef TARNEX_NODE_POISON
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}

void unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n)
{
#ifdef TARNEX_NODE_POISON
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

void release(block* b) noexcept
{
    // Acquire-release orders the other threads' last writes to their nodes before the memory is
    // freed.
    if (b->holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    b->~block();
    unpoison(b, blockBytes);
    ::operator delete (b, std::align_val_t{blockBytes});
}

// The block this thread takes slots from; given up when the thread ends.
struct currentBlock {
    block* b = nullptr;
    ~currentBlock()
    {
        if (b) release(b);
    }
};

thread_local currentBlock current;

} // namespace

void* contourNodeAllocate(std::size_t size)
{
    if (size > nodeBytes) throw std::bad_alloc();
    currentBlock& c = current;
    if (!c.b || c.b->used == slotsPerBlock) {
        // The pointer is cleared first, so if the allocation below throws, the next call does not
        // release this block again.
        if (c.b) release(std::exchange(c.b, nullptr));
        void* memory = ::operator new (blockBytes, std::align_val_t{blockBytes});
        c.b = new (memory) block;
        poison(static_cast<char*>(memory) + headerBytes, blockBytes - headerBytes);
    }
    char* slot = reinterpret_cast<char*>(c.b) + headerBytes + static_cast<std::size_t>(c.b->used++) * slotBytes;
    // Relaxed is enough: the thread's own hold keeps the count above zero here.
    c.b->holds.fetch_add(1, std::memory_order_relaxed);
    unpoison(slot, size);
    return slot;
}

void contourNodeFree(void* node) noexcept
{
    if (!node) return;
    // Clearing the low 13 bits gives the block's start: 0x12340 becomes 0x12000.
    block* b = reinterpret_cast<block*>(reinterpret_cast<std::uintptr_t>(node) & ~(blockBytes - 1));
    // Must come before the release, which may free the whole block.
    poison(node, nodeBytes);
    release(b);
}

} // namespace zorafit
