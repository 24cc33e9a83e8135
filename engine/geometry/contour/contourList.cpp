/*
 * Keeps a contour as a doubly linked chain in which each node owns the next one, while prev_,
 * tail_, cursor_ and marks_ are plain pointers into that chain. Nodes enter through appendNode,
 * insertAfter and insertBefore and leave one at a time through unlink, which repairs these
 * pointers and count_. A node may carry no entity, so the walks test for that. The list has one
 * built-in cursor, advanced by next() and restarted by rewind(), and markLast depends on where
 * next() left it. Extents are gathered in one pass over the nodes, with a copied entity list only
 * for long contours.
 */
#include "engine/geometry/contour/contourList.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

// The tolerance applies to each axis and includes its limit, so equality does not chain: x values
// 0, 0.0000008 and 0.0000016 match neighbour to neighbour, but the first and last differ.
int contourPointsEqual(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) <= 1e-6 && std::fabs(y1 - y2) <= 1e-6 ? 1 : 0;
}

int contourPointsNear(const Dpoint2& p, const Dpoint2& q, double tol)
{
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol ? 1 : 0;
}

// ---- Nodes

contourNode::~contourNode()
{
    // Taking the chain out first keeps destruction flat. Each step detaches the successor before
    // the current node is freed, so a long contour does not recurse once per node.
    std::unique_ptr<contourNode> rest = std::move(next_);
    while (rest) rest = std::move(rest->next_);
}

std::unique_ptr<contourNode> contourNode::make(std::unique_ptr<profileEntity> entity)
{
    return std::make_unique<contourNode>(std::move(entity));
}

std::unique_ptr<contourNode> contourNode::make(const profileEntity& record)
{
    return std::make_unique<contourNode>(record);
}

std::unique_ptr<profileEntity> contourNode::takeEntity()
{
    // The record is copied out and only the flag is dropped, so the node stays linked and a second
    // call gives null.
    if (!hasEntity_) return nullptr;
    hasEntity_ = false;
    return std::make_unique<profileEntity>(entity_);
}

void contourNode::setEntity(std::unique_ptr<profileEntity> entity)
{
    // The value is copied into the node and the passed record is freed on return. Null only clears
    // the flag.
    hasEntity_ = entity != nullptr;
    if (entity) entity_ = *entity;
}

// ---- Lists

contourList::contourList(contourList&& other) noexcept
    : head_(std::move(other.head_)), tail_(other.tail_), cursor_(other.cursor_), cursorCount_(other.cursorCount_),
      count_(other.count_), marks_(std::move(other.marks_))
{
    // Moving head_ empties it by itself, but the raw pointers must be cleared by hand: clear()
    // walks from tail_, so a stale one would make the source free nodes this list now owns.
    other.tail_ = other.cursor_ = nullptr;
    other.cursorCount_ = other.count_ = 0;
    other.marks_.clear();
}

contourList& contourList::operator=(contourList&& other) noexcept
{
    // Without this test a self-assignment would clear the very nodes it is about to take.
    if (this != &other) {
        clear();
        head_ = std::move(other.head_);
        tail_ = other.tail_;
        cursor_ = other.cursor_;
        cursorCount_ = other.cursorCount_;
        count_ = other.count_;
        marks_ = std::move(other.marks_);
        other.tail_ = other.cursor_ = nullptr;
        other.cursorCount_ = other.count_ = 0;
        other.marks_.clear();
    }
    return *this;
}

contourList contourList::copy() const
{
    contourList out;
    // A node without an entity is copied as an empty node, so positions agree between both lists.
    // Cursor and marks are not carried over.
    for (contourNode* n = head(); n; n = n->next())
        if (n->entity()) out.appendCopy(*n->entity());
        else out.appendNode(contourNode::make(nullptr));
    return out;
}

void contourList::clear()
{
    // From the tail backwards, each node cut loose before it goes, so each deletion frees one node.
    while (tail_) {
        contourNode* before = tail_->prev_;
        if (before) before->next_.reset();
        else head_.reset();
        tail_ = before;
    }
    head_.reset();
    cursor_ = nullptr;
    cursorCount_ = 0;
    count_ = 0;
    marks_.clear();
    marks_.shrink_to_fit();
}

