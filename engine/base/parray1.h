#pragma once

// The engine's paged arrays: storage as a table of equal pages, each made on the first write into
// it and never moved, so that element addresses stay valid while the array fills. Every index is
// checked, negative ones included. A fixed array refuses an index at or past its capacity through
// its error callback (code 2); an array whose capacity is only a buffer size grows instead.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zorafit {

using parray1AllocFn = void* (*)(std::size_t size);
using parray1ReleaseFn = void (*)(void* block);
using parray1ErrorFn = int (*)(int code);
using parray1CompareFn = int (*)(const void* a, const void* b);
using parray1SwapFn = void (*)(void* a, void* b);

inline constexpr int parray1IndexRefused = 2;
inline constexpr int parray1NoMemory = 3;

enum class parray1Growth {
    fixed,  // the capacity is a limit: an index at or past it is refused
    buffer, // the capacity is only a first size: the array grows to take the index
};

// The index rule that both forms share.
struct parray1Layout {
    int pageSize = 1;
    int capacity = 0;
    int pageSlots = 0;
    parray1Growth growth = parray1Growth::fixed;

    static int slotsFor(int capacity, int pageSize)
    {
        return static_cast<int>(std::ceil(static_cast<double>(capacity) / static_cast<double>(pageSize)));
    }
    bool inside(long long index) const { return index >= 0 && index < capacity; }
    // For a buffer array, raises the capacity so that it takes the index; false when it cannot.
    bool growFor(long long index);
};

// Index-based sorts and search shared by both forms. less(i, j) compares elements i and j,
// swap(i, j) exchanges them, compareKey(i) compares element i with the key.
namespace parray1Detail {

template <class Less, class Swap> void selectionSort(int first, int n, Less compare, Swap swap)
{
    for (int i = 0; i + 1 < n; ++i) {
        int last = first + n - i - 1;
        int best = first;
        for (int k = first + 1; k <= last; ++k)
            if (compare(best, k) < 0) best = k;
        if (best != last) swap(best, last);
    }
}

template <class Less, class Swap> void quickSort(int first, int n, Less compare, Swap swap)
{
    // The smaller side recurses and the larger one loops, so that the depth stays logarithmic;
    // the two sides are disjoint, so the order in which they are sorted does not change the result.
    while (n > 1) {
        int last = first + n - 1;
        unsigned middle = (static_cast<unsigned>(first) + static_cast<unsigned>(last)) / 2;
        swap(static_cast<int>(middle), first);
        int m = first;
        for (int i = first + 1; i <= last; ++i) {
            if (compare(i, first) < 0) {
                ++m;
                if (m != i) swap(m, i);
            }
        }
        if (m != first) swap(first, m);
        int leftN = m - first;
        int rightN = last - m;
        if (leftN < rightN) {
            quickSort(first, leftN, compare, swap);
            first = m + 1;
            n = rightN;
        } else {
            quickSort(m + 1, rightN, compare, swap);
            n = leftN;
        }
    }
}

template <class CompareKey> int binarySearch(int count, CompareKey compareKey, int* index, int* found)
{
    unsigned low = 0;
    unsigned high = count > 0 ? static_cast<unsigned>(count) : 0;
    while (low < high) {
        unsigned middle = (low + high) / 2;
        int c = compareKey(static_cast<int>(middle));
        if (c > 0) {
            high = middle;
        } else if (c < 0) {
            low = middle + 1;
        } else {
            if (index) *index = static_cast<int>(middle);
            if (found) *found = 1;
            return 1;
        }
    }
    if (found) *found = 0;
    return 0;
}

// A sort range lies inside the elements in use.
inline bool rangeInside(int first, int n, int count, int capacity)
{
    return count > 0 && first >= 0 && n >= 0 && first <= count - n && count <= capacity;
}

} // namespace parray1Detail

// ---- The untyped record, for element sizes given at run time and caller-supplied memory.

struct parray1Rec {
    int elementSize = 0;
    int pageSize = 0;
    int capacity = 0;
    int count = 0; // kept by the users: writing an element does not change it
    void** pageTable = nullptr;
    parray1AllocFn allocate = nullptr;
    parray1ReleaseFn release = nullptr;
    parray1ErrorFn error = nullptr;
    int pagesMade = 0;
    int pageSlots = 0;
    parray1Growth growth = parray1Growth::fixed;
    int tag = 0;
};

struct parray1RecDeleter {
    void operator()(parray1Rec* record) const noexcept;
};
// The owner of a record: releasing it frees the pages, the table and the record.
using parray1RecPtr = std::unique_ptr<parray1Rec, parray1RecDeleter>;

// A new empty record (count 0, no pages); with a tag whose low 16 bits are not 0 it is recorded in
// the allocation tracker. When the record or its table cannot be had the error callback gets 3
// and null is returned; sizes below 1 (or a negative capacity) give null without a call.
parray1RecPtr parray1Create(int elementSize, int pageSize, int capacity, parray1AllocFn allocate,
                            parray1ReleaseFn release, parray1ErrorFn error, int tag,
                            parray1Growth growth = parray1Growth::fixed);

// The address of element index, making the pages up to its page; null when the index is refused
// (the error callback got 2) or a page could not be made.
void* parray1ItemAt(parray1Rec* record, int index);
// The address of element index when its page exists, else null; never makes a page.
void* parray1ItemAddress(const parray1Rec* record, int index);
// Makes n more pages unless the slot pages made + n - 1 already holds one; 1 when they exist.
int parray1AddPages(parray1Rec* record, int n);
// Copies the element's bytes to the index; 1 stored, 0 refused.
int parray1Store(parray1Rec* record, int index, const void* element);

