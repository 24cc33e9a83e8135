#pragma once

// Counted engine allocation and the allocation tracker. Memory is owned by scope: the tracker
// counts allocations and releases and records long-lived blocks so that a close can tell and
// report what was not given back; it never frees a block itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorafit {

// What kind of block a tracked block is.
enum nestAllocTag : std::uint16_t {
    nestTagBlock = 1,      // plain block from nestMalloc
    nestTagPagedArray = 2, // untyped paged-array record
    nestTagCellMap = 4,
    nestTagCellMapSet = 8,
};

class nestAllocTracker {
public:
    static constexpr int bucketCount = 10007; // a prime, so that addresses spread

    nestAllocTracker();

    void reset();
    void countAllocation() { ++allocations_; }
    void countRelease() { ++releases_; }
    int allocations() const { return allocations_; }
    int releases() const { return releases_; }

    int track(void* block, int tag);
    int untrack(void* block);
    void* next(std::uint16_t* tag);
    int openCount() const { return allocations_ - releases_; }
    int recordedCount() const { return recorded_; }

    static int slot(const void* block);

private:
    struct node {
        void* block = nullptr;
        std::uint16_t inUse = 0;
        std::uint16_t tag = 0;
        std::unique_ptr<node> next;
    };

    std::int32_t allocations_ = 0;
    std::int32_t releases_ = 0;
    std::int32_t cursor_ = 0;
    std::int32_t recorded_ = 0;
    std::vector<node> buckets_;
};

// Allocates and counts; a failed allocation raises the fatal message 3, so it never returns null.
void* nestMalloc(std::size_t size);
// Counts the release and frees the block (null is counted and ignored).
void nestFree(void* block);

// The tracker operations on the current engine.
int nestTrackAlloc(void* block, int tag);
int nestUntrackAlloc(void* block);
void* nestNextTrackedAlloc(std::uint16_t* tag);
void nestAllocTrackerReset();
int nestOpenAllocCount(int* count);
int nestAllocSlot(const void* block);

} // namespace zorafit
