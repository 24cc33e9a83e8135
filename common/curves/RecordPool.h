#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tarnex::curves {

// Recycling pool for one fixed-size record type. With capacity 0 (the default) every
// request goes to the heap and every release frees at once; otherwise released blocks
// wait in the slots for reuse. The live count (blocks handed out and not released) is what
// tests check for leaks. When it drops to 0 the pool empties itself completely.
template <class T> class RecordPool {
public:
    using Callback = void (*)(T*);

    explicit RecordPool(Callback onRelease = nullptr) : onRelease_(onRelease) {}
    ~RecordPool() { Empty(); }
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // Takes effect when the pool is next rebuilt, that is when its live count is 0.
    void SetCapacity(int n) { capacity_ = n; }
    int Live() const { return live_; }
    int Cached() const
    {
        int n = 0;
        for (T* slot : slots_)
            n += slot ? 1 : 0;
        return n;
    }

    // A cached block (contents as released) or a new value-initialised one; null when the
    // heap is exhausted.
    T* Alloc()
    {
        if (live_ == 0)
            slots_.assign(capacity_ > 0 ? static_cast<std::size_t>(capacity_) : 0, nullptr);
        for (T*& slot : slots_) {
            if (slot) {
                T* block = slot;
                slot = nullptr;
                ++live_;
                return block;
            }
        }
        T* block = new (std::nothrow) T{};
        if (block)
            ++live_;
        return block;
    }

    // 0 for a null block, else 1.
    int Release(T* block)
    {
        if (!block)
            return 0;
        if (onRelease_)
            onRelease_(block);
        --live_;
        if (live_ == 0) {
            Empty();
            delete block;
            return 1;
        }
        for (T*& slot : slots_) {
            if (!slot) {
                slot = block;
                return 1;
            }
        }
        delete block;
        return 1;
    }

private:
    void Empty()
    {
        for (T* slot : slots_) {
            if (slot) {
                if (onRelease_)
                    onRelease_(slot);
                delete slot;
            }
        }
        slots_.clear();
    }

    std::vector<T*> slots_;
    int capacity_ = 0;
    int live_ = 0;
    Callback onRelease_;
};

// A new object owned by scope, or null when the heap is exhausted: the kernel reports a
// failed allocation as a null result rather than an exception.
template <class T> std::unique_ptr<T> NewOwned()
{
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace tarnex::curves
