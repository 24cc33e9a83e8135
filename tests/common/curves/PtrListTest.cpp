/*
 * Tests the doubly linked list of untyped pointers: insertion, filtering, sorting, merging and
 * moving nodes between lists. The lists hold pointers into one static array whose values equal
 * their indices, so contents can be compared as plain integers. Reading a list in both directions
 * checks the next and the prev links separately. The fixture then asserts that no list and no node
 * is left, including nodes that changed lists.
 */
#include "common/curves/PtrList.h"

#include "CurveTestSupport.h"

#include <vector>

using namespace tarnex::curves;
using tarnex::curves::test::PoolChecked;

namespace {

// Static storage keeps the pointers valid for as long as any list holds them, and the lists never
// own the integers.
int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
void* V(int i) { return &values[i]; }
int I(void* p) { return *static_cast<int*>(p); }

std::vector<int> Contents(const PtrList* list)
{
    std::vector<int> out;
    for (PtrListNode* n = PtrListFirst(list); n; n = PtrListNext(n))
        out.push_back(I(n->data));
    return out;
}

// Walks backwards too, so that broken prev links show.
std::vector<int> ContentsBackwards(const PtrList* list)
{
    std::vector<int> out;
    for (PtrListNode* n = PtrListLast(list); n; n = PtrListPrev(n))
        out.insert(out.begin(), I(n->data));
    return out;
}

PtrListPtr ListOf(std::initializer_list<int> items)
{
    PtrListPtr list = PtrListNew();
    for (int i : items)
        PtrListAppend(list.get(), V(i));
    return list;
}

// Strict, so equal values do not come before each other; the next one accepts them as being in
// order.
int Less(void* a, void* b) { return I(a) < I(b); }
int LessOrEqual(void* a, void* b) { return I(a) <= I(b); }
int AcceptNothing(void*, void*) { return 0; }
int IsOdd(void* a, void*) { return I(a) % 2; }
double Distance(void* a, void* b) { return std::abs(I(a) - I(b)); }

// Shared by the tests of this file, so a test must reset it before counting.
int calls = 0;
void Count(void*) { ++calls; }

} // namespace

using PtrListInsertTest = PoolChecked;
using PtrListFilterTest = PoolChecked;
using PtrListOrderTest = PoolChecked;
using PtrListSortTest = PoolChecked;
using PtrListEditTest = PoolChecked;

TEST_F(PtrListInsertTest, InsertAfterNothingOnAnEmptyListMakesFirstAndLast)
{
    PtrListPtr list = PtrListNew();
    // With no node to insert after and nothing in the list, the new node has to become both ends.
    PtrListNode* n = PtrListInsertAfter(list.get(), nullptr, V(1));
    EXPECT_EQ(PtrListFirst(list.get()), n);
    EXPECT_EQ(PtrListLast(list.get()), n);
    EXPECT_EQ(PtrListCount(list.get()), 1);
}

TEST_F(PtrListInsertTest, PushAtEitherEnd)
{
    PtrListPtr list = ListOf({1, 2});
    // The last argument picks the end: 1 for the front, 0 for the back.
    PtrListPush(list.get(), V(0), 1);
    PtrListPush(list.get(), V(3), 0);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ContentsBackwards(list.get()), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PtrListInsertTest, InsertSortedKeepsTheListSorted)
{
    PtrListPtr list = PtrListNew();
    // The values cover an insertion at the front, at the back and in the middle, as well as the
    // duplicate 3.
    for (int i : {4, 1, 6, 3, 3, 0, 7, 5})
        PtrListInsertSorted(list.get(), V(i), Less);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 1, 3, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ContentsBackwards(list.get()), Contents(list.get()));
}

TEST_F(PtrListFilterTest, NothingAcceptedGivesNoListAndLeavesTheCallersListAlive)
{
    PtrListPtr list = ListOf({1, 2, 3});
    // Without a target list, no match gives null and not an empty list, so a caller must check the
    // result.
    EXPECT_EQ(PtrListFilter(list.get(), AcceptNothing, nullptr), nullptr);
    PtrListPtr out = PtrListNew();
    // With a target the same list comes back even when nothing was added, and the caller still
    // owns it.
    EXPECT_EQ(PtrListFilter(list.get(), AcceptNothing, nullptr, out.get()), out.get());
    EXPECT_EQ(PtrListCount(out.get()), 0);
    PtrListFilter(list.get(), IsOdd, nullptr, out.get());
    EXPECT_EQ(Contents(out.get()), (std::vector<int>{1, 3}));
    PtrListPtr fresh = PtrListFilter(list.get(), IsOdd, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Contents(fresh.get()), (std::vector<int>{1, 3}));
}

