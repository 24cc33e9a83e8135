#pragma once

// The editable contour of the contour operations: a doubly linked list of entities that can be
// cut, spliced and relinked in the middle, which the engine's paged entity lists cannot. A list
// owns its nodes and a node holds its entity record; nodes change hands only by an explicit move
// of their owning pointer, records by value or as owning pointers in and out.

#include <memory>
#include <vector>

#include "engine/geometry/contour/contourNodeSlab.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Both coordinate differences at most 1e-6 (inclusive): the point equality of the contour code.
int contourPointsEqual(double x1, double y1, double x2, double y2);
inline int contourPointsEqual(const Dpoint2& p, const Dpoint2& q) { return contourPointsEqual(p.x, p.y, q.x, q.y); }
// The same test with its own tolerance per axis.
int contourPointsNear(const Dpoint2& p, const Dpoint2& q, double tol);

class contourList;

class contourNode final {
public:
    // The record lives in the node itself: a contour's copies and splits make one heap block an
    // entity, not two. A record handed in is copied into the node and freed.
    explicit contourNode(std::unique_ptr<profileEntity> entity = nullptr) : hasEntity_(entity != nullptr)
    {
        if (entity) entity_ = *entity;
    }
    explicit contourNode(const profileEntity& record) : entity_(record), hasEntity_(true) {}
    contourNode(const contourNode&) = delete;
    contourNode& operator=(const contourNode&) = delete;
    // Frees the chain behind the node one node at a time, so no recursion follows its length.
    ~contourNode();
    // Nodes come many to a heap block (contourNodeSlab.h).
    static void* operator new(std::size_t size) { return contourNodeAllocate(size); }
    static void operator delete(void* node) noexcept { contourNodeFree(node); }

    static std::unique_ptr<contourNode> make(std::unique_ptr<profileEntity> entity);
    static std::unique_ptr<contourNode> make(const profileEntity& record);

    profileEntity* entity() const { return hasEntity_ ? &entity_ : nullptr; }
    contourNode* next() const { return next_.get(); }
    contourNode* prev() const { return prev_; }
    // The record handed to the caller; the node keeps no entity.
    std::unique_ptr<profileEntity> takeEntity();
    void setEntity(std::unique_ptr<profileEntity> entity);

private:
    friend class contourList;
    // Mutable as the record behind a unique pointer was: a node read through a const path still
    // hands out its record for editing.
    mutable profileEntity entity_;
    bool hasEntity_ = false;
    std::unique_ptr<contourNode> next_;
    contourNode* prev_ = nullptr;
};

class contourList {
public:
    contourList() = default;
    contourList(contourList&& other) noexcept;
    contourList& operator=(contourList&& other) noexcept;
    contourList(const contourList&) = delete;
    contourList& operator=(const contourList&) = delete;
    ~contourList() { clear(); }

    // A deep copy: new nodes with new copies of every record, no cursor and no marks.
    contourList copy() const;
    // Frees every node and record from the tail backwards and resets every field.
    void clear();

    contourNode* head() const { return head_.get(); }
    contourNode* tail() const { return tail_; }
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Adding nodes; each raises the count by one.
    void appendNode(std::unique_ptr<contourNode> node);
    void appendEntity(std::unique_ptr<profileEntity> entity);
    void appendCopy(const profileEntity& record);
    void insertAfter(contourNode* node, std::unique_ptr<contourNode> added);
    void insertBefore(contourNode* node, std::unique_ptr<contourNode> added);
    // 1 when the node was linked (and taken from the caller's pointer), 0 when the position lies
    // outside 0 .. count; then the node stays with the caller.
    int insertNodeAt(int position, std::unique_ptr<contourNode>& node);
    // The same for a record; on 0 the record stays with the caller.
    int insertAt(int position, std::unique_ptr<profileEntity>& entity);

    // Taking nodes out; each lowers the count by one. The node must belong to this list.
    std::unique_ptr<contourNode> unlink(contourNode* node);
    void remove(contourNode* node);
    int removeAt(int position);

