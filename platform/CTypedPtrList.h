#pragma once

#include <cassert>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

// Opaque position in a list: valid until its element is removed; null past either end.
struct TarnexListPosition;
using POSITION = TarnexListPosition*;

// A doubly linked list that owns its elements: a parent's child list deletes its children with it.
// Elements are handed in as std::unique_ptr (or a fresh pointer the list adopts) and handed out
// again as std::unique_ptr when removed; lookups give borrowed pointers. A copy of the list holds
// copies of the elements, so a record that owns a list copies with its defaulted copy.
template <class T> class CTypedPtrList {
    struct Node {
        std::unique_ptr<T> item;
        Node* prev = nullptr;
        Node* next = nullptr;
    };
    // The list's nodes come from blocks it owns, each twice the size of the one before: a list of
    // thousands of elements costs a few allocations rather than one per element. A removed node is
    // kept for the next insert; the blocks go when the list is emptied.
    struct Block {
        Block* older;
        unsigned capacity;
        unsigned used;
        Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(Node) == 0);
    static constexpr unsigned kFirstBlock = 4;
    static constexpr unsigned kLargestBlock = 256;

public:
    CTypedPtrList() = default;
    CTypedPtrList(const CTypedPtrList& other)
    {
        for (const T* item : other)
            AddTail(CopyElement(*item));
    }
    // The copy is made before the old elements go, so a failed copy leaves the list as it was.
    CTypedPtrList& operator=(const CTypedPtrList& other)
    {
        if (this != &other) {
            CTypedPtrList copy(other);
            RemoveAll();
            Swap(copy);
        }
        return *this;
    }
    CTypedPtrList(CTypedPtrList&& other) noexcept { Swap(other); }
    CTypedPtrList& operator=(CTypedPtrList&& other) noexcept
    {
        if (this != &other) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }
    ~CTypedPtrList() { RemoveAll(); }

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    POSITION GetHeadPosition() const { return ToPos(head_); }
    POSITION GetTailPosition() const { return ToPos(tail_); }
    T* GetHead() const { return head_ ? head_->item.get() : nullptr; }
    T* GetTail() const { return tail_ ? tail_->item.get() : nullptr; }

    // Returns the element at `pos` and moves `pos` on (to null after the last).
    T* GetNext(POSITION& pos) const
    {
        Node* n = ToNode(pos);
        if (!n)
            return nullptr;
        pos = ToPos(n->next);
        return n->item.get();
    }
    T* GetPrev(POSITION& pos) const
    {
        Node* n = ToNode(pos);
        if (!n)
            return nullptr;
        pos = ToPos(n->prev);
        return n->item.get();
    }
    T* GetAt(POSITION pos) const
    {
        Node* n = ToNode(pos);
        return n ? n->item.get() : nullptr;
    }
    // Replaces the element at `pos`; the old one is deleted.
    void SetAt(POSITION pos, std::unique_ptr<T> item)
    {
        if (Node* n = ToNode(pos))
            n->item = std::move(item);
    }

    POSITION AddHead(std::unique_ptr<T> item) { return InsertBefore(GetHeadPosition(), std::move(item)); }
    POSITION AddTail(std::unique_ptr<T> item) { return InsertAfter(GetTailPosition(), std::move(item)); }
    POSITION AddHead(T* adopted) { return AddHead(std::unique_ptr<T>(adopted)); }
    POSITION AddTail(T* adopted) { return AddTail(std::unique_ptr<T>(adopted)); }

    // With a null position InsertBefore adds at the head and InsertAfter at the tail.
    POSITION InsertBefore(POSITION pos, std::unique_ptr<T> item)
    {
        Node* at = ToNode(pos);
        Node* n = NewNode(std::move(item));
        if (!at) {
            n->next = head_;
            if (head_)
                head_->prev = n;
            head_ = n;
            if (!tail_)
                tail_ = n;
        } else {
            n->next = at;
            n->prev = at->prev;
            if (at->prev)
                at->prev->next = n;
            else
                head_ = n;
            at->prev = n;
        }
        ++count_;
        return ToPos(n);
    }
    POSITION InsertAfter(POSITION pos, std::unique_ptr<T> item)
    {
        Node* at = ToNode(pos);
        Node* n = NewNode(std::move(item));
        if (!at) {
            n->prev = tail_;
            if (tail_)
                tail_->next = n;
            tail_ = n;
            if (!head_)
                head_ = n;
        } else {
            n->prev = at;
            n->next = at->next;
            if (at->next)
                at->next->prev = n;
            else
                tail_ = n;
            at->next = n;
        }
        ++count_;
        return ToPos(n);
    }

    // Takes the element out of the list and hands it to the caller.
    std::unique_ptr<T> RemoveAt(POSITION pos)
    {
        Node* n = ToNode(pos);
        if (!n)
            return nullptr;
        if (n->prev)
            n->prev->next = n->next;
        else
            head_ = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            tail_ = n->prev;
        std::unique_ptr<T> item = std::move(n->item);
        n->next = free_;
        free_ = n;
        if (--count_ == 0)
            FreeBlocks();
        return item;
    }
    std::unique_ptr<T> RemoveHead() { return RemoveAt(GetHeadPosition()); }
    std::unique_ptr<T> RemoveTail() { return RemoveAt(GetTailPosition()); }
    void RemoveAll()
    {
        for (Node* n = head_; n; n = n->next)
            n->item.reset();
        head_ = nullptr;
        tail_ = nullptr;
        count_ = 0;
        FreeBlocks();
    }

    POSITION Find(const T* item, POSITION after = nullptr) const
    {
        Node* n = after ? ToNode(after)->next : head_;
        for (; n; n = n->next)
            if (n->item.get() == item)
                return ToPos(n);
        return nullptr;
    }
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= count_)
            return nullptr;
        Node* n = head_;
        while (index-- > 0)
            n = n->next;
        return ToPos(n);
    }

    // Moves every element of `other` to the end of this list.
    void AddTail(CTypedPtrList& other)
    {
        while (!other.IsEmpty())
            AddTail(other.RemoveHead());
    }

    // Range-for over borrowed element pointers.
    class Iterator {
    public:
        explicit Iterator(Node* n) : n_(n) {}
        T* operator*() const { return n_->item.get(); }
        Iterator& operator++()
        {
            n_ = n_->next;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return n_ != o.n_; }

    private:
        Node* n_;
    };
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }

    // An element copies through its copy constructor, which would cut off what a derived element
    // adds; a type without one (an interface) copies through its Clone.
    static std::unique_ptr<T> CopyElement(const T& item)
    {
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            if constexpr (std::is_polymorphic_v<T>)
                assert(typeid(item) == typeid(T));
            return std::make_unique<T>(item);
        } else {
            return item.Clone();
        }
    }