std::unique_ptr<contourNode>& contourList::ownerOf(contourNode* node)
{
    // The owning pointer is the predecessor's next_, or head_ for the first node, which lets
    // insertBefore treat both cases alike.
    return node->prev_ ? node->prev_->next_ : head_;
}

void contourList::appendNode(std::unique_ptr<contourNode> node)
{
    if (!node) return;
    contourNode* raw = node.get();
    if (tail_) {
        raw->prev_ = tail_;
        raw->next_.reset();
        tail_->next_ = std::move(node);
    } else {
        // A node coming from another list was unlinked there, so it brings no chain along.
        raw->prev_ = nullptr;
        raw->next_.reset();
        head_ = std::move(node);
    }
    tail_ = raw;
    ++count_;
}

void contourList::appendEntity(std::unique_ptr<profileEntity> entity)
{
    appendNode(contourNode::make(std::move(entity)));
}

void contourList::appendCopy(const profileEntity& record) { appendNode(contourNode::make(record)); }

void contourList::insertAfter(contourNode* node, std::unique_ptr<contourNode> added)
{
    if (!node || !added) return;
    contourNode* raw = added.get();
    raw->prev_ = node;
    // The old successor must be moved into raw before node->next_ is overwritten below, otherwise
    // the rest of the chain would be freed.
    raw->next_ = std::move(node->next_);
    if (raw->next_) raw->next_->prev_ = raw;
    else tail_ = raw;
    node->next_ = std::move(added);
    ++count_;
}

void contourList::insertBefore(contourNode* node, std::unique_ptr<contourNode> added)
{
    if (!node || !added) return;
    contourNode* raw = added.get();
    // Fetched before node->prev_ changes, because ownerOf reads that field; afterwards it would
    // name the new node's own next_.
    std::unique_ptr<contourNode>& owner = ownerOf(node);
    raw->prev_ = node->prev_;
    raw->next_ = std::move(owner);
    node->prev_ = raw;
    owner = std::move(added);
    ++count_;
}

int contourList::insertNodeAt(int position, std::unique_ptr<contourNode>& node)
{
    // Positions run from 0 to count_, where count_ means append. On refusal the caller still holds
    // the node.
    if (position < 0 || position > count_ || !node) return 0;
    if (position == 0) {
        if (head_) insertBefore(head_.get(), std::move(node));
        else appendNode(std::move(node));
        return 1;
    }
    contourNode* at = head();
    // Stops at the node before the target place: for position 2 it steps once, to the second node,
    // and the insertion makes the new node third.
    for (int i = 1; i < position; ++i) at = at->next();
    insertAfter(at, std::move(node));
    return 1;
}

int contourList::insertAt(int position, std::unique_ptr<profileEntity>& entity)
{
    // Checked before the entity is moved, so a refused position leaves it with the caller.
    if (position < 0 || position > count_) return 0;
    auto node = contourNode::make(std::move(entity));
    return insertNodeAt(position, node);
}

std::unique_ptr<contourNode> contourList::unlink(contourNode* node)
{
    if (!node) return nullptr;
    contourNode* before = node->prev_;
    std::unique_ptr<contourNode>& owner = before ? before->next_ : head_;
    // Holding the node here keeps it alive while its owner takes over the successor; assigning
    // straight to owner would free it in the middle of the relinking.
    std::unique_ptr<contourNode> owned = std::move(owner);
    owner = std::move(node->next_);
    if (owner) owner->prev_ = before;
    else tail_ = before;
    node->prev_ = nullptr;
    // A cursor on the leaving node moves to its successor, and marks on it are dropped, so neither
    // is left pointing at a node the caller may free.
    if (cursor_ == node) cursor_ = owner.get();
    std::erase(marks_, node);
    --count_;
    return owned;
}

void contourList::remove(contourNode* node) { unlink(node); }

int contourList::removeAt(int position)
{
    if (position < 0 || position >= count_) return 0;
    contourNode* at = head();
    for (int i = 0; i < position; ++i) at = at->next();
    remove(at);
    return 1;
}

std::vector<std::unique_ptr<profileEntity>> contourList::releaseEntities()
{
    std::vector<std::unique_ptr<profileEntity>> records;
    for (contourNode* n = head(); n; n = n->next())
        if (n->hasEntity_) records.push_back(n->takeEntity());
    count_ = 0;
    cursorCount_ = 0;
    marks_.clear();
    return records;
}

