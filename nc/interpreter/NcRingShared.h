#pragma once

#include <memory>
#include <type_traits>

// A value the slots of the state ring hold in common until one of them changes it: most blocks
// change neither the process nor the transform, so a slot taken over another copies a pointer
// instead of the whole value, and a change copies the value once for the slot that makes it.
template <class T> class CNcRingShared {
public:
    CNcRingShared() requires std::is_default_constructible_v<T> : value_(std::make_shared<T>()) {}
    // A value that needs what only a run knows holds nothing until the run sets it.
    CNcRingShared() requires(!std::is_default_constructible_v<T>) = default;
    explicit CNcRingShared(const T& value) : value_(std::make_shared<T>(value)) {}
    CNcRingShared(const CNcRingShared&) = default;
    CNcRingShared& operator=(const CNcRingShared& other)
    {
        if (value_ != other.value_)
            value_ = other.value_;
        return *this;
    }

    const T& Get() const { return *value_; }
    // The value to change, this slot's own from now on. The reference serves until the slot is
    // next copied: a change made after that would reach the copy too.
    T& Edit()
    {
        if (value_.use_count() > 1)
            value_ = std::make_shared<T>(*value_);
        return *value_;
    }

private:
    std::shared_ptr<T> value_;
};
