/*
 * Checks a holder that owns its pointee as a unique pointer does but clones it when copied. The
 * tests take it through copying, moving, resetting and releasing, and look at addresses to tell a
 * clone from a pointee handed over. Equality goes by the pointee's value, and null is a valid
 * state throughout.
 */
#include "engine/base/clonePtr.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// The equality compares name and values, so two holders can be equal while their pointees have
// different addresses.
struct node {
    std::string name;
    std::vector<int> values;
    bool operator==(const node&) const = default;
};

// Counts the copies it makes, so a test sees that the holder copies through it.
int copierCalls = 0;
struct countingCopier {
    std::unique_ptr<node> operator()(const node& value) const
    {
        ++copierCalls;
        auto copy = std::make_unique<node>(value);
        // Marks the copy, so that the result shows which way it was made and not only the counter.
        copy->name += "'";
        return copy;
    }
};

static_assert(std::is_same_v<decltype(std::declval<const clonePtr<node>&>().get()), const node*>,
              "a const holder gives its pointee out const");
static_assert(std::is_nothrow_move_constructible_v<clonePtr<node>> && std::is_nothrow_move_assignable_v<clonePtr<node>>,
              "records of holders move in containers without copying");

TEST(clonePtr, CopyOwnsAPointeeOfItsOwn)
{
    clonePtr<node> a = std::make_unique<node>(node{"a", {1, 2}});
    clonePtr<node> b = a;
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b.get(), a.get());
    EXPECT_TRUE(b == a);
    // Changing the copy in both members must leave the original as it was.
    b->values.push_back(3);
    (*b).name = "b";
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->values.size(), 2u);
    EXPECT_FALSE(b == a);

    clonePtr<node> c = std::make_unique<node>();
    // Assigns over a holder that already owns a node, which the copy construction above does not
    // cover.
    c = a;
    EXPECT_NE(c.get(), a.get());
    EXPECT_TRUE(c == a);
}

TEST(clonePtr, NullCopiesAsNullAndComparesByValue)
{
    clonePtr<node> empty;
    EXPECT_EQ(empty, nullptr);
    EXPECT_FALSE(empty);
    clonePtr<node> copy = empty;
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(copy == empty);
    clonePtr<node> full = std::make_unique<node>();
    EXPECT_FALSE(full == empty);
    full = empty;
    EXPECT_EQ(full, nullptr) << "assigning null releases the old pointee";
    full = std::make_unique<node>();
    full = nullptr;
    EXPECT_EQ(full, nullptr);
}

TEST(clonePtr, SelfAssignmentKeepsThePointee)
{
    clonePtr<node> a = std::make_unique<node>(node{"a", {4}});
    const node* before = a.get();
    clonePtr<node>& alias = a;
    // Source and target are one object, so releasing the old pointee before cloning would destroy
    // the value to be copied.
    a = alias;
    EXPECT_EQ(a.get(), before);
    EXPECT_EQ(a->name, "a");
}

TEST(clonePtr, MoveHandsThePointeeOver)
{
    clonePtr<node> a = std::make_unique<node>(node{"a", {}});
    const node* pointee = a.get();
    clonePtr<node> b = std::move(a);
    EXPECT_EQ(b.get(), pointee);
    EXPECT_EQ(a, nullptr);
    clonePtr<node> c;
    c = std::move(b);
    EXPECT_EQ(c.get(), pointee);
    EXPECT_EQ(b, nullptr);
}

TEST(clonePtr, ResetAndReleaseGiveUpThePointee)
{
    clonePtr<node> a = std::make_unique<node>(node{"a", {}});
    // Ownership passes to the caller, the holder becomes null, and the same node can be given back
    // through reset.
    std::unique_ptr<node> owner = a.release();
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->name, "a");
    EXPECT_EQ(a, nullptr);
    a.reset(std::move(owner));
    EXPECT_EQ(a->name, "a");
    a.reset();
    EXPECT_EQ(a, nullptr);
    // A second reset on a null holder has nothing to free and leaves it null.
    a.reset();
    EXPECT_EQ(a, nullptr);
}

TEST(clonePtr, CopiesThroughItsCopier)
{
    copierCalls = 0;
    clonePtr<node, countingCopier> a = std::make_unique<node>(node{"a", {}});
    clonePtr<node, countingCopier> b = a;
    clonePtr<node, countingCopier> none;
    clonePtr<node, countingCopier> c = none;
    // Two holders were copied but only one had a pointee, so the copier ran once.
    EXPECT_EQ(copierCalls, 1) << "a null holder copies without its copier";
    EXPECT_EQ(b->name, "a'");
    EXPECT_EQ(c, nullptr);
}

} // namespace
