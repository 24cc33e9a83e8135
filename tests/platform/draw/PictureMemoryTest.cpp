#include "platform/draw/PictureMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using tarnex::draw::CPictureMemory;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

} // namespace

TEST(CPictureMemory, ABlockLetGoServesTheNextOfASizeItFits)
{
    struct Case {
        size_t Held, Asked;
        bool Taken;
    };
    // Sizes are taken up to whole huge pages (3 MiB as 4), and a block serves one up to twice smaller.
    const Case cases[] = {
        {8 * kMiB, 8 * kMiB, true},       {8 * kMiB, 7 * kMiB + 1, true}, {8 * kMiB, 4 * kMiB, true},
        {8 * kMiB, 3 * kMiB, true},       {8 * kMiB, 2 * kMiB, false},    {8 * kMiB, 9 * kMiB, false},
        {4 * kMiB, 4 * kMiB - 100, true}, {33 * kMiB, 33 * kMiB, true},
    };
    for (const Case& c : cases) {
        CPictureMemory memory;
        void* const held = memory.Take(c.Held);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(held) % CPictureMemory::kAlignment, 0u);
        memory.Give(held);
        void* const taken = memory.Take(c.Asked);
        EXPECT_EQ(taken == held, c.Taken) << c.Held << " held, " << c.Asked << " asked";
        memory.Give(taken);
    }
}

TEST(CPictureMemory, HoldsAFewBlocksAndLetsTheLongestHeldGo)
{
    CPictureMemory memory;
    std::vector<void*> blocks;
    for (size_t i = 0; i < CPictureMemory::kMostHeld + 2; ++i)
        blocks.push_back(memory.Take(2 * kMiB));
    for (void* b : blocks)
        memory.Give(b);
    EXPECT_EQ(memory.HeldBytes(), CPictureMemory::kMostHeld * 2 * kMiB);
    // Of blocks alike the last let go is taken first.
    EXPECT_EQ(memory.Take(2 * kMiB), blocks.back());
    memory.Give(blocks.back());
    // The last ones let go are those held; a block larger than all that may be held is freed.
    std::set<void*> taken;
    for (size_t i = 0; i < CPictureMemory::kMostHeld; ++i)
        taken.insert(memory.Take(2 * kMiB));
    EXPECT_EQ(taken, std::set<void*>(blocks.end() - CPictureMemory::kMostHeld, blocks.end()));
    EXPECT_EQ(memory.HeldBytes(), 0u);
    for (void* b : taken)
        memory.Give(b);
    EXPECT_EQ(memory.HeldBytes(), CPictureMemory::kMostHeld * 2 * kMiB);
    void* const large = memory.Take(CPictureMemory::kMostHeldBytes + 2 * kMiB);
    memory.Give(large);
    EXPECT_EQ(memory.HeldBytes(), CPictureMemory::kMostHeld * 2 * kMiB);
    // A block it did not give is not its own to hold or free.
    int other = 0;
    memory.Give(&other);
    EXPECT_EQ(memory.HeldBytes(), CPictureMemory::kMostHeld * 2 * kMiB);
}
