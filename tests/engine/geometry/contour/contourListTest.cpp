/*
 * Checks the contour list with its nodes, cursor and walker, along with the point comparison, box
 * and array helpers used beside it. Records made with an id let a test state the expected contents
 * as a row of numbers, read through the forward links, while linksConsistent covers the backward
 * links, the count and the tail. The fixed tests pin down edge positions, cursor behaviour and who
 * owns a node or record after a hand-over. The last test mixes such operations at random and
 * compares the list with a std::list of ids after each step.
 */
#include "engine/geometry/contour/contourList.h"

#include <list>
#include <random>

#include "engine/base/nestError.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using contourTest::linksConsistent;

namespace {

// A record told apart by its id, kept in a field no contour operation reads.
std::unique_ptr<profileEntity> tagged(int id)
{
    // The line runs from (id, 0) to (id + 1, 0), so records with consecutive ids also join end to
    // start.
    auto e = std::make_unique<profileEntity>(engineTest::line(id, 0, id + 1, 0));
    e->twistValue = id;
    return e;
}

// A null record gives -1, which no test uses as an id, so a missing record shows as a mismatch
// instead of a crash.
int idOf(const profileEntity* e) { return e ? static_cast<int>(e->twistValue) : -1; }

// Follows the next links from the head and leaves the list's cursor where it is. A wrong prev link
// goes unnoticed here, which is why tests pair this with linksConsistent.
std::vector<int> ids(const contourList& list)
{
    std::vector<int> out;
    for (const contourNode* n = list.head(); n; n = n->next()) out.push_back(idOf(n->entity()));
    return out;
}

// A position at or past the count gives null and a negative one gives the head, so callers pick
// from 0 to count - 1.
contourNode* nodeAt(const contourList& list, int position)
{
    contourNode* n = list.head();
    for (int i = 0; i < position && n; ++i) n = n->next();
    return n;
}

} // namespace

TEST(contourList, EmptyListAnswersNothing)
{
    contourList list;
    contourNode* node = nullptr;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.entityAt(0), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.findByStart({0, 0}, node), -1);
    EXPECT_EQ(list.removeAt(0), 0);
    list.appendEntity(tagged(1));
    EXPECT_EQ(list.head(), list.tail());
    // Removing the only node has to reset both ends; a tail left behind would point at a freed
    // node.
    list.remove(list.head());
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    EXPECT_TRUE(linksConsistent(list));
}

TEST(contourList, PositionsOutsideTheListChangeNothing)
{
    contourList list;
    for (int i = 0; i < 3; ++i) list.appendEntity(tagged(i));
    auto node = contourNode::make(tagged(9));
    // With three records the valid insert positions are 0 to 3, one more than for removal, where 3
    // is already outside.
    EXPECT_EQ(list.insertNodeAt(4, node), 0);
    EXPECT_EQ(list.insertNodeAt(-1, node), 0);
    ASSERT_NE(node, nullptr) << "a refused node stays with the caller";
    EXPECT_EQ(list.removeAt(3), 0);
    EXPECT_EQ(list.removeAt(-1), 0);
    EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 2}));
    // A position equal to the count appends, so the node refused above becomes the new tail.
    EXPECT_EQ(list.insertNodeAt(3, node), 1);
    EXPECT_EQ(idOf(list.tail()->entity()), 9);
    auto record = tagged(8);
    // The list holds four records by now, so 4 would still be accepted and 6 is not.
    EXPECT_EQ(list.insertAt(6, record), 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(list.insertAt(0, record), 1);
    EXPECT_EQ(ids(list), (std::vector<int>{8, 0, 1, 2, 9}));
    EXPECT_TRUE(linksConsistent(list));
}

TEST(contourList, CursorRunsOutUntilRewoundAndMarksWhatItReturned)
{
    contourList list;
    for (int i = 0; i < 3; ++i) list.appendEntity(tagged(i));
    EXPECT_EQ(idOf(list.next()), 0);
    // The mark goes to the record next() returned last, here 0, and not to the one the cursor
    // would return next.
    list.markLast();
    EXPECT_EQ(idOf(list.next()), 1);
    EXPECT_EQ(idOf(list.next()), 2);
    list.markLast();
    // Asked twice, because an exhausted cursor has to stay at the end and not wrap round to the
    // head.
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    list.rewind();
    EXPECT_EQ(idOf(list.next()), 0);
    list.rewind();
    // Rewinding moves only the cursor: the marks on 0 and 2 are still counted, and removeMarked
    // then leaves just 1.
    EXPECT_EQ(list.markCount(), 2);
    list.removeMarked();
    EXPECT_EQ(ids(list), (std::vector<int>{1}));
    EXPECT_EQ(list.markCount(), 0);
    EXPECT_TRUE(linksConsistent(list));
}