    // Hands every record over to the caller; the nodes stay and are freed with the list, which may
    // then only be destroyed or cleared.
    std::vector<std::unique_ptr<profileEntity>> releaseEntities();
    // Hands the whole chain of nodes over to the caller and empties the list without freeing.
    std::unique_ptr<contourNode> forgetNodes();

    // The pieces' records moved into new nodes in front of the node holding the entity (found by
    // address); that node is then removed with its record (remove set) or handed back unlinked.
    // The pieces' nodes are left without records. Null when removed or not found.
    std::unique_ptr<contourNode> replaceWithList(const profileEntity* entity, contourList& pieces, int remove);

    // Splits the closed contour in two along the shortest inward extension of one of its lines;
    // on 1 every node (the new chords and pieces too) has moved to first or second (both empty
    // before) and this list is empty; on 0 the contour is unchanged.
    int splitAtShortestExtension(contourList& first, contourList& second);
    // Splits the closed contour in two along the first horizontal or vertical bridge of length at
    // most d through its inside from an end point to another entity; count is raised by one per
    // bridge found. On 1 every node has moved to first or second; on 0 (no bridge, or a circle)
    // the contour is unchanged.
    int splitAtNeck(double d, int& count, contourList& first, contourList& second);

    // The node after n around the closed contour: the head after the tail.
    contourNode* cyclicNext(const contourNode* n) const { return n->next() ? n->next() : head(); }
    // Cuts the closed contour at two of its nodes: first receives the nodes from the one after b
    // around to a, second those from the one after a around to b, in ring order; this list is
    // left empty.
    void splitRing(contourNode* a, contourNode* b, contourList& first, contourList& second);

    // Null for a position outside 0 .. count - 1.
    profileEntity* entityAt(int position) const;
    // The list's own cursor: each record once, then null until rewind.
    profileEntity* next();
    void rewind();
    // Records the node whose record next() returned last.
    void markLast();
    // Removes the marked nodes in marking order and forgets the marks.
    void removeMarked();
    int markCount() const { return static_cast<int>(marks_.size()); }

    // The position of the first node whose entity starts (ends) at the point, or -1. Circles
    // have no ends and never match.
    int findByStart(const Dpoint2& point, contourNode*& node) const;
    int findByEnd(const Dpoint2& point, contourNode*& node) const;
    int entityByStart(const Dpoint2& point, profileEntity*& entity) const;

    // A new paged entity list (page size 100, capacity 15000) holding copies of the records.
    std::unique_ptr<profileEntityList> toEntityList() const;

private:
    std::unique_ptr<contourNode>& ownerOf(contourNode* node);

    std::unique_ptr<contourNode> head_;
    contourNode* tail_ = nullptr;
    contourNode* cursor_ = nullptr;
    int cursorCount_ = 0;
    int count_ = 0;
    std::vector<contourNode*> marks_;
};

// A second, independent walk over a list that leaves the list's cursor alone.
class contourWalker {
public:
    contourWalker() = default;
    explicit contourWalker(const contourList& list) { init(list); }
    void init(const contourList& list)
    {
        node_ = list.head();
        count_ = 0;
    }
    profileEntity* next();
    void reset()
    {
        node_ = nullptr;
        count_ = 0;
    }
    int count() const { return count_; }

private:
    contourNode* node_ = nullptr;
    int count_ = 0;
};

// The box of the contour (1); an empty contour leaves the box as it was.
int contourExtents(const contourList& list, Dpoint2& minCorner, Dpoint2& maxCorner);
int contourExtents(const contourList& list, geomBox& box);
// The same, and each node's own box appended to boxes in the contour's order (an empty box for a
// node without an entity), for a caller that tests the entities' boxes too.
int contourExtents(const contourList& list, geomBox& box, std::vector<geomBox>& boxes);

// The paged arrays in which contour operations hand contours back, with the engine's index check
// (message 2 at capacity). A pointer array owns the lists it holds; a list array holds lists.
using contourPtrArray = parray1<std::unique_ptr<contourList>>;
using contourArray = parray1<contourList>;

// Stores a deep copy of the list at the array's count and raises the count; null when refused.
contourList* contourArrayAppendCopy(contourArray& array, const contourList& list);

} // namespace zorafit
