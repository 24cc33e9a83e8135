#pragma once

// Members that a record's defaulted copy leaves out. A record copies with `= default` and marks
// the few members a copy must not take by their type, with the reason beside the declaration:
//
//   NotCopied<T>      the record's own identity (a layout's number, its undo history): a copy
//                     starts from the member's initial value and assigning a record keeps the
//                     target's own value.
//   ClearedOnCopy<T>  values derived from the record or pointing into it (run data, caches,
//                     borrowed links): a copy and an assignment both give the initial value, to be
//                     made again from the copy when needed.
//
// Moving a record moves these members too: a move hands the whole record over. A class member
// keeps its own interface (the wrapper derives from it); any other member converts to and from
// its value. One such member set from another of the same type is a record copy to the wrapper
// and takes nothing: set it from the value (`a = T(b)`). Standard C++ only and header-only.

#include <type_traits>
#include <utility>

namespace tarnex::detail {

enum class CopyExclusion { KeepOwn, Clear };

template <class T, CopyExclusion Rule, bool IsClass = std::is_class_v<T>> class CopyExcluded;

// A class member: default-constructed on copy.
template <class T, CopyExclusion Rule> class CopyExcluded<T, Rule, true> : public T {
public:
    using T::T;
    using T::operator=;
    CopyExcluded() : T() {}
    CopyExcluded(const CopyExcluded&) : T() {}
    CopyExcluded(CopyExcluded&&) = default;
    CopyExcluded& operator=(const CopyExcluded&)
    {
        if constexpr (Rule == CopyExclusion::Clear)
            static_cast<T&>(*this) = T();
        return *this;
    }
    CopyExcluded& operator=(CopyExcluded&&) = default;
    ~CopyExcluded() = default;
};

// A plain value: a copy gives the value the member was initialised with.
template <class T, CopyExclusion Rule> class CopyExcluded<T, Rule, false> {
public:
    constexpr CopyExcluded() = default;
    constexpr CopyExcluded(T value) : value_(value), initial_(value) {}
    constexpr CopyExcluded(const CopyExcluded& other) : value_(other.initial_), initial_(other.initial_) {}
    constexpr CopyExcluded(CopyExcluded&&) = default;
    constexpr CopyExcluded& operator=(const CopyExcluded&)
    {
        if constexpr (Rule == CopyExclusion::Clear)
            value_ = initial_;
        return *this;
    }
    constexpr CopyExcluded& operator=(CopyExcluded&&) = default;
    // These give the value, so that `a = b = value` sets both.
    constexpr T& operator=(T value) { return value_ = value; }
    constexpr T& operator+=(T value) { return value_ += value; }
    constexpr T& operator-=(T value) { return value_ -= value; }
    constexpr operator T&() { return value_; }
    constexpr operator const T&() const { return value_; }
    constexpr T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_{};
    T initial_{};
};

} // namespace tarnex::detail

template <class T> using NotCopied = tarnex::detail::CopyExcluded<T, tarnex::detail::CopyExclusion::KeepOwn>;
template <class T> using ClearedOnCopy = tarnex::detail::CopyExcluded<T, tarnex::detail::CopyExclusion::Clear>;
