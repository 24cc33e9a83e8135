/*
 * Runs the paged array in its two forms, the typed template and the untyped record made by
 * parray1Create, mostly through the same cases. Both keep elements in pages that are made when an
 * index is first written, so addresses stay valid as the array fills. Errors go to a routine given
 * at creation; here it mostly records codes in a shared list, so a refused call returns and can be
 * inspected. Searching and sorting work on the elements within the count, which storing into a
 * record does not raise.
 */
#include "engine/base/parray1.h"

#include "engine/base/nestError.h"
#include "engine/base/nestMemory.h"
#include "tests/engine/support/engineTestFixture.h"

#include <algorithm>
#include <random>
#include <vector>

using namespace zorafit;

namespace {

// The error routine is a plain function that receives only a code, so the codes are gathered in
// one static list. The fixture empties it before each test.
std::vector<int>& errorCodes()
{
    static std::vector<int> codes;
    return codes;
}

// Returning instead of throwing lets the refused call go on to its own null or 0 result.
int recordCode(int code)
{
    errorCodes().push_back(code);
    return 1;
}

void* failingAllocate(std::size_t) { return nullptr; }

// Comparing instead of subtracting avoids overflow for values far apart.
int compareInts(const void* a, const void* b)
{
    int x = *static_cast<const int*>(a);
    int y = *static_cast<const int*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The untyped sorts know only the element size, so they are given the exchange as a routine.
void swapInts(void* a, void* b) { std::swap(*static_cast<int*>(a), *static_cast<int*>(b)); }

} // namespace

class parray1Test : public engineTest::fixture {
protected:
    parray1Test() { errorCodes().clear(); }
};

TEST_F(parray1Test, BoundsAreCheckedAtBothEnds)
{
    struct boundCase {
        int pageSize;
        int capacity;
        int index;
        bool stored;
    };
    // With pages of 10 and a capacity of 15, indexes 15 to 19 would fit in the second page but are
    // still refused: the capacity is the limit, not the page space.
    const boundCase cases[] = {
        {100, 15000, 0, true},     {100, 15000, 14999, true}, {100, 15000, 15000, false}, {100, 15000, -1, false},
        {100, 15000, -100, false}, {10, 15, 14, true},        {10, 15, 15, false},        {10, 15, 16, false},
        {10, 15, 19, false},       {10, 0, 0, false},
    };
    for (const boundCase& c : cases) {
        errorCodes().clear();
        parray1<int> array(c.pageSize, c.capacity, recordCode);
        EXPECT_EQ(array.setAt(c.index, 5) != nullptr, c.stored) << c.capacity << " at " << c.index;
        // Checked before the untyped record is used, because that record reports its own refusal
        // into the same list.
        EXPECT_EQ(errorCodes(), c.stored ? std::vector<int>{} : std::vector<int>{parray1IndexRefused});
        EXPECT_EQ(array.at(c.index) != nullptr, c.stored);

        parray1RecPtr record = parray1Create(sizeof(int), c.pageSize, c.capacity, nestMalloc, nestFree, recordCode, 0);
        int value = 5;
        EXPECT_EQ(parray1Store(record.get(), c.index, &value), c.stored ? 1 : 0);
        EXPECT_EQ(parray1ItemAddress(record.get(), c.index) != nullptr, c.stored);
    }
}

TEST_F(parray1Test, PagesAreMadeLazilyAndInOrder)
{
    parray1<int> array(100, 15000, recordCode);
    EXPECT_EQ(array.pageSlots(), 150);
    EXPECT_EQ(array.pagesMade(), 0);
    // Reading does not make a page, so even a valid index gives null until something has been
    // written.
    EXPECT_EQ(array.at(0), nullptr);
    array.setAt(250, 1);
    // Index 250 lies in the third page, and the pages before it are made as well. That is why
    // index 0 has an address in the next step.
    EXPECT_EQ(array.pagesMade(), 3);
    int* early = array.at(0);
    ASSERT_NE(early, nullptr);
    array.setAt(14999, 2);
    EXPECT_EQ(array.pagesMade(), 150);
    EXPECT_EQ(array.at(0), early) << "elements never move";

    parray1RecPtr record = parray1Create(sizeof(double), 100, 15000, nestMalloc, nestFree, recordCode, 0);
    EXPECT_EQ(record->pageSlots, 150);
    // ItemAt makes missing pages up to the index, while ItemAddress only looks: 300 would be in
    // the fourth page, which does not exist yet.
    ASSERT_NE(parray1ItemAt(record.get(), 250), nullptr);
    EXPECT_EQ(record->pagesMade, 3);
    EXPECT_EQ(parray1ItemAddress(record.get(), 300), nullptr);
    EXPECT_EQ(record->count, 0) << "writing does not change the count";
}

TEST_F(parray1Test, BufferArraysGrowInsteadOfRefusing)
{
    parray1<int> array(4, 8, recordCode, parray1Growth::buffer);
    int* first = array.setAt(3, 30);
    // Index 100 is far beyond the capacity of 8, so the array grows to hold it, and the element
    // stored earlier keeps its address.
    ASSERT_NE(array.setAt(100, 1000), nullptr);
    EXPECT_GE(array.capacity(), 101);
    EXPECT_EQ(array.at(3), first);
    EXPECT_EQ(*array.at(100), 1000);
    EXPECT_EQ(array.setAt(-1, 0), nullptr) << "a negative index is refused even so";

    parray1RecPtr record = parray1Create(sizeof(int), 4, 8, nestMalloc, nestFree, recordCode, 0, parray1Growth::buffer);
    int value = 42;
    EXPECT_EQ(parray1Store(record.get(), 9000, &value), 1);
    EXPECT_EQ(*static_cast<int*>(parray1ItemAddress(record.get(), 9000)), 42);
    // The only code comes from the negative index above; growing is not reported as an error.
    EXPECT_EQ(errorCodes(), std::vector<int>{parray1IndexRefused});
}

TEST_F(parray1Test, DefaultErrorRoutineRaisesTheFatalMessages)
{
    // No routine is given, so the default one applies and turns the refused index into a thrown
    // record.
    parray1<int> array(10, 10);
    try {
        array.setAt(10, 1);
        ADD_FAILURE() << "the refused index must unwind";
    } catch (const nestErrorGen& record) {
        EXPECT_EQ(record.messageNumber, 2);
        EXPECT_STREQ(record.text(), "Array limit has been exceeded. Please check the current data.");
    }
    EXPECT_EQ(parray1DefaultError(5), 1) << "other codes do nothing";
}

TEST_F(parray1Test, CreationIsTrackedAndFreeingUntracksIt)
{
    {
        parray1RecPtr record =
            parray1Create(sizeof(int), 10, 100, nestMalloc, nestFree, parray1DefaultError, nestTagPagedArray);
        EXPECT_EQ(engine.tracker.recordedCount(), 1);
        // Index 55 brings in six pages. The open count of 0 after the block shows that they are
        // released along with the record.
        parray1ItemAt(record.get(), 55);
    }
    EXPECT_EQ(engine.tracker.recordedCount(), 0);
    EXPECT_EQ(engine.tracker.openCount(), 0);

    parray1RecPtr failed =
        parray1Create(sizeof(int), 10, 100, failingAllocate, nestFree, recordCode, nestTagPagedArray);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(errorCodes(), std::vector<int>{parray1NoMemory});
    // A creation that fails leaves nothing open in the tracker.
    EXPECT_EQ(engine.tracker.openCount(), 0);
}

TEST_F(parray1Test, BinarySearchFindsOrReportsNotFound)
{
    // Pages of three spread the 20 elements over seven pages, so the search has to cross page
    // borders.
    parray1<int> array(3, 50, recordCode);
    int index = -1;
    int found = -1;
    // The comparison receives the element first and the key second; the sign of its result steers
    // the search.
    auto compare = [](int element, int key) { return element - key; };
    EXPECT_EQ(parray1BinarySearch(array, 5, &index, &found, compare), 0);
    EXPECT_EQ(found, 0);
    for (int i = 0; i < 20; ++i) array.append(i * 2);
    EXPECT_EQ(parray1BinarySearch(array, 14, &index, &found, compare), 1);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(found, 1);
    index = -1;
    EXPECT_EQ(parray1BinarySearch(array, 15, &index, &found, compare), 0);
    EXPECT_EQ(index, -1) << "the index is not written when nothing matches";

    parray1RecPtr record = parray1Create(sizeof(int), 4, 64, nestMalloc, nestFree, recordCode, 0);
    for (int i = 0; i < 10; ++i) {
        int value = i * 3;
        parray1Store(record.get(), i, &value);
    }
    // Storing left the count at 0, so it is set by hand before the search.
    record->count = 10;
    int key = 27;
    EXPECT_EQ(parray1BinarySearch(record.get(), &key, &index, &found, compareInts), 1);
    EXPECT_EQ(index, 9);
}

TEST_F(parray1Test, SortsOrderTheGivenRangeAscending)
{
    // The fixed seed gives the same values on every run.
    std::mt19937 random(17);
    // The sizes include an empty range, a single element and 7, which fills exactly one page. Only
    // 50 different values are drawn, so the larger sizes contain many equal elements.
    for (int n : {0, 1, 2, 7, 100, 1000}) {
        std::vector<int> values(static_cast<std::size_t>(n));
        for (int& v : values) v = static_cast<int>(random() % 50);
        for (bool quick : {false, true}) {
            parray1<int> typed(7, 2000, recordCode);
            parray1RecPtr record = parray1Create(sizeof(int), 7, 2000, nestMalloc, nestFree, recordCode, 0);
            for (int v : values) {
                typed.append(v);
                // The old count is the index to write, and raising it here is the caller's job.
                parray1Store(record.get(), record->count++, &v);
            }
            auto compare = [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); };
            if (quick) {
                parray1QuickSort(typed, 0, n, compare);
                parray1QuickSort(record.get(), 0, n, compareInts, swapInts);
            } else {
                parray1SelectionSort(typed, 0, n, compare);
                parray1SelectionSort(record.get(), 0, n, compareInts, swapInts);
            }
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(*typed.at(i), expected[static_cast<std::size_t>(i)])
                    << n << (quick ? " quick" : " selection");
                EXPECT_EQ(*static_cast<int*>(parray1ItemAddress(record.get(), i)),
                          expected[static_cast<std::size_t>(i)]);
            }
        }
    }
}

