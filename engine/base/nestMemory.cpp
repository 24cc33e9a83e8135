/*
 * Keeps two separate ledgers for the current engine: counts of allocations and releases, and a
 * chained hash table of recorded blocks. nestMalloc and nestFree touch only the counts, while
 * track, untrack and next touch only the table, so a caller that records a block must also remove
 * its record. Both calls of a pair need the same current engine, or its figures do not balance.
 */
#include "engine/base/nestMemory.h"

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace zorafit {

nestAllocTracker::nestAllocTracker() : buckets_(bucketCount) {}

int nestAllocTracker::slot(const void* block)
{
    // Address 40036 gives 10009, which wraps to bucket 2.
    return static_cast<int>((reinterpret_cast<std::uintptr_t>(block) / 4) % bucketCount);
}

void nestAllocTracker::reset()
{
    allocations_ = 0;
    releases_ = 0;
    cursor_ = 0;
    recorded_ = 0;
    for (node& head : buckets_) {
        head.block = nullptr;
        head.inUse = 0;
        head.tag = 0;
        head.next.reset();
    }
}

int nestAllocTracker::track(void* block, int tag)
{
    node& head = buckets_[slot(block)];
    // A head can be empty while its chain still holds blocks, so lookups must go on past it.
    // Duplicates are not looked for: a block tracked twice has two records.
    if (!head.inUse) {
        head.block = block;
        head.tag = static_cast<std::uint16_t>(tag);
        head.inUse = 1;
        ++recorded_;
        return 1;
    }
    std::unique_ptr<node>* link = &head.next;
    while (*link) link = &(*link)->next;
    try {
        *link = std::make_unique<node>();
    } catch (const std::bad_alloc&) {
        // The chain and the count are unchanged; the block just goes unrecorded.
        return 0;
    }
    (*link)->block = block;
    (*link)->tag = static_cast<std::uint16_t>(tag);
    (*link)->inUse = 1;
    ++recorded_;
    return 1;
}

int nestAllocTracker::untrack(void* block)
{
    node& head = buckets_[slot(block)];
    if (head.inUse && head.block == block) {
        head.block = nullptr;
        head.inUse = 0;
        --recorded_;
        return 1;
    }
    // Holding the address of the owning pointer lets a node be unlinked without tracking its
    // predecessor.
    for (std::unique_ptr<node>* link = &head.next; *link; link = &(*link)->next) {
        if ((*link)->inUse && (*link)->block == block) {
            *link = std::move((*link)->next);
            --recorded_;
            return 1;
        }
    }
    return 0;
}

// Removes and returns one record per call, null once drained. The cursor stays on a bucket until
// it is empty and never goes back; only reset rewinds it.
void* nestAllocTracker::next(std::uint16_t* tag)
{
    for (; cursor_ < bucketCount; ++cursor_) {
        node& head = buckets_[cursor_];
        if (head.inUse) {
            void* block = head.block;
            if (tag) *tag = head.tag;
            head.block = nullptr;
            head.inUse = 0;
            --recorded_;
            return block;
        }
        for (std::unique_ptr<node>* link = &head.next; *link; link = &(*link)->next) {
            if ((*link)->inUse) {
                void* block = (*link)->block;
                if (tag) *tag = (*link)->tag;
                *link = std::move((*link)->next);
                --recorded_;
                return block;
            }
        }
    }
    return nullptr;
}

void* nestMalloc(std::size_t size)
{
    nestAllocTracker& tracker = nestCurrentEngine().tracker;
    tracker.countAllocation();
    // malloc(0) may return null, which would pass for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    // Fatal severity throws, so null never reaches the return.
    if (!block) nestReportMessage(nestMsgNoMemory, nestSeverity::fatal, nestOutput::shown);
    return block;
}

void nestFree(void* block)
{
    nestCurrentEngine().tracker.countRelease();
    std::free(block);
}

int nestTrackAlloc(void* block, int tag) { return nestCurrentEngine().tracker.track(block, tag); }
int nestUntrackAlloc(void* block) { return nestCurrentEngine().tracker.untrack(block); }
void* nestNextTrackedAlloc(std::uint16_t* tag) { return nestCurrentEngine().tracker.next(tag); }
void nestAllocTrackerReset() { nestCurrentEngine().tracker.reset(); }
int nestAllocSlot(const void* block) { return nestAllocTracker::slot(block); }

int nestOpenAllocCount(int* count)
{
    // Comes from the counts, not the table: 5 allocations and 3 releases give 2.
    if (count) *count = nestCurrentEngine().tracker.openCount();
    return 1;
}

} // namespace zorafit