TEST(contourList, WalkerLeavesTheCursorAlone)
{
    contourList list;
    for (int i = 0; i < 2; ++i) list.appendEntity(tagged(i));
    EXPECT_EQ(idOf(list.next()), 0);
    contourWalker walker(list);
    EXPECT_EQ(idOf(walker.next()), 0);
    EXPECT_EQ(idOf(walker.next()), 1);
    EXPECT_EQ(walker.next(), nullptr);
    // The list's cursor had returned 0 before the walker ran to its end, so it must go on with 1.
    EXPECT_EQ(idOf(list.next()), 1);
    // Unlike the list's rewind(), reset() does not start the walk again: the walker has nothing to
    // return afterwards.
    walker.reset();
    EXPECT_EQ(walker.next(), nullptr);
}

TEST(contourList, DeepCopyIsIndependent)
{
    contourList list;
    for (int i = 0; i < 3; ++i) list.appendEntity(tagged(i));
    contourList copy = list.copy();
    // One change goes to a record and one to the links, so a copy sharing either of them with the
    // list would show up in the ids below.
    copy.entityAt(0)->twistValue = 7;
    copy.removeAt(1);
    EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ids(copy), (std::vector<int>{7, 2}));
}

TEST(contourList, HandOversMoveRecordsAndNodes)
{
    contourList list;
    for (int i = 0; i < 3; ++i) list.appendEntity(tagged(i));
    std::vector<std::unique_ptr<profileEntity>> records = list.releaseEntities();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(idOf(records[2].get()), 2);
    // The vector owns the records now, so the list is cleared before it is filled again.
    list.clear();

    for (int i = 0; i < 3; ++i) list.appendEntity(tagged(i));
    // The returned pointer owns the first node and, through it, the rest of the chain, while the
    // list starts over as empty.
    std::unique_ptr<contourNode> chain = list.forgetNodes();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(idOf(chain->next()->next()->entity()), 2);
}

// If each node's destructor freed the next one by recursion, 300000 nodes would need as many
// nested calls and could exhaust the stack. Both ways of freeing are tried: a bare chain and a
// list going out of scope.
TEST(contourList, LongChainsAreFreedWithoutRecursion)
{
    auto chain = contourNode::make(tagged(0));
    {
        contourList list;
        for (int i = 0; i < 300000; ++i) list.appendEntity(tagged(i));
        // The one-node chain made above is freed by this assignment. The long chain outlives the
        // list, which is destroyed empty at the end of the block.
        chain = list.forgetNodes();
    }
    chain.reset(); // a chain freed from its head, node by node
    contourList list;
    for (int i = 0; i < 300000; ++i) list.appendEntity(tagged(i));
    contourList moved = std::move(list);
    EXPECT_EQ(moved.count(), 300000);
}

TEST(contourList, FindsEndsButNeverACircle)
{
    contourList list;
    list.appendCopy(engineTest::circle(0, 0, 1));
    list.appendCopy(engineTest::line(1, 0, 2, 0));
    list.appendCopy(engineTest::arc(0, 0, 2, 0, 90));
    contourNode* node = nullptr;
    // The circle at position 0 also passes through (1, 0), yet the answer is the line at position
    // 1.
    EXPECT_EQ(list.findByStart({1, 0}, node), 1);
    EXPECT_EQ(list.findByEnd({0, 2}, node), 2);
    EXPECT_EQ(node, list.tail());
    EXPECT_EQ(list.findByEnd({1, 0}, node), -1) << "the circle's point at angle 0 is no end";
    profileEntity* e = nullptr;
    // The point is 9e-7 away from the arc's start at (2, 0), inside the 1e-6 tolerance. The line
    // at position 1 only ends there, so it does not match.
    EXPECT_EQ(list.entityByStart({2.0000009, 0}, e), 2);
    EXPECT_EQ(e, list.tail()->entity());
}