TEST_F(PtrListOrderTest, ReportsOrderAndTheLastNodesHoldingEach)
{
    PtrListPtr list = ListOf({1, 2, 1});
    PtrListNode* a = nullptr;
    PtrListNode* b = nullptr;
    // 1 appears first, so the answer is 1, although the node reported for it is its last one and
    // stands behind that of 2.
    EXPECT_EQ(PtrListOrder(list.get(), V(1), V(2), &a, &b), 1);
    EXPECT_EQ(a, PtrListLast(list.get()));
    EXPECT_EQ(b, PtrListSecond(list.get()));
    EXPECT_EQ(PtrListOrder(list.get(), V(2), V(1), &a, &b), 0);
}

TEST_F(PtrListSortTest, MergeSortedEmptiesTheOtherListSafely)
{
    PtrListPtr list = ListOf({1, 4, 6});
    PtrListPtr other = ListOf({0, 2, 3, 7});
    // Both lists must already be sorted by the same function. The nodes leave the other list,
    // which must end up with no stale links and be usable again, as the append below shows.
    PtrListMergeSorted(list.get(), other.get(), Less);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(ContentsBackwards(list.get()), Contents(list.get()));
    EXPECT_EQ(PtrListCount(other.get()), 0);
    EXPECT_EQ(PtrListFirst(other.get()), nullptr);
    PtrListAppend(other.get(), V(5));
    EXPECT_EQ(Contents(other.get()), (std::vector<int>{5}));
    PtrListPtr empty = PtrListNew();
    // Merging into an empty list has to take over all seven nodes.
    PtrListMergeSorted(empty.get(), list.get(), Less);
    EXPECT_EQ(PtrListCount(empty.get()), 7);
}

TEST_F(PtrListSortTest, BubbleSortAndNearestFirst)
{
    PtrListPtr list = ListOf({5, 1, 4, 2});
    PtrListBubbleSort(list.get(), LessOrEqual);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{1, 2, 4, 5}));
    PtrListPtr walk = ListOf({0, 7, 2, 5, 1});
    // Each step goes to the value nearest the one before, starting from 6. There 7 and 5 are
    // equally near and the earlier in the list wins; from 7 the walk goes on to 5, 2, 1 and 0.
    PtrListNearestFirst(walk.get(), nullptr, Distance, V(6));
    EXPECT_EQ(Contents(walk.get()), (std::vector<int>{7, 5, 2, 1, 0}));
}

TEST_F(PtrListEditTest, ReverseRotateMoveAndRemoveRanges)
{
    PtrListPtr list = ListOf({0, 1, 2, 3, 4});
    PtrListReverse(list.get());
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(ContentsBackwards(list.get()), Contents(list.get()));
    // Rotation keeps the cyclic order: 4, 3, 2, 1, 0 becomes 1, 0, 4, 3, 2.
    PtrListRotateTo(list.get(), PtrListFind(list.get(), V(1)));
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{1, 0, 4, 3, 2}));
    EXPECT_EQ(ContentsBackwards(list.get()), Contents(list.get()));
    // Moving 1 to the back gives 0, 4, 3, 2, 1, and then 3 goes to the front.
    PtrListMoveToBack(list.get(), PtrListFirst(list.get()));
    PtrListMoveToFront(list.get(), PtrListFind(list.get(), V(3)));
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{3, 0, 4, 2, 1}));
    // The end node is not part of the range: 0, 4 and 2 move out, while 1 stays behind.
    PtrListPtr moved = PtrListMoveRange(list.get(), PtrListSecond(list.get()), PtrListFind(list.get(), V(1)));
    EXPECT_EQ(Contents(moved.get()), (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{3, 1}));
    calls = 0;
    EXPECT_EQ(PtrListRemoveWith(list.get(), V(6), Count), 0);
    EXPECT_EQ(calls, 1) << "the function runs even for data not in the list";
    // Two null bounds stand for the whole list, so the function runs for the remaining 3 and 1 and
    // the count goes from 1 to 3.
    PtrListRemoveRangeWith(list.get(), nullptr, nullptr, Count);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(PtrListCount(list.get()), 0);
    // Popping from an empty list must do no harm; the splice below still finds it usable.
    PtrListPopFront(list.get());
    // All nodes change lists, so the source is left empty but remains a list of its own to be
    // released.
    PtrListSplice(list.get(), moved.get());
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(PtrListCount(moved.get()), 0);
}