int parray1Untrack(parray1Rec* record);
// Frees the pages made, the table and the record through the record's release callback.
void parray1FreePages(parray1Rec* record);
// parray1Untrack and parray1FreePages; answers 1.
int parray1Free(parray1Rec* record);

// The engine's error callback: 2 reports the fatal message 2, 3 the fatal message 3.
int parray1DefaultError(int code);

int parray1BinarySearch(parray1Rec* record, const void* key, int* index, int* found, parray1CompareFn compare);
void parray1SelectionSort(parray1Rec* record, int first, int n, parray1CompareFn compare, parray1SwapFn swap);
void parray1QuickSort(parray1Rec* record, int first, int n, parray1CompareFn compare, parray1SwapFn swap);

// ---- The typed array, whose pages hold constructed elements.

template <class T> class parray1 {
public:
    parray1(int pageSize, int capacity, parray1ErrorFn error = parray1DefaultError,
            parray1Growth growth = parray1Growth::fixed)
        : error_(error)
    {
        layout_.pageSize = pageSize > 0 ? pageSize : 1;
        layout_.capacity = capacity > 0 ? capacity : 0;
        layout_.pageSlots = parray1Layout::slotsFor(layout_.capacity, layout_.pageSize);
        layout_.growth = growth;
    }

    int count = 0; // kept by the users, as with the record

    int pageSize() const { return layout_.pageSize; }
    int capacity() const { return layout_.capacity; }
    int pageSlots() const { return layout_.pageSlots; }
    int pagesMade() const { return pagesMade_; }

    // Stores the element at the index, making the missing pages first; null when refused.
    T* setAt(int index, T element)
    {
        T* slot = itemAt(index);
        if (slot) *slot = std::move(element);
        return slot;
    }

    // The element at the index, making the pages up to it; null when refused.
    T* itemAt(int index)
    {
        if (!admit(index)) return nullptr;
        int page = index / layout_.pageSize;
        // The table's first slots at once: grown from one slot it took a heap block for each of
        // its first doublings, more than most arrays take for their pages.
        if (pages_.empty() && pagesMade_ <= page)
            pages_.reserve(static_cast<std::size_t>(std::max(page + 1, std::min(layout_.pageSlots, firstSlots))));
        while (pagesMade_ <= page) {
            pages_.push_back(std::make_unique<T[]>(static_cast<std::size_t>(layout_.pageSize)));
            ++pagesMade_;
        }
        return &pages_[static_cast<std::size_t>(page)][static_cast<std::size_t>(index % layout_.pageSize)];
    }

    // The element at the index when its page exists; null otherwise, without a report.
    T* at(int index) { return const_cast<T*>(std::as_const(*this).at(index)); }
    const T* at(int index) const
    {
        if (!layout_.inside(index) || index / layout_.pageSize >= pagesMade_) return nullptr;
        return &pages_[static_cast<std::size_t>(index / layout_.pageSize)]
                      [static_cast<std::size_t>(index % layout_.pageSize)];
    }

    // Appends at count and raises it; null when refused.
    T* append(T element)
    {
        T* slot = setAt(count, std::move(element));
        if (slot) ++count;
        return slot;
    }

private:
    bool admit(int index)
    {
        if (!layout_.inside(index)) {
            if (index < 0 || layout_.growth != parray1Growth::buffer || !layout_.growFor(index)) {
                if (error_) error_(parray1IndexRefused);
                return false;
            }
        }
        return true;
    }

    static constexpr int firstSlots = 8;
    parray1Layout layout_;
    parray1ErrorFn error_;
    int pagesMade_ = 0;
    // The pages made, in order: the table grows with them, since most arrays fill a few pages of
    // a capacity of thousands and a table of every slot cost more to make and free than they.
    std::vector<std::unique_ptr<T[]>> pages_;
};

template <class T, class Compare> void parray1SelectionSort(parray1<T>& array, int first, int n, Compare compare)
{
    if (!parray1Detail::rangeInside(first, n, array.count, array.capacity())) return;
    parray1Detail::selectionSort(
        first, n, [&](int a, int b) { return compare(*array.itemAt(a), *array.itemAt(b)); },
        [&](int a, int b) { std::swap(*array.itemAt(a), *array.itemAt(b)); });
}

template <class T, class Compare> void parray1QuickSort(parray1<T>& array, int first, int n, Compare compare)
{
    if (!parray1Detail::rangeInside(first, n, array.count, array.capacity())) return;
    parray1Detail::quickSort(
        first, n, [&](int a, int b) { return compare(*array.itemAt(a), *array.itemAt(b)); },
        [&](int a, int b) { std::swap(*array.itemAt(a), *array.itemAt(b)); });
}

// compare(element, key): negative, zero or positive; 1 with the index of a match, else 0.
template <class T, class Key, class Compare>
int parray1BinarySearch(const parray1<T>& array, const Key& key, int* index, int* found, Compare compare)
{
    // An element whose page was never made counts as greater than every key.
    auto compareKey = [&](int i) {
        const T* element = array.at(i);
        return element ? compare(*element, key) : 1;
    };
    return parray1Detail::binarySearch(array.count, compareKey, index, found);
}

} // namespace zorafit
