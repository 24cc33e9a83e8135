/*
 * Covers the registry of allocated blocks and the allocation functions that count into the
 * engine's tracker. The registry tests feed it made-up addresses to force shared buckets and then
 * walk it with next, which continues from where the last call stopped until it returns null. The
 * allocation tests follow the open count through nestMalloc and nestFree, and check that a failed
 * request throws.
 */
#include "engine/base/nestMemory.h"

#include "engine/base/nestError.h"
#include "tests/engine/support/engineTestFixture.h"

#include <cstdint>
#include <set>

using namespace zorafit;

namespace {
// These addresses serve only as keys and are never read through.
void* address(std::uintptr_t value) { return reinterpret_cast<void*>(value); }
} // namespace

TEST(nestAllocTracker, BlocksOfOneBucketChainAndStayReachable)
{
    nestAllocTracker tracker;
    void* first = address(0x10000);
    // Moving on by four times the bucket count leads back to the same bucket, so both blocks must
    // share one chain.
    void* second = address(0x10000 + 4 * nestAllocTracker::bucketCount);
    ASSERT_EQ(nestAllocTracker::slot(first), nestAllocTracker::slot(second));
    EXPECT_EQ(tracker.track(first, nestTagBlock), 1);
    EXPECT_EQ(tracker.track(second, nestTagCellMap), 1);
    EXPECT_EQ(tracker.untrack(first), 1);
    EXPECT_EQ(tracker.untrack(first), 0) << "removing an unregistered block changes nothing";
    EXPECT_EQ(tracker.recordedCount(), 1);
    std::uint16_t tag = 0;
    EXPECT_EQ(tracker.next(&tag), second);
    EXPECT_EQ(tag, nestTagCellMap);
    EXPECT_EQ(tracker.next(&tag), nullptr);
}

TEST(nestAllocTracker, WalkYieldsEveryBlockOnceThenNothingUntilReset)
{
    nestAllocTracker tracker;
    std::set<void*> tracked;
    for (std::uintptr_t i = 1; i <= 40; ++i) {
        void* block = address(i * 4 * 5003); // many share buckets
        tracked.insert(block);
        tracker.track(block, nestTagPagedArray);
    }
    tracker.track(address(4), nestTagBlock);
    tracker.track(address(4), nestTagBlock); // twice: released one registration at a time
    // A multiset shows repeats that a set would hide: 40 blocks plus two registrations of address
    // 4 make 42.
    std::multiset<void*> walked;
    std::uint16_t tag = 0;
    while (void* block = tracker.next(&tag)) walked.insert(block);
    EXPECT_EQ(walked.size(), tracked.size() + 2);
    EXPECT_EQ(walked.count(address(4)), 2u);
    tracker.track(address(8), nestTagBlock);
    EXPECT_EQ(tracker.next(&tag), nullptr) << "the walk has passed that bucket";
    tracker.reset();
    EXPECT_EQ(tracker.recordedCount(), 0);
    EXPECT_EQ(tracker.next(&tag), nullptr);
}

class nestMallocTest : public engineTest::fixture {};

TEST_F(nestMallocTest, CountsAllocationsAndReleases)
{
    void* a = nestMalloc(10);
    void* b = nestMalloc(20);
    nestFree(a);
    int open = -1;
    EXPECT_EQ(nestOpenAllocCount(&open), 1);
    EXPECT_EQ(open, 1);
    nestFree(b);
    nestOpenAllocCount(&open);
    EXPECT_EQ(open, 0);
    nestAllocTrackerReset();
    EXPECT_EQ(engine.tracker.allocations(), 0);
}

TEST_F(nestMallocTest, FailedAllocationRaisesMessage3AndIsCounted)
{
    // Half the range of size_t is more than an allocator can supply. The volatile keeps the
    // compiler from working with the known size.
    volatile std::size_t huge = static_cast<std::size_t>(-1) / 2;
    EXPECT_THROW(
        {
            try {
                nestMalloc(huge);
            } catch (const nestErrorGen& record) {
                EXPECT_EQ(record.messageNumber, 3);
                EXPECT_EQ(record.severity, nestSeverity::fatal);
                // Thrown again so that the surrounding EXPECT_THROW still sees the exception.
                throw;
            }
        },
        nestErrorGen);
    EXPECT_EQ(engine.tracker.allocations(), 1);
}