private:
    static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* ToNode(POSITION p) { return reinterpret_cast<Node*>(p); }
    void Swap(CTypedPtrList& o) noexcept
    {
        std::swap(head_, o.head_);
        std::swap(tail_, o.tail_);
        std::swap(count_, o.count_);
        std::swap(blocks_, o.blocks_);
        std::swap(free_, o.free_);
    }

    Node* NewNode(std::unique_ptr<T> item)
    {
        Node* n = free_;
        if (n) {
            free_ = n->next;
            n->item = std::move(item);
            n->prev = nullptr;
            n->next = nullptr;
            return n;
        }
        if (!blocks_ || blocks_->used == blocks_->capacity) {
            const unsigned capacity = blocks_ ? std::min(2 * blocks_->capacity, kLargestBlock) : kFirstBlock;
            void* memory = ::operator new(sizeof(Block) + capacity * sizeof(Node));
            blocks_ = new (memory) Block{blocks_, capacity, 0};
        }
        return new (blocks_->Nodes() + blocks_->used++) Node{std::move(item)};
    }
    // Every node's element is gone by now: the nodes hold only null pointers, which need no
    // destructor.
    void FreeBlocks() noexcept
    {
        while (blocks_) {
            Block* older = blocks_->older;
            ::operator delete(blocks_);
            blocks_ = older;
        }
        free_ = nullptr;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
    Block* blocks_ = nullptr;
    Node* free_ = nullptr; // removed nodes, linked by `next`
};
