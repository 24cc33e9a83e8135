#include "platform/CArray.h"
#include "platform/CTypedPtrList.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    static inline int live = 0;
    int value;
    explicit Counted(int v) : value(v) { ++live; }
    ~Counted() { --live; }
};

} // namespace

TEST(CTypedPtrList, OwnsItsElementsAndHandsThemBack)
{
    {
        CTypedPtrList<Counted> list;
        POSITION two = list.AddTail(std::make_unique<Counted>(2));
        list.AddHead(std::make_unique<Counted>(1));
        list.InsertAfter(two, std::make_unique<Counted>(3));
        list.InsertBefore(two, std::make_unique<Counted>(15));
        EXPECT_EQ(Counted::live, 4);

        std::vector<int> seen;
        for (POSITION p = list.GetHeadPosition(); p;)
            seen.push_back(list.GetNext(p)->value);
        EXPECT_EQ(seen, (std::vector<int>{1, 15, 2, 3}));

        std::unique_ptr<Counted> taken = list.RemoveAt(list.Find(list.GetAt(two)));
        EXPECT_EQ(taken->value, 2);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetAt(list.FindIndex(2))->value, 3);
        EXPECT_EQ(list.FindIndex(3), nullptr);
        EXPECT_EQ(list.FindIndex(-1), nullptr);
        taken.reset();
        EXPECT_EQ(Counted::live, 3);

        POSITION tail = list.GetTailPosition();
        EXPECT_EQ(list.GetPrev(tail)->value, 3);
        EXPECT_EQ(list.GetAt(tail)->value, 15);
        CTypedPtrList<Counted> moved(std::move(list));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(moved.GetCount(), 3);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(CArray, BadIndexesNeverTouchMemory)
{
    CArray<int> a;
    a.Add(4);
    a.Add(5);
    EXPECT_EQ(a.GetAt(-1), 0);
    EXPECT_EQ(a.GetAt(2), 0);
    a.SetAt(7, 9);
    EXPECT_EQ(a.GetSize(), 2);
    a.SetAtGrow(4, 9);
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a.GetAt(4), 9);
    a.InsertAt(0, 1);
    a.RemoveAt(1, 100);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_THROW(a.ElementAt(3), std::out_of_range);
}