TEST(contourPointsEqual, PerAxisInclusive)
{
    struct pointCase {
        Dpoint2 q;
        int equal;
    };
    // Each axis is compared by itself and the limit counts as equal: (1e-6, 1e-6) lies about
    // 1.41e-6 away in a straight line and still matches.
    const pointCase cases[] = {{{1e-6, 0}, 1}, {{1.1e-6, 0}, 0}, {{1e-6, 1e-6}, 1}, {{0, -1e-6}, 1}};
    for (const pointCase& c : cases) EXPECT_EQ(contourPointsEqual({0, 0}, c.q), c.equal) << c.q.x << "," << c.q.y;
    EXPECT_EQ(contourPointsNear({0, 0}, {0.001, -0.001}, 0.001), 1);
    EXPECT_EQ(contourPointsNear({0, 0}, {0.0011, 0}, 0.001), 0);
}

TEST(contourArray, CapacityIsTheLimitAndCopiesAreDeep)
{
    // The third append passes the first argument, 2, and succeeds; the second argument, 3, is the
    // limit.
    contourArray array(2, 3);
    contourList list = contourTest::rectangle(0, 0, 1, 1);
    for (int i = 0; i < 3; ++i) ASSERT_NE(contourArrayAppendCopy(array, list), nullptr);
    // The source loses a side after the copies were stored, and the stored rectangle must keep its
    // four.
    list.removeAt(0);
    EXPECT_EQ(array.at(2)->count(), 4);
    // A full array reports the overflow by throwing. Without the ADD_FAILURE, an append that
    // returned normally would pass unnoticed.
    try {
        contourArrayAppendCopy(array, list);
        ADD_FAILURE() << "index 3 of capacity 3 stored";
    } catch (const nestErrorGen& record) {
        EXPECT_EQ(record.messageNumber, nestMsgArrayLimit);
    }
    // The refused append must leave the count at 3, and reading the position it would have filled
    // gives null.
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(array.at(3), nullptr);

    contourPtrArray pointers(2, 4);
    pointers.append(std::make_unique<contourList>(contourTest::rectangle(0, 0, 2, 2)));
    EXPECT_EQ((*pointers.at(0))->count(), 4);
}

TEST(contourExtents, BoxOfTheEntitiesAndNothingForAnEmptyContour)
{
    contourList list = contourTest::rectangle(1, 2, 3, 5);
    list.appendCopy(engineTest::circle(0, 0, 0.5));
    geomBox box;
    EXPECT_EQ(contourExtents(list, box), 1);
    EXPECT_DOUBLE_EQ(box.xmin, -0.5);
    EXPECT_DOUBLE_EQ(box.ymax, 5.0);
    contourList empty;
    // Arbitrary values set beforehand show that an empty contour leaves both corners untouched, so
    // a caller has to initialise them.
    Dpoint2 lo{7, 7}, hi{8, 8};
    contourExtents(empty, lo, hi);
    EXPECT_EQ(lo.x, 7.0);
    EXPECT_EQ(hi.y, 8.0);
    auto entities = list.toEntityList();
    EXPECT_EQ(entities->count, 5);
    EXPECT_EQ(entities->capacity(), 15000);
}

