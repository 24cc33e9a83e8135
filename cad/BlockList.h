#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A list of records held by value in blocks of a few hundred: a drawing of many curves makes one
// allocation a block rather than one a record, and frees them all at once. A record stays where it
// was made until it is removed, so pointers to it stay valid; records are added and removed at the
// tail only. Iteration hands out pointers, as the lists of owned pointers do.
template <class T, std::size_t kBlock = 256> class CBlockList {
    struct Block {
        alignas(T) std::byte bytes[kBlock * sizeof(T)];
        T* At(std::size_t i) { return std::launder(reinterpret_cast<T*>(bytes + i * sizeof(T))); }
    };

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        Iterator(const CBlockList* list, std::size_t index) : list_(list), index_(index) {}
        T* operator*() const { return list_->At(index_); }
        Iterator& operator++()
        {
            ++index_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const CBlockList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    CBlockList() = default;
    CBlockList(const CBlockList&) = delete;
    CBlockList& operator=(const CBlockList&) = delete;
    CBlockList(CBlockList&& other) noexcept { Swap(other); }
    CBlockList& operator=(CBlockList&& other) noexcept
    {
        if (this != &other) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }
    ~CBlockList() { RemoveAll(); }

    int GetCount() const { return int(count_); }
    int GetSize() const { return int(count_); }
    bool IsEmpty() const { return count_ == 0; }
    T* GetHead() const { return count_ ? At(0) : nullptr; }
    T* GetTail() const { return count_ ? At(count_ - 1) : nullptr; }

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count_); }

    // A new record at the tail, made from the arguments.
    template <class... Args> T* AddTail(Args&&... args)
    {
        if (count_ == blocks_.size() * kBlock)
            blocks_.push_back(std::unique_ptr<Block>(new Block));
        T* made = new (blocks_[count_ / kBlock]->bytes + (count_ % kBlock) * sizeof(T)) T(std::forward<Args>(args)...);
        ++count_;
        return made;
    }
    void RemoveTail()
    {
        if (!count_)
            return;
        std::destroy_at(At(--count_));
        // One spare block is kept, so that a list emptied and filled again at a block's edge does
        // not allocate each time.
        if (blocks_.size() * kBlock >= count_ + 2 * kBlock)
            blocks_.pop_back();
    }
    void RemoveAll()
    {
        while (count_)
            std::destroy_at(At(--count_));
        blocks_.clear();
    }

private:
    T* At(std::size_t i) const { return blocks_[i / kBlock]->At(i % kBlock); }
    void Swap(CBlockList& o) noexcept
    {
        blocks_.swap(o.blocks_);
        std::swap(count_, o.count_);
    }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t count_ = 0;
};
