/*
 * Keeps a doubly linked list of untyped data pointers; it frees its nodes but leaves the data to
 * callbacks supplied by the caller. Single insertions, removals and moves go through LinkBefore
 * and Unlink, which hold first, last and count in step, while clearing, splicing, reversing and
 * rotating rewrite the links themselves. Sorting and nearest-neighbour ordering exchange data
 * between nodes that stay put, so a node pointer held across them may end up with other data;
 * merging and moving relink the nodes with their data.
 */
#include "common/curves/PtrList.h"

#include "common/curves/RecordPool.h"

#include <new>
#include <utility>

namespace tarnex::curves {

namespace {

// Shared by all lists. The node counter changes only in NodeNew and NodeFree, so relinking nodes
// into another list leaves it as it was.
int liveLists = 0;
int liveNodes = 0;

// Leaves the links to LinkBefore. On a failed allocation it gives null, and the insert functions
// then return null with the list unchanged.
PtrListNode* NodeNew(void* data)
{
    auto* node = new (std::nothrow) PtrListNode;
    if (!node)
        return nullptr;
    node->data = data;
    ++liveNodes;
    return node;
}

void NodeFree(PtrListNode* node)
{
    delete node;
    --liveNodes;
}

// The node must belong to this list, whose ends and count are adjusted. Its own links are cleared,
// so a caller walking the list has to save next beforehand.
void Unlink(PtrList* list, PtrListNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        list->first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->last = node->prev;
    node->prev = node->next = nullptr;
    --list->count;
}

// Links a free node in before `at` (null: at the end).
void LinkBefore(PtrList* list, PtrListNode* at, PtrListNode* node)
{
    node->next = at;
    // The predecessor is taken before at->prev is overwritten below. In an empty list both
    // neighbours are null, and the node becomes first and last.
    node->prev = at ? at->prev : list->last;
    if (node->prev)
        node->prev->next = node;
    else
        list->first = node;
    if (at)
        at->prev = node;
    else
        list->last = node;
    ++list->count;
}

} // namespace

PtrList::PtrList() { ++liveLists; }

PtrList::~PtrList()
{
    PtrListClear(this);
    --liveLists;
}

int PtrListLiveLists() { return liveLists; }
int PtrListLiveNodes() { return liveNodes; }

PtrListPtr PtrListNew() { return NewOwned<PtrList>(); }

// Leaves an empty list that can be filled again; the data is not touched.
void PtrListClear(PtrList* list)
{
    PtrListNode* node = list->first;
    while (node) {
        PtrListNode* next = node->next;
        NodeFree(node);
        node = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
}

void PtrListDestroy(PtrListPtr list) { list.reset(); }

// The callback sees each data pointer while the list is still whole, so it may free the data; the
// nodes go afterwards.
void PtrListDestroyWith(PtrListPtr list, PtrListFn fn)
{
    PtrListForEach(list.get(), fn);
    list.reset();
}

PtrListNode* PtrListFirst(const PtrList* list) { return list ? list->first : nullptr; }
PtrListNode* PtrListLast(const PtrList* list) { return list ? list->last : nullptr; }
PtrListNode* PtrListNext(const PtrListNode* node) { return node ? node->next : nullptr; }
PtrListNode* PtrListPrev(const PtrListNode* node) { return node ? node->prev : nullptr; }

// Unlike PtrListNext, this needs a node and a list that are not null. A single node is its own
// neighbour.
PtrListNode* PtrListNextCyclic(const PtrListNode* node, const PtrList* list)
{
    return node->next ? node->next : list->first;
}

PtrListNode* PtrListPrevCyclic(const PtrListNode* node, const PtrList* list)
{
    return node->prev ? node->prev : list->last;
}

PtrListNode* PtrListSecond(const PtrList* list) { return PtrListNext(PtrListFirst(list)); }
void* PtrListFirstData(const PtrList* list) { return list && list->first ? list->first->data : nullptr; }
void* PtrListLastData(const PtrList* list) { return list && list->last ? list->last->data : nullptr; }
int PtrListCount(const PtrList* list) { return list ? list->count : 0; }

PtrListNode* PtrListAppend(PtrList* list, void* data) { return PtrListInsertBefore(list, nullptr, data); }

// A null node means the front here, but the end in PtrListInsertBefore; PtrListPush and
// PtrListAppend rely on this.
PtrListNode* PtrListInsertAfter(PtrList* list, PtrListNode* node, void* data)
{
    PtrListNode* n = NodeNew(data);
    if (n)
        LinkBefore(list, node ? node->next : list->first, n);
    return n;
}

PtrListNode* PtrListInsertBefore(PtrList* list, PtrListNode* node, void* data)
{
    PtrListNode* n = NodeNew(data);
    if (n)
        LinkBefore(list, node, n);
    return n;
}

PtrListNode* PtrListPush(PtrList* list, void* data, int front)
{
    return front ? PtrListInsertAfter(list, nullptr, data) : PtrListAppend(list, data);
}

// The node is freed, so pointers to it are dead afterwards. The null test also makes popping from
// an empty list do nothing.
void PtrListRemoveNode(PtrList* list, PtrListNode* node)
{
    if (!list || !node)
        return;
    Unlink(list, node);
    NodeFree(node);
}

void PtrListPopFront(PtrList* list) { PtrListRemoveNode(list, PtrListFirst(list)); }
void PtrListPopBack(PtrList* list) { PtrListRemoveNode(list, PtrListLast(list)); }

PtrListNode* PtrListFind(const PtrList* list, const void* data)
{
    for (PtrListNode* n = PtrListFirst(list); n; n = n->next)
        if (n->data == data)
            return n;
    return nullptr;
}

// Removes the first match only; further nodes with the same data stay.
int PtrListRemove(PtrList* list, const void* data)
{
    PtrListNode* n = PtrListFind(list, data);
    if (!n)
        return 0;
    PtrListRemoveNode(list, n);
    return 1;
}

// The callback runs first, and runs even when the data is not in the list. The search that follows
// compares pointer values without reading through them.
int PtrListRemoveWith(PtrList* list, void* data, PtrListFn fn)
{
    fn(data);
    return PtrListRemove(list, data);
}

// The next link is read after the callback returns, so the callback may free the data but must not
// remove the current node.
void PtrListForEach(const PtrList* list, PtrListFn fn)
{
    for (PtrListNode* n = PtrListFirst(list); n; n = n->next)
        fn(n->data);
}

void PtrListForEachWith(const PtrList* list, PtrListFnWith fn, void* user)
{
    for (PtrListNode* n = PtrListFirst(list); n; n = n->next)
        fn(n->data, user);
}

int PtrListAll(const PtrList* list, PtrListPred pred)
{
    for (PtrListNode* n = PtrListFirst(list); n; n = n->next)
        if (!pred(n->data))
            return 0;
    return 1;
}

// Answers 1 when the first a comes before the first b, or when both are the same listed pointer.
// The walk does not stop early, so the nodes returned are the last matches: in a, b, a the answer
// is 1 and nodeA is the third node.
int PtrListOrder(const PtrList* list, const void* a, const void* b, PtrListNode** nodeA, PtrListNode** nodeB)
{
    int aFirst = 0;
    int seenB = 0;
    *nodeA = *nodeB = nullptr;
    for (PtrListNode* n = PtrListFirst(list); n; n = n->next) {
        if (n->data == a) {
            if (!seenB && !*nodeA)
                aFirst = 1;
            *nodeA = n;
        }
        if (n->data == b) {
            seenB = 1;
            *nodeB = n;
        }
    }
    return aFirst && seenB ? 1 : 0;
}

// Null also stands for no match, so callers never receive an empty list from this overload.
PtrListPtr PtrListFilter(const PtrList* list, PtrListPredWith pred, void* user)
{
    PtrListPtr out = PtrListNew();
    if (!out)
        return nullptr;
    PtrListFilter(list, pred, user, out.get());
    if (out->count == 0)
        return nullptr;
    return out;
}

// The output must be another list, since the walk would otherwise reach the nodes it has just
// appended.
PtrList* PtrListFilter(const PtrList* list, PtrListPredWith pred, void* user, PtrList* out)
{
    for (PtrListNode* n = PtrListFirst(list); n; n = n->next)
        if (pred(n->data, user))
            PtrListAppend(out, n->data);
    return out;
}

// A shallow copy: both lists refer to the same data. A null source gives an empty list, whereas
// PtrListCopyWith answers null for it.
PtrListPtr PtrListAppendAll(const PtrList* source)
{
    PtrListPtr out = PtrListNew();
    if (out)
        PtrListAppendFrom(out.get(), source);
    return out;
}

PtrList* PtrListAppendFrom(PtrList* list, const PtrList* source)
{
    for (PtrListNode* n = PtrListFirst(source); n; n = n->next)
        PtrListAppend(list, n->data);
    return list;
}

// Takes over the whole chain without visiting or allocating nodes.
PtrList* PtrListSplice(PtrList* list, PtrList* other)
{
    if (!other->first)
        return list;
    if (list->last) {
        list->last->next = other->first;
        other->first->prev = list->last;
    } else {
        list->first = other->first;
    }
    list->last = other->last;
    list->count += other->count;
    // The other list has to give up its ends, or clearing it later would free nodes that now
    // belong here.
    other->first = other->last = nullptr;
    other->count = 0;
    return list;
}

void PtrListSwapData(PtrListNode* a, PtrListNode* b) { std::swap(a->data, b->data); }

void PtrListMoveToFront(PtrList* list, PtrListNode* node)
{
    if (!node || node == list->first)
        return;
    Unlink(list, node);
    LinkBefore(list, list->first, node);
}

void PtrListMoveToBack(PtrList* list, PtrListNode* node)
{
    if (!node || node == list->last)
        return;
    Unlink(list, node);
    LinkBefore(list, nullptr, node);
}

void PtrListReverse(PtrList* list)
{
    if (!list || list->count < 2)
        return;
    // After the swap, prev holds the old next link, so stepping through prev still walks towards
    // the old end.
    for (PtrListNode* n = list->first; n; n = n->prev)
        std::swap(n->prev, n->next);
    std::swap(list->first, list->last);
}

// The cyclic order and the count are kept: A, B, C rotated to C becomes C, A, B. The new last node
// is read from node->prev before that link is cut.
PtrList* PtrListRotateTo(PtrList* list, PtrListNode* node)
{
    if (!node)
        return nullptr;
    if (node == list->first)
        return list;
    // Close the ring, then open it before the node.
    list->last->next = list->first;
    list->first->prev = list->last;
    list->first = node;
    list->last = node->prev;
    list->last->next = nullptr;
    node->prev = nullptr;
    return list;
}

namespace {

// The predicate should be true for equal data; a strict less-than would exchange equal neighbours,
// losing their order and defeating the early exit. The pass limit still ends the loop. For 3, 1, 2
// the first pass gives 1, 2, 3 and the second finds nothing to exchange.
template <class InOrder> PtrList* BubbleSort(PtrList* list, InOrder inOrder)
{
    for (int pass = 0; pass < list->count - 1; ++pass) {
        int exchanged = 0;
        for (PtrListNode* n = list->first; n && n->next; n = n->next) {
            if (!inOrder(n->data, n->next->data)) {
                PtrListSwapData(n, n->next);
                exchanged = 1;
            }
        }
        if (!exchanged)
            break;
    }
    return list;
}

// The node from `from` on whose data is nearest to the reference (first of equals).
PtrListNode* NearestFrom(PtrListNode* from, PtrListDistance distance, void* reference)
{
    PtrListNode* best = nullptr;
    double bestDistance = 0.0;
    for (PtrListNode* n = from; n; n = n->next) {
        const double d = distance(reference, n->data);
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

PtrList* PtrListBubbleSort(PtrList* list, PtrListLess inOrder) { return BubbleSort(list, inOrder); }

PtrList* PtrListBubbleSortWith(PtrList* list, PtrListLessWith inOrder, void* user)
{
    return BubbleSort(list, [&](void* a, void* b) { return inOrder(a, b, user); });
}

// With a strict less, new data goes after its equals, so repeated insertion keeps arrival order.
// The list must already be sorted.
PtrListNode* PtrListInsertSorted(PtrList* list, void* data, PtrListLess less)
{
    PtrListNode* at = list->first;
    while (at && !less(data, at->data))
        at = at->next;
    return PtrListInsertBefore(list, at, data);
}

// Builds a greedy chain: each node's successor is the nearest of those remaining, which need not
// give the shortest path overall. Positions 0, 5, 1, 3 become 0, 1, 5, 3 and then 0, 1, 3, 5.
// Nodes before the start are neither moved nor considered.
PtrList* PtrListNearestFirst(PtrList* list, PtrListNode* start, PtrListDistance distance, void* reference)
{
    if (!start)
        start = list->first;
    if (!start)
        return list;
    if (reference)
        PtrListSwapData(start, NearestFrom(start, distance, reference));
    // With two nodes or fewer, at most one can follow the start, so there is nothing to choose.
    if (list->count > 2) {
        for (PtrListNode* n = start; n && n->next; n = n->next)
            PtrListSwapData(n->next, NearestFrom(n->next, distance, n->data));
    }
    return list;
}

void PtrListBringNearestTo(PtrList* list, PtrListNode* start, PtrListDistance distance, void* reference)
{
    if (!reference)
        return;
    if (!start)
        start = list->first;
    if (start)
        PtrListSwapData(start, NearestFrom(start, distance, reference));
}

// The node itself is not a candidate, so the last node gives null.
PtrListNode* PtrListNearestAfter(PtrList* list, PtrListNode* node, PtrListDistance distance)
{
    if (!node)
        node = list->first;
    if (!node)
        return nullptr;
    return NearestFrom(node->next, distance, node->data);
}

PtrListPtr PtrListCopy(const PtrList* list) { return PtrListAppendAll(list); }

PtrListPtr PtrListCopyWith(const PtrList* list, PtrListMap fn)
{
    if (!list)
        return nullptr;
    PtrListPtr out = PtrListNew();
    if (!out)
        return nullptr;
    for (PtrListNode* n = list->first; n; n = n->next)
        PtrListAppend(out.get(), fn(n->data));
    return out;
}

// Both lists must be sorted by the same less. The insertion point never moves back, so one walk
// suffices: merging 2, 3 into 1, 4 places both before the 4. Equal data already in the list stays
// first, and the other list ends up empty.
PtrList* PtrListMergeSorted(PtrList* list, PtrList* other, PtrListLess less)
{
    PtrListNode* at = list->first;
    while (PtrListNode* n = other->first) {
        while (at && !less(n->data, at->data))
            at = at->next;
        Unlink(other, n);
        LinkBefore(list, at, n);
    }
    return list;
}

void PtrListRemoveRange(PtrList* list, PtrListNode* from, const PtrListNode* to)
{
    PtrListRemoveRangeWith(list, from, to, nullptr);
}

// The range runs from `from`, or the front when null, up to but not including `to`; a null `to`,
// or one that is not met, means the end.
void PtrListRemoveRangeWith(PtrList* list, PtrListNode* from, const PtrListNode* to, PtrListFn fn)
{
    PtrListNode* n = from ? from : list->first;
    while (n && n != to) {
        // Saved now because the node is freed before the step.
        PtrListNode* next = n->next;
        if (fn)
            fn(n->data);
        PtrListRemoveNode(list, n);
        n = next;
    }
}

PtrListPtr PtrListMoveRange(PtrList* list, PtrListNode* from, const PtrListNode* to)
{
    PtrListPtr out = PtrListNew();
    if (out)
        PtrListMoveRange(list, from, to, out.get());
    return out;
}

// Takes the same half-open range as PtrListRemoveRangeWith and adds it at the end of the output in
// its old order. The nodes themselves move, so pointers to them stay valid.
PtrList* PtrListMoveRange(PtrList* list, PtrListNode* from, const PtrListNode* to, PtrList* out)
{
    PtrListNode* n = from ? from : list->first;
    while (n && n != to) {
        PtrListNode* next = n->next;
        Unlink(list, n);
        LinkBefore(out, nullptr, n);
        n = next;
    }
    return out;
}

} // namespace tarnex::curves
