/*
 * Checks how the record pools count live and cached blocks, first on a local pool and then on the
 * shared curve pool. Without a capacity a released block is freed at once. With one it waits for
 * reuse until the last live block goes, which empties the cache.
 */
#include "common/curves/CurvePool.h"

#include "common/curves/RecordPool.h"

#include "CurveTestSupport.h"

using namespace tarnex::curves;
using tarnex::curves::test::PoolChecked;

using RecordPoolReuseTest = PoolChecked;

TEST_F(RecordPoolReuseTest, DefaultCapacityFreesAtOnce)
{
    RecordPool<LineSeg> pool;
    LineSeg* a = pool.Alloc();
    EXPECT_EQ(pool.Live(), 1);
    EXPECT_EQ(pool.Release(a), 1);
    EXPECT_EQ(pool.Live(), 0);
    EXPECT_EQ(pool.Cached(), 0);
    EXPECT_EQ(pool.Release(nullptr), 0);
}

TEST_F(RecordPoolReuseTest, ReleasedBlocksWaitInTheSlotsUntilTheLastGoes)
{
    RecordPool<LineSeg> pool;
    pool.SetCapacity(2);
    LineSeg* a = pool.Alloc();
    LineSeg* b = pool.Alloc();
    LineSeg* c = pool.Alloc();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Cached(), 2);
    // Two blocks are cached while c is still live, so this must reuse one of them; either will do.
    LineSeg* d = pool.Alloc();
    EXPECT_TRUE(d == a || d == b);
    EXPECT_EQ(pool.Cached(), 1);
    pool.Release(d);
    pool.Release(c);
    EXPECT_EQ(pool.Live(), 0);
    EXPECT_EQ(pool.Cached(), 0);
}

TEST_F(RecordPoolReuseTest, CurveRecordsReleaseTheirDataOnTheWayBack)
{
    CurvePoolSetCapacity(2);
    Curve* c = CurveAlloc();
    c->kind = CURVE_LINE;
    c->data = LineSegNew({0, 0}, {1, 1});
    Curve* keep = CurveAlloc();
    EXPECT_EQ(LineSegPoolLive(), 1);
    CurveRelease(c);
    EXPECT_EQ(LineSegPoolLive(), 0);
    EXPECT_EQ(CurvePoolCached(), 1);
    CurveRelease(keep);
    EXPECT_EQ(CurvePoolCached(), 0);
    // The capacity outlives this test, so it goes back to 0.
    CurvePoolSetCapacity(0);
}
