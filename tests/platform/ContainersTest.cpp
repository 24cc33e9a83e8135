/*
 * Tests the owning pointer list and the array at their edges. The list tests count live elements,
 * so a leak or a double delete shows up as a wrong number, and the longer one repeats each change
 * on a std::list to compare the order. The array test checks what out-of-range indexes do.
 */
#include "platform/CArray.h"
#include "platform/CTypedPtrList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <utility>
#include <vector>

namespace {

// Counts constructions, copies and destructions in one static number, which must be back at 0 once
// a test's lists are gone.
struct Counted {
    static inline int live = 0;
    int value;
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& o) : value(o.value) { ++live; }
    ~Counted() { --live; }
};

} // namespace

TEST(CTypedPtrList, OwnsItsElementsAndHandsThemBack)
{
    {
        CTypedPtrList<Counted> list;
        POSITION two = list.AddTail(std::make_unique<Counted>(2));
        list.AddHead(std::make_unique<Counted>(1));
        // The position of 2 stays usable while others are added around it: 1 2, then 1 2 3, then 1
        // 15 2 3.
        list.InsertAfter(two, std::make_unique<Counted>(3));
        list.InsertBefore(two, std::make_unique<Counted>(15));
        EXPECT_EQ(Counted::live, 4);

        std::vector<int> seen;
        for (POSITION p = list.GetHeadPosition(); p;)
            seen.push_back(list.GetNext(p)->value);
        EXPECT_EQ(seen, (std::vector<int>{1, 15, 2, 3}));

        // RemoveAt hands ownership back, so the element lives on, out of the list, until taken is
        // reset.
        std::unique_ptr<Counted> taken = list.RemoveAt(list.Find(list.GetAt(two)));
        EXPECT_EQ(taken->value, 2);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetAt(list.FindIndex(2))->value, 3);
        // Three elements remain, so index 3 is the first one past the end and gives a null
        // position.
        EXPECT_EQ(list.FindIndex(3), nullptr);
        EXPECT_EQ(list.FindIndex(-1), nullptr);
        taken.reset();
        EXPECT_EQ(Counted::live, 3);

        POSITION tail = list.GetTailPosition();
        // GetPrev returns the element at the position and then steps back, so tail stands on 15
        // afterwards.
        EXPECT_EQ(list.GetPrev(tail)->value, 3);
        EXPECT_EQ(list.GetAt(tail)->value, 15);
        CTypedPtrList<Counted> moved(std::move(list));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(moved.GetCount(), 3);
    }
    // Checked outside the block, after the destructors of both lists have run.
    EXPECT_EQ(Counted::live, 0);
}

// Nodes come from the list's own blocks and removed ones are reused: positions must stay valid
// across removals, refills and moves, and an emptied list must start over cleanly.
TEST(CTypedPtrList, PositionsHoldThroughRemovalsRefillsAndMoves)
{
    {
        CTypedPtrList<Counted> list;
        std::list<int> model;
        std::vector<std::pair<POSITION, int>> kept;
        // Every third node is freed as soon as it is added, which leaves 400 of the 600, with
        // their positions in kept.
        for (int v = 0; v < 600; ++v) {
            POSITION p = list.AddTail(std::make_unique<Counted>(v));
            model.push_back(v);
            if (v % 3 == 0)
                list.RemoveAt(p);
            else
                kept.emplace_back(p, v);
        }
        model.remove_if([](int v) { return v % 3 == 0; });
        // The freed nodes are taken again, at the head, before a kept one and at the tail.
        for (int v = 1000; v < 1300; ++v) {
            if (v % 3 == 0) {
                list.AddHead(std::make_unique<Counted>(v));
                model.push_front(v);
            } else if (v % 3 == 1) {
                // For v = 1000 the index is 1000 % 400 = 200, which is the kept value 301. Values
                // are unique, so the search in the model finds the same place.
                const auto& [at, value] = kept[size_t(v) % kept.size()];
                list.InsertBefore(at, std::make_unique<Counted>(v));
                model.insert(std::find(model.begin(), model.end(), value), v);
            } else {
                list.AddTail(std::make_unique<Counted>(v));
                model.push_back(v);
            }
        }
        // Read both ways: a reused node must carry no stale link.
        auto values = [](const CTypedPtrList<Counted>& l) {
            std::list<int> out;
            for (const Counted* c : l)
                out.push_back(c->value);
            // Built from the tail through the backward links, it must equal the forward walk.
            std::list<int> back;
            for (POSITION p = l.GetTailPosition(); p;)
                back.push_front(l.GetPrev(p)->value);
            EXPECT_EQ(back, out);
            return out;
        };
        EXPECT_EQ(values(list), model);
        // 400 kept and 300 added make 700; more would mean that removed elements were not
        // destroyed.
        EXPECT_EQ(Counted::live, int(model.size()));

        // The move takes over the nodes themselves, so the kept positions now belong to moved. The
        // copy has nodes and elements of its own.
        CTypedPtrList<Counted> moved(std::move(list));
        CTypedPtrList<Counted> copy(moved);
        // Assigns to a list that has been moved from, which must be usable again.
        list = std::move(copy);
        EXPECT_EQ(values(moved), model);
        EXPECT_EQ(values(list), model);
        for (const auto& [at, value] : kept)
            ASSERT_EQ(moved.GetAt(at)->value, value);

        // Empties this list node by node, while the other goes through RemoveAll; both must accept
        // new elements afterwards.
        while (!moved.IsEmpty())
            moved.RemoveAt(moved.GetHeadPosition());
        moved.AddTail(std::make_unique<Counted>(7));
        EXPECT_EQ(moved.GetCount(), 1);
        EXPECT_EQ(moved.GetHead()->value, 7);
        list.RemoveAll();
        list.AddHead(std::make_unique<Counted>(8));
        EXPECT_EQ(values(list), std::list<int>{8});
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
    // A plain SetAt past the end is ignored and does not grow the array; SetAtGrow does, to index
    // + 1.
    a.SetAt(7, 9);
    EXPECT_EQ(a.GetSize(), 2);
    a.SetAtGrow(4, 9);
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a.GetAt(4), 9);
    a.InsertAt(0, 1);
    // Six elements are there and the count of 100 is cut to the five after index 0.
    a.RemoveAt(1, 100);
    EXPECT_EQ(a.GetSize(), 1);
    // Where GetAt answers a bad index with 0, ElementAt throws.
    EXPECT_THROW(a.ElementAt(3), std::out_of_range);
}