// Seeded random edits against a std::list of the same records: the same contents after every step.
TEST(contourList, RandomEditsMatchAReferenceList)
{
    // Each seed replays the same edits, so the seed and step in the failure message are enough to
    // reproduce a mismatch.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        contourList list;
        std::list<int> reference;
        int nextId = 0;
        // The plain remainder gives the same sequence with every standard library, which a
        // distribution would not promise. n must be above zero, hence the n > 0 guards below.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        for (int step = 0; step < 300; ++step) {
            int n = list.count();
            switch (pick(12)) {
            case 0:
                list.appendEntity(tagged(nextId));
                reference.push_back(nextId++);
                break;
            case 1: {
                // Ranges from -1 to n + 1, so both sides of the valid range 0 to n are tried: with
                // n = 5, -1 and 6 must be refused.
                int position = pick(n + 3) - 1;
                auto record = tagged(nextId);
                int done = list.insertAt(position, record);
                ASSERT_EQ(done, position >= 0 && position <= n ? 1 : 0);
                if (done) reference.insert(std::next(reference.begin(), position), nextId);
                // The id is used up even when the insert is refused, so no id occurs twice and a
                // swapped pair cannot pass as equal.
                ++nextId;
                break;
            }
            case 2:
                if (n > 0) {
                    int position = pick(n);
                    bool after = pick(2) == 0;
                    if (after) list.insertAfter(nodeAt(list, position), contourNode::make(tagged(nextId)));
                    else list.insertBefore(nodeAt(list, position), contourNode::make(tagged(nextId)));
                    // An insert after position 2 lands at index 3 of the reference, an insert
                    // before it at index 2.
                    reference.insert(std::next(reference.begin(), position + (after ? 1 : 0)), nextId++);
                }
                break;
            case 3: {
                // Ranges from -1 to n; both of these ends must be refused, since the last record
                // sits at n - 1.
                int position = pick(n + 2) - 1;
                int done = list.removeAt(position);
                ASSERT_EQ(done, position >= 0 && position < n ? 1 : 0);
                if (done) reference.erase(std::next(reference.begin(), position));
                break;
            }
            case 4:
                if (n > 0) {
                    int position = pick(n);
                    std::unique_ptr<contourNode> node = list.unlink(nodeAt(list, position));
                    // An unlinked node must not keep pointers to its old neighbours, because it is
                    // appended again below.
                    ASSERT_EQ(node->next(), nullptr);
                    ASSERT_EQ(node->prev(), nullptr);
                    int id = idOf(node->entity());
                    ASSERT_EQ(id, *std::next(reference.begin(), position));
                    reference.erase(std::next(reference.begin(), position));
                    // The unlinked node goes back in at the tail.
                    list.appendNode(std::move(node));
                    reference.push_back(id);
                }
                break;
            case 5: {
                // Mark a random selection with the cursor, then remove the marked nodes.
                list.rewind();
                // Keeps one flag per record in list order, so the reference can repeat the removal
                // without reading the marks.
                std::vector<bool> marked;
                while (list.next()) {
                    bool m = pick(4) == 0;
                    if (m) list.markLast();
                    marked.push_back(m);
                }
                list.rewind();
                list.removeMarked();
                auto it = reference.begin();
                // erase returns the element after the erased one, so the iterator moves one step
                // per flag in both cases.
                for (bool m : marked) it = m ? reference.erase(it) : std::next(it);
                break;
            }
            case 6: {
                contourList copy = list.copy();
                ASSERT_EQ(ids(copy), ids(list));
                // The steps that follow run on the copied nodes, so a fault in copying would also
                // surface in later edits.
                list = std::move(copy);
                break;
            }
            case 7: {
                contourWalker walker(list);
                auto it = reference.begin();
                while (profileEntity* e = walker.next()) ASSERT_EQ(idOf(e), *it++);
                // The walker has to stop exactly where the reference does; stopping early would
                // leave the iterator short of the end.
                ASSERT_EQ(it, reference.end());
                break;
            }
            case 8: {
                auto entities = list.toEntityList();
                ASSERT_EQ(entities->count, n);
                auto it = reference.begin();
                for (int i = 0; i < n; ++i) ASSERT_EQ(idOf(entities->at(i)), *it++);
                break;
            }
            case 9: {
                // Every node handed over to a second list, then the second list moved back.
                contourList other;
                while (list.head()) other.appendNode(list.unlink(list.head()));
                ASSERT_EQ(list.count(), 0);
                list = std::move(other);
                break;
            }
            case 10: {
                // The records handed over, then put back in new nodes.
                std::vector<std::unique_ptr<profileEntity>> records = list.releaseEntities();
                list.clear();
                for (auto& r : records) list.appendEntity(std::move(r));
                break;
            }
            // Reached for the draw 11. Position n is included, and there entityAt must answer
            // null.
            default: {
                int position = pick(n + 1);
                profileEntity* e = list.entityAt(position);
                if (position < n) ASSERT_EQ(idOf(e), *std::next(reference.begin(), position));
                else ASSERT_EQ(e, nullptr);
                break;
            }
            }
            // The assertion ends the test at the first difference, since all later steps would
            // only repeat it.
            ASSERT_EQ(ids(list), std::vector<int>(reference.begin(), reference.end()))
                << "seed " << seed << " step " << step;
            ASSERT_TRUE(linksConsistent(list));
        }
    }
}
