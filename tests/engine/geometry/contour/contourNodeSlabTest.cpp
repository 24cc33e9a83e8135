#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/geometry/contour/contourList.h"

#if defined(__SANITIZE_ADDRESS__)
#define NODE_SLAB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_SLAB_ASAN 1
#endif
#endif

using namespace zorafit;

namespace {

profileEntity lineFrom(double x)
{
    profileEntity e;
    e.kind = entityLine;
    e.setLineStart({x, 0.0});
    e.setLineEnd({x + 1.0, 0.0});
    return e;
}

} // namespace

// A freed node's slot is not handed out again while its block lives: a node that outlives its
// list would be found, not overwritten by the next node made.
TEST(contourNodeSlab, freedSlotIsNotHandedOutAgain)
{
    std::vector<std::unique_ptr<contourNode>> kept;
    std::set<const void*> freed;
    for (int round = 0; round < 200; ++round) {
        auto dropped = contourNode::make(lineFrom(round));
        freed.insert(dropped.get());
        dropped.reset();
        kept.push_back(contourNode::make(lineFrom(round)));
        EXPECT_EQ(freed.count(kept.back().get()), 0u) << "round " << round;
    }
    std::set<const void*> live;
    for (const auto& n : kept) EXPECT_TRUE(live.insert(n.get()).second);
    EXPECT_DOUBLE_EQ(kept[123]->entity()->lineStart().x, 123.0);
}

// Nodes made on one thread, moved between lists and freed on others, in any order: each block
// goes back once, when its last node does (AddressSanitizer and LeakSanitizer see the rest).
TEST(contourNodeSlab, nodesFreedOnOtherThreadsInAnyOrder)
{
    std::vector<contourList> lists(8);
    for (int i = 0; i < 2000; ++i) lists[static_cast<std::size_t>(i % 8)].appendCopy(lineFrom(i));
    contourList moved;
    while (contourNode* n = lists[3].head()) moved.appendNode(lists[3].unlink(n));
    EXPECT_EQ(moved.count(), 250);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < lists.size(); ++t)
        threads.emplace_back([&lists, t] {
            // Half the lists from the tail, half from the head.
            contourList& l = lists[t];
            while (!l.empty()) l.unlink(t % 2 ? l.tail() : l.head()).reset();
            l.appendCopy(lineFrom(-1.0));
        });
    for (std::thread& t : threads) t.join();
    for (const contourList& l : lists) EXPECT_EQ(l.count(), 1);
    EXPECT_DOUBLE_EQ(moved.tail()->entity()->lineStart().x, 1995.0);
}

#ifdef NODE_SLAB_ASAN
// Blocks of many nodes must not hide a use after free or a write past a node from
// AddressSanitizer.
TEST(contourNodeSlabDeathTest, useAfterFreeAndWritePastEndAreReported)
{
    EXPECT_DEATH(
        {
            auto n = contourNode::make(lineFrom(1.0));
            contourNode* raw = n.get();
            n.reset();
            volatile double x = raw->entity()->geometry[0];
            (void)x;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto n = contourNode::make(lineFrom(1.0));
            volatile char* past = reinterpret_cast<volatile char*>(n.get()) + sizeof(contourNode);
            *past = 1;
        },
        "use-after-poison");
}
#endif