TEST_F(parray1Test, SortsTouchOnlyTheirRangeAndRefuseRangesOutsideTheCount)
{
    parray1<int> array(4, 20, recordCode);
    for (int v : {9, 8, 7, 6, 5, 4}) array.append(v);
    auto compare = [](int a, int b) { return a - b; };
    // The arguments are a start and a length: positions 1 to 3 hold 8, 7, 6 and become 6, 7, 8.
    parray1QuickSort(array, 1, 3, compare);
    std::vector<int> got;
    for (int i = 0; i < array.count; ++i) got.push_back(*array.at(i));
    EXPECT_EQ(got, (std::vector<int>{9, 6, 7, 8, 5, 4}));
    // Start 6 is just past the last element, and a length of 0 makes it an empty range.
    parray1QuickSort(array, 6, 0, compare);
    parray1SelectionSort(array, 4, 5, compare); // past the count: nothing happens
    parray1QuickSort(array, -1, 2, compare);
    got.clear();
    for (int i = 0; i < array.count; ++i) got.push_back(*array.at(i));
    EXPECT_EQ(got, (std::vector<int>{9, 6, 7, 8, 5, 4}));
    // A refused range is ignored silently and does not go through the error routine.
    EXPECT_TRUE(errorCodes().empty());
}

TEST_F(parray1Test, SelectionSortMovesTheEarliestOfEqualGreatestToTheEnd)
{
    struct keyed {
        int key;
        char tag;
    };
    parray1<keyed> array(4, 8, recordCode);
    array.append({1, 'a'});
    array.append({1, 'b'});
    // Both keys are equal, so the first element counts as the greatest and is exchanged with the
    // last, giving b, a. The sort therefore does not keep the order of equal elements, and picking
    // the later one instead would change the result.
    parray1SelectionSort(array, 0, 2, [](const keyed& x, const keyed& y) { return x.key - y.key; });
    EXPECT_EQ(array.at(0)->tag, 'b');
    EXPECT_EQ(array.at(1)->tag, 'a');
}