// Hands the whole chain to the caller through its first node, without freeing anything, and leaves
// the list empty.
std::unique_ptr<contourNode> contourList::forgetNodes()
{
    std::unique_ptr<contourNode> chain = std::move(head_);
    tail_ = cursor_ = nullptr;
    count_ = cursorCount_ = 0;
    marks_.clear();
    return chain;
}

std::unique_ptr<contourNode> contourList::replaceWithList(const profileEntity* entity, contourList& pieces, int remove)
{
    // The match is by address, not by value, so entity must point into a node of this list. If it
    // is not found, both lists stay unchanged.
    contourNode* found = head();
    while (found && found->entity() != entity) found = found->next();
    if (!found || !entity) return nullptr;
    for (contourNode* p = pieces.head(); p; p = p->next())
        if (p->hasEntity_) {
            // Inserting each piece before the same node keeps their order: replacing B in A B C
            // with P Q gives A P Q B C, then B goes. The nodes of pieces remain there without
            // entities.
            insertBefore(found, contourNode::make(p->entity_));
            p->hasEntity_ = false;
        }
    if (remove) {
        this->remove(found);
        return nullptr;
    }
    // Without remove, the replaced node passes to the caller, who keeps it alive with its entity.
    return unlink(found);
}

void contourList::splitRing(contourNode* a, contourNode* b, contourList& first, contourList& second)
{
    // The two stretches of the ring part it, so each node moves as soon as it is reached: the
    // node after it is taken before it leaves the ring. The count bounds each walk.
    auto take = [this](contourNode* from, const contourNode* to, contourList& into) {
        while (from && count_ > 0) {
            contourNode* following = from == to ? nullptr : cyclicNext(from);
            into.appendNode(unlink(from));
            from = following;
        }
    };
    contourList firstLoop, secondLoop;
    // Read now, since the first walk moves a into another list, where its successor in this ring
    // is lost.
    contourNode* const afterA = cyclicNext(a);
    // With nodes 0 1 2 3, a = 1 and b = 3, first receives 0 1 and second 2 3. If a and b are the
    // same node, the first walk takes everything and the second finds count_ at 0.
    take(cyclicNext(b), a, firstLoop);
    take(afterA, b, secondLoop);
    first = std::move(firstLoop);
    second = std::move(secondLoop);
    // A ring cut at two of its nodes leaves nothing behind; whatever would is freed with it.
    clear();
}

profileEntity* contourList::entityAt(int position) const
{
    if (position < 0 || position >= count_) return nullptr;
    contourNode* at = head();
    for (int i = 0; i < position && at; ++i) at = at->next();
    return at ? at->entity() : nullptr;
}

profileEntity* contourList::next()
{
    // A count of zero means the walk has not begun, so the cursor is set to the current head.
    // After a full walk null keeps coming until rewind(), though null can also stand for a node
    // without an entity.
    if (cursorCount_ == 0) cursor_ = head();
    if (cursorCount_ >= count_ || !cursor_) return nullptr;
    profileEntity* e = cursor_->entity();
    cursor_ = cursor_->next();
    ++cursorCount_;
    return e;
}

void contourList::rewind()
{
    cursor_ = nullptr;
    cursorCount_ = 0;
}

void contourList::markLast()
{
    if (cursorCount_ == 0) return;
    // next() has already stepped past the entity it returned, so that one sits before the cursor,
    // or at the tail once the cursor has run off the end.
    contourNode* last = cursor_ ? cursor_->prev() : tail_;
    if (last) marks_.push_back(last);
}

void contourList::removeMarked()
{
    // The marks are moved aside because remove() erases from marks_, which would upset a loop
    // running over it.
    std::vector<contourNode*> marked = std::move(marks_);
    marks_.clear();
    for (contourNode* n : marked) {
        // A node marked twice goes once.
        bool present = false;
        // Compares addresses only and never reads through n, which may already have been freed by
        // an earlier mark.
        for (contourNode* m = head(); m && !present; m = m->next()) present = m == n;
        if (present) remove(n);
    }
}

namespace {

int findByEndPoint(const contourList& list, const Dpoint2& point, contourNode*& node, bool start)
{
    // Skipped nodes still count, so the result is a position that entityAt and removeAt
    // understand. The first match wins, and node is written only then.
    int position = 0;
    for (contourNode* n = list.head(); n; n = n->next(), ++position) {
        const profileEntity* e = n->entity();
        if (!e || (e->kind != entityLine && e->kind != entityArc)) continue;
        Dpoint2 p = start ? geomEntityStart(*e) : geomEntityEnd(*e);
        if (contourPointsEqual(p, point)) {
            node = n;
            return position;
        }
    }
    return -1;
}

} // namespace

