#pragma once

#include <memory>

// Doubly linked list of borrowed pointers: the list owns its nodes, never the data.
// Process-wide counters of live lists and nodes let tests prove that nothing leaks.

namespace tarnex::curves {

struct PtrListNode {
    PtrListNode* prev = nullptr;
    PtrListNode* next = nullptr;
    void* data = nullptr;
};

class PtrList {
public:
    PtrList();
    ~PtrList();
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    PtrListNode* first = nullptr;
    PtrListNode* last = nullptr;
    int count = 0;
};

using PtrListPtr = std::unique_ptr<PtrList>;

using PtrListFn = void (*)(void* data);
using PtrListFnWith = void (*)(void* data, void* user);
using PtrListPred = int (*)(void* data);
using PtrListPredWith = int (*)(void* data, void* user);
using PtrListLess = int (*)(void* a, void* b);
using PtrListLessWith = int (*)(void* a, void* b, void* user);
using PtrListDistance = double (*)(void* a, void* b);
using PtrListMap = void* (*)(void* data);

int PtrListLiveLists();
int PtrListLiveNodes();

PtrListPtr PtrListNew();
void PtrListClear(PtrList* list);
void PtrListDestroy(PtrListPtr list);
void PtrListDestroyWith(PtrListPtr list, PtrListFn fn);

PtrListNode* PtrListFirst(const PtrList* list);
PtrListNode* PtrListLast(const PtrList* list);
PtrListNode* PtrListNext(const PtrListNode* node);
PtrListNode* PtrListPrev(const PtrListNode* node);
// The neighbour, wrapping round at the ends.
PtrListNode* PtrListNextCyclic(const PtrListNode* node, const PtrList* list);
PtrListNode* PtrListPrevCyclic(const PtrListNode* node, const PtrList* list);
PtrListNode* PtrListSecond(const PtrList* list);
void* PtrListFirstData(const PtrList* list);
void* PtrListLastData(const PtrList* list);
int PtrListCount(const PtrList* list);

// Insertions answer the new node, or null (list unchanged) when no node can be had.
PtrListNode* PtrListAppend(PtrList* list, void* data);
// After the node; a null node inserts before the first.
PtrListNode* PtrListInsertAfter(PtrList* list, PtrListNode* node, void* data);
// Before the node; a null node inserts at the end.
PtrListNode* PtrListInsertBefore(PtrList* list, PtrListNode* node, void* data);
PtrListNode* PtrListPush(PtrList* list, void* data, int front);
void PtrListRemoveNode(PtrList* list, PtrListNode* node);
void PtrListPopFront(PtrList* list);
void PtrListPopBack(PtrList* list);
PtrListNode* PtrListFind(const PtrList* list, const void* data);
int PtrListRemove(PtrList* list, const void* data);
// fn(data) is called whether or not the data is in the list.
int PtrListRemoveWith(PtrList* list, void* data, PtrListFn fn);
void PtrListForEach(const PtrList* list, PtrListFn fn);
void PtrListForEachWith(const PtrList* list, PtrListFnWith fn, void* user);
int PtrListAll(const PtrList* list, PtrListPred pred);
// 1 when a comes before b; the out nodes are the last nodes holding a and b.
int PtrListOrder(const PtrList* list, const void* a, const void* b, PtrListNode** nodeA, PtrListNode** nodeB);

// The data that pass pred in a new list; null when none passes.
PtrListPtr PtrListFilter(const PtrList* list, PtrListPredWith pred, void* user);
// Appends the data that pass pred to the caller's list, which stays the caller's.
PtrList* PtrListFilter(const PtrList* list, PtrListPredWith pred, void* user, PtrList* out);
PtrListPtr PtrListAppendAll(const PtrList* source);
PtrList* PtrListAppendFrom(PtrList* list, const PtrList* source);
// Moves every node of other to the end of list; other is left empty.
PtrList* PtrListSplice(PtrList* list, PtrList* other);
void PtrListSwapData(PtrListNode* a, PtrListNode* b);
void PtrListMoveToFront(PtrList* list, PtrListNode* node);
void PtrListMoveToBack(PtrList* list, PtrListNode* node);
void PtrListReverse(PtrList* list);
// Makes the node first, keeping the cyclic order; null for a null node.
PtrList* PtrListRotateTo(PtrList* list, PtrListNode* node);
PtrList* PtrListBubbleSort(PtrList* list, PtrListLess inOrder);
PtrList* PtrListBubbleSortWith(PtrList* list, PtrListLessWith inOrder, void* user);
// Inserts into a list sorted by less, after any equal data; answers the new node.
PtrListNode* PtrListInsertSorted(PtrList* list, void* data, PtrListLess less);
// Greedy nearest-neighbour order from the start node (null: the first).
PtrList* PtrListNearestFirst(PtrList* list, PtrListNode* start, PtrListDistance distance, void* reference);
void PtrListBringNearestTo(PtrList* list, PtrListNode* start, PtrListDistance distance, void* reference);
PtrListNode* PtrListNearestAfter(PtrList* list, PtrListNode* node, PtrListDistance distance);
PtrListPtr PtrListCopy(const PtrList* list);
PtrListPtr PtrListCopyWith(const PtrList* list, PtrListMap fn);
// Merges the nodes of other (both sorted by less) into list; other is left empty and valid.
PtrList* PtrListMergeSorted(PtrList* list, PtrList* other, PtrListLess less);
// Removes from `from` (null: the first) up to, not including, `to` (null or not met: the end).
void PtrListRemoveRange(PtrList* list, PtrListNode* from, const PtrListNode* to);
void PtrListRemoveRangeWith(PtrList* list, PtrListNode* from, const PtrListNode* to, PtrListFn fn);
// Moves the data of that range to a new list / to the caller's list.
PtrListPtr PtrListMoveRange(PtrList* list, PtrListNode* from, const PtrListNode* to);
PtrList* PtrListMoveRange(PtrList* list, PtrListNode* from, const PtrListNode* to, PtrList* out);

} // namespace tarnex::curves
