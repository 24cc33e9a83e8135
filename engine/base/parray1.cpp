/*
 * Implements the untyped paged record, a table of page pointers in which dividing an index by the
 * page size gives the page and the remainder the place in it. parray1ItemAt has admit check the
 * index, and perhaps put in a larger table, before parray1AddPages makes the missing pages. Pages
 * are made in order without gaps, so pagesMade alone tells whether a page exists. The record comes
 * from the engine allocator, its table and pages from the callbacks given to parray1Create, and
 * each goes back the way it came. Sorts and search run on templates shared with the typed array.
 */
#include "engine/base/parray1.h"

#include "engine/base/nestError.h"
#include "engine/base/nestMemory.h"

#include <cstring>
#include <new>

namespace zorafit {

bool parray1Layout::growFor(long long index)
{
    if (growth != parray1Growth::buffer || index < 0 || index >= INT_MAX) return false;
    // Doubling keeps regrowth rare as an array fills: a capacity of 100 goes to 200 for index 150,
    // but straight to 501 for index 500. An empty layout starts with one page.
    long long wanted = capacity > 0 ? static_cast<long long>(capacity) * 2 : pageSize;
    if (wanted <= index) wanted = index + 1;
    if (wanted > INT_MAX) wanted = INT_MAX;
    capacity = static_cast<int>(wanted);
    // Only the layout changes here; an owner with a full-size table, such as the record, must
    // enlarge it to match.
    pageSlots = slotsFor(capacity, pageSize);
    return true;
}

void parray1RecDeleter::operator()(parray1Rec* record) const noexcept { parray1Free(record); }

parray1RecPtr parray1Create(int elementSize, int pageSize, int capacity, parray1AllocFn allocate,
                            parray1ReleaseFn release, parray1ErrorFn error, int tag, parray1Growth growth)
{
    // Unusable arguments give null without calling the error callback.
    if (elementSize < 1 || pageSize < 1 || capacity < 0 || !allocate || !release) return {};
    void* block = nestMalloc(sizeof(parray1Rec));
    if (!block) {
        if (error) error(parray1NoMemory);
        return {};
    }
    // Owned from here on, so that a failure below cannot leak the record.
    parray1RecPtr owner(new (block) parray1Rec);
    parray1Rec* record = owner.get();
    record->elementSize = elementSize;
    record->pageSize = pageSize;
    record->capacity = capacity;
    record->allocate = allocate;
    record->release = release;
    record->error = error;
    record->pageSlots = parray1Layout::slotsFor(capacity, pageSize);
    record->growth = growth;
    // At least one slot is requested, so that a capacity of 0 does not ask the callback for zero
    // bytes.
    std::size_t tableBytes = sizeof(void*) * static_cast<std::size_t>(record->pageSlots > 0 ? record->pageSlots : 1);
    record->pageTable = static_cast<void**>(allocate(tableBytes));
    if (!record->pageTable) {
        // The record is freed before the error is reported. Its table is still null and its tag
        // still 0, so the deleter neither calls release nor touches the tracker.
        owner.reset();
        if (error) error(parray1NoMemory);
        return {};
    }
    std::memset(record->pageTable, 0, tableBytes);
    // Only the low 16 bits count: 65537 is tracked as 1, and 65536 becomes 0 and is not tracked.
    record->tag = tag & 0xffff;
    if (record->tag != 0) nestTrackAlloc(record, record->tag);
    return owner;
}

namespace {

parray1Layout layoutOf(const parray1Rec* record)
{
    return parray1Layout{record->pageSize, record->capacity, record->pageSlots, record->growth};
}

// Takes the index, growing a buffer record's table when needed; false after a refusal.
bool admit(parray1Rec* record, int index)
{
    // Growth is worked out on a copy, so a failed table allocation leaves the record as it was.
    parray1Layout layout = layoutOf(record);
    if (layout.inside(index)) return true;
    if (index >= 0 && layout.growFor(index)) {
        std::size_t bytes = sizeof(void*) * static_cast<std::size_t>(layout.pageSlots);
        auto** table = static_cast<void**>(record->allocate(bytes));
        if (table) {
            std::memset(table, 0, bytes);
            // Only the page pointers are copied. The pages stay where they are, which keeps
            // element addresses handed out earlier valid.
            std::memcpy(table, record->pageTable, sizeof(void*) * static_cast<std::size_t>(record->pageSlots));
            record->release(record->pageTable);
            record->pageTable = table;
            record->capacity = layout.capacity;
            record->pageSlots = layout.pageSlots;
            return true;
        }
        if (record->error) record->error(parray1NoMemory);
        return false;
    }
    if (record->error) record->error(parray1IndexRefused);
    return false;
}

} // namespace

int parray1AddPages(parray1Rec* record, int n)
{
    if (!record || n < 1) return 0;
    // With 2 pages made and n = 3 the new pages take slots 2 to 4, so slot 4 must be inside the
    // table.
    int lastSlot = record->pagesMade + n - 1;
    if (lastSlot >= record->pageSlots) return 0;
    if (record->pageTable[lastSlot]) return 1;
    std::size_t pageBytes = static_cast<std::size_t>(record->elementSize) * static_cast<std::size_t>(record->pageSize);
    for (int i = 0; i < n; ++i) {
        void* page = record->allocate(pageBytes);
        if (!page) return 0; // the slot stays empty; the next access tries again
        // Elements not yet written therefore read as zero bytes.
        std::memset(page, 0, pageBytes);
        // Counted page by page, so that pages made before a failure stay usable and are freed with
        // the record.
        record->pageTable[record->pagesMade++] = page;
    }
    return 1;
}

void* parray1ItemAt(parray1Rec* record, int index)
{
    if (!record || !admit(record, index)) return nullptr;
    int page = index / record->pageSize;
    // With pages of 100 and one page made, index 250 lies in page 2 at place 50, so two pages are
    // added.
    if (page >= record->pagesMade && !parray1AddPages(record, page - record->pagesMade + 1)) return nullptr;
    return static_cast<char*>(record->pageTable[page]) +
           static_cast<std::size_t>(index % record->pageSize) * static_cast<std::size_t>(record->elementSize);
}

void* parray1ItemAddress(const parray1Rec* record, int index)
{
    if (!record || index < 0 || index >= record->capacity) return nullptr;
    int page = index / record->pageSize;
    // Unlike parray1ItemAt, this neither reports nor allocates, so it can probe a const record.
    if (page >= record->pagesMade) return nullptr;
    return static_cast<char*>(record->pageTable[page]) +
           static_cast<std::size_t>(index % record->pageSize) * static_cast<std::size_t>(record->elementSize);
}

int parray1Store(parray1Rec* record, int index, const void* element)
{
    void* slot = parray1ItemAt(record, index);
    if (!slot) return 0;
    std::memcpy(slot, element, static_cast<std::size_t>(record->elementSize));
    return 1;
}

int parray1Untrack(parray1Rec* record)
{
    // This has to happen while the record is alive, since its tag is read and its address
    // identifies it to the tracker.
    if (record && record->tag != 0) nestUntrackAlloc(record);
    return 1;
}

void parray1FreePages(parray1Rec* record)
{
    if (!record) return;
    if (record->pageTable) {
        // The pages go first, because the table holds the only pointers to them.
        for (int i = 0; i < record->pagesMade; ++i) record->release(record->pageTable[i]);
        record->release(record->pageTable);
    }
    // The record itself came from the engine allocator; only its table and pages use the callbacks.
    record->~parray1Rec();
    nestFree(record);
}

int parray1Free(parray1Rec* record)
{
    // A null record passes through both calls. A record still held by a parray1RecPtr must be
    // released from it before being freed here, or it would be freed twice.
    parray1Untrack(record);
    parray1FreePages(record);
    return 1;
}

int parray1DefaultError(int code)
{
    // Other codes report nothing.
    if (code == parray1IndexRefused) nestReportMessage(nestMsgArrayLimit, nestSeverity::fatal, nestOutput::shown);
    if (code == parray1NoMemory) nestReportMessage(nestMsgNoMemory, nestSeverity::fatal, nestOutput::shown);
    return 1;
}

int parray1BinarySearch(parray1Rec* record, const void* key, int* index, int* found, parray1CompareFn compare)
{
    if (!record) return 0;
    auto compareKey = [&](int i) {
        const void* element = parray1ItemAddress(record, i);
        // An element whose page was never made counts as greater than the key, which sends the
        // search to lower indices. The elements must be in ascending order under compare; on a
        // miss index is left untouched.
        return element ? compare(element, key) : 1;
    };
    return parray1Detail::binarySearch(record->count, compareKey, index, found);
}

namespace {

template <class Sort>
void sortRecord(parray1Rec* record, int first, int n, parray1CompareFn compare, parray1SwapFn swap, Sort sort)
{
    // A range that reaches outside the elements in use leaves the array unsorted, without a call
    // to the error callback.
    if (!record || !parray1Detail::rangeInside(first, n, record->count, record->capacity)) return;
    auto item = [&](int i) { return parray1ItemAt(record, i); };
    sort(
        first, n, [&](int a, int b) { return compare(item(a), item(b)); },
        [&](int a, int b) { swap(item(a), item(b)); });
}

} // namespace

void parray1SelectionSort(parray1Rec* record, int first, int n, parray1CompareFn compare, parray1SwapFn swap)
{
    // The lambda lets the compiler deduce the template arguments, which the bare name of a
    // function template would not allow.
    sortRecord(record, first, n, compare, swap,
               [](int f, int k, auto c, auto s) { parray1Detail::selectionSort(f, k, c, s); });
}

void parray1QuickSort(parray1Rec* record, int first, int n, parray1CompareFn compare, parray1SwapFn swap)
{
    // The swap callback must accept the same address twice: for two elements the middle is the
    // first one, and quickSort swaps it with itself.
    sortRecord(record, first, n, compare, swap,
               [](int f, int k, auto c, auto s) { parray1Detail::quickSort(f, k, c, s); });
}

} // namespace zorafit