int contourList::findByStart(const Dpoint2& point, contourNode*& node) const
{
    return findByEndPoint(*this, point, node, true);
}

int contourList::findByEnd(const Dpoint2& point, contourNode*& node) const
{
    return findByEndPoint(*this, point, node, false);
}

int contourList::entityByStart(const Dpoint2& point, profileEntity*& entity) const
{
    contourNode* node = nullptr;
    int position = findByStart(point, node);
    if (position >= 0) entity = node->entity();
    return position;
}

std::unique_ptr<profileEntityList> contourList::toEntityList() const
{
    auto list = dwgNewEntityList(dwgDrawingPage, dwgDrawingCapacity);
    for (contourNode* n = head(); n; n = n->next())
        if (n->entity()) list->append(*n->entity());
    return list;
}

// ---- Walker

profileEntity* contourWalker::next()
{
    if (!node_) return nullptr;
    profileEntity* e = node_->entity();
    // Steps on before returning, so the node just visited can be removed without stranding the
    // walker, but the one after it cannot.
    node_ = node_->next();
    ++count_;
    return e;
}

// ---- Boxes and arrays

namespace {

int extentsInPlace(const contourList& list, geomBox& box, std::vector<geomBox>* boxes)
{
    // An empty list succeeds and leaves box as the caller set it; so does one whose nodes hold no
    // entity.
    if (list.empty()) return 1;
    // The union of the entities' boxes in place, as the entity list of them would give it: a copy
    // into a list costs its pages at every call. A contour longer than such a list takes goes
    // through the copy, which refuses it as before.
    geomBox out = box;
    int i = 0;
    if (boxes) boxes->reserve(boxes->size() + static_cast<std::size_t>(list.count()));
    for (const contourNode* n = list.head(); n; n = n->next()) {
        const profileEntity* e = n->entity();
        if (!e) {
            // An empty box holds the place, so the boxes appended match the nodes one to one.
            if (boxes) boxes->push_back({});
            continue;
        }
        if (i == dwgDrawingCapacity) {
            const int r = geomProfileExtents(*list.toEntityList(), box);
            // The union now comes from the copy, but boxes still needs an entry for the current
            // node and those after it.
            if (boxes)
                for (; n; n = n->next()) {
                    Dpoint2 lo, hi;
                    if (n->entity()) geomEntityExtents(*n->entity(), lo, hi);
                    boxes->push_back(n->entity() ? geomBox{lo.x, lo.y, hi.x, hi.y} : geomBox{});
                }
            return r;
        }
        Dpoint2 lo, hi;
        geomEntityExtents(*e, lo, hi);
        if (boxes) boxes->push_back({lo.x, lo.y, hi.x, hi.y});
        // The first entity replaces the caller's box instead of extending it, so earlier contents
        // do not widen the result.
        if (i++ == 0) {
            out = {lo.x, lo.y, hi.x, hi.y};
            continue;
        }
        if (lo.x <= out.xmin) out.xmin = lo.x;
        if (lo.y <= out.ymin) out.ymin = lo.y;
        if (hi.x >= out.xmax) out.xmax = hi.x;
        if (hi.y >= out.ymax) out.ymax = hi.y;
    }
    box = out;
    return 1;
}

} // namespace

int contourExtents(const contourList& list, geomBox& box) { return extentsInPlace(list, box, nullptr); }

int contourExtents(const contourList& list, geomBox& box, std::vector<geomBox>& boxes)
{
    return extentsInPlace(list, box, &boxes);
}

int contourExtents(const contourList& list, Dpoint2& minCorner, Dpoint2& maxCorner)
{
    // The corners go in as the starting box so that an empty list hands them back unchanged.
    geomBox box{minCorner.x, minCorner.y, maxCorner.x, maxCorner.y};
    int r = contourExtents(list, box);
    minCorner = {box.xmin, box.ymin};
    maxCorner = {box.xmax, box.ymax};
    return r;
}

contourList* contourArrayAppendCopy(contourArray& array, const contourList& list) { return array.append(list.copy()); }

} // namespace zorafit
