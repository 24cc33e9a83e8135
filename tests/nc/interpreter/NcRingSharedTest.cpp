#include "nc/interpreter/NcRingShared.h"

#include <gtest/gtest.h>

namespace {

struct Value {
    int a = 0;
};

// Slots copied over each other the way the ring copies them: a slot must always end with the
// value of the slot it was copied from, whichever of the two changed since they last met.
TEST(NcRingShared, CopyTakesTheOtherSlotsValue)
{
    CNcRingShared<Value> first, second;
    first.Edit().a = 1;
    second = first;
    EXPECT_EQ(second.Get().a, 1);

    first.Edit().a = 2; // the source changed after the copy
    second = first;
    EXPECT_EQ(second.Get().a, 2);

    second.Edit().a = 3; // the target changed after the copy
    second = first;
    EXPECT_EQ(second.Get().a, 2);

    // A change through a copy stays in the copy.
    CNcRingShared<Value> third(second);
    third.Edit().a = 4;
    EXPECT_EQ(second.Get().a, 2);
    EXPECT_EQ(first.Get().a, 2);
    CNcRingShared<Value> fourth(Value{6});
    fourth = third;
    EXPECT_EQ(fourth.Get().a, 4);
}

} // namespace
