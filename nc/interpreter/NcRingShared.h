#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

// A value the slots of the state ring hold alike until one of them changes it. Every change takes
// a stamp no other change has taken, so two slots with the same stamp hold the same value and a
// slot copied over another skips it: most blocks change neither the process nor the transform.
template <class T> class CNcRingShared {
public:
    CNcRingShared() requires std::is_default_constructible_v<T> : stamp_(NextStamp()) {}
    explicit CNcRingShared(const T& value) : value_(value), stamp_(NextStamp()) {}
    CNcRingShared(const CNcRingShared&) = default;
    CNcRingShared& operator=(const CNcRingShared& other)
    {
        if (stamp_ != other.stamp_) {
            value_ = other.value_;
            stamp_ = other.stamp_;
        }
        return *this;
    }

    const T& Get() const { return value_; }
    // The value to change. The reference serves until the slot is next copied: a change made after
    // that would not reach the copy's stamp.
    T& Edit()
    {
        stamp_ = NextStamp();
        return value_;
    }

private:
    static uint64_t NextStamp()
    {
        static std::atomic<uint64_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    T value_;
    uint64_t stamp_;
};
