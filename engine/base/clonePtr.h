#pragma once

// An owning pointer with value semantics: copying the holder copies the pointee, moving hands it
// over, and null is allowed. A record that owns its children through holders copies with its
// defaulted copy constructor and assignment, so a field added later is copied without anyone
// remembering to. Constness reaches the pointee: a const record gives its children out const.
// Standard C++ only and header-only, at the engine's lowest layer, which the application reaches
// too: both build their records on it.

#include <cstddef>
#include <memory>
#include <utility>

// Copies a pointee with its copy constructor.
template <class T> struct clonePtrCopier {
    std::unique_ptr<T> operator()(const T& value) const { return std::make_unique<T>(value); }
};

// Copier is called with the pointee and returns the new owner as a std::unique_ptr, whose deleter
// the holder keeps: a pointee with copy rules of its own (a tracked allocation, a member list that
// does not copy, a polymorphic type that would be sliced) names its copier here.
template <class T, class Copier = clonePtrCopier<T>> class clonePtr {
public:
    using owner_type = decltype(std::declval<const Copier&>()(std::declval<const T&>()));
    using element_type = T;

    clonePtr() noexcept = default;
    clonePtr(std::nullptr_t) noexcept {}
    // Takes over what the owner holds.
    clonePtr(owner_type owner) noexcept : owner_(std::move(owner)) {}
    clonePtr(const clonePtr& other) : owner_(other.copyOwner()) {}
    clonePtr(clonePtr&&) noexcept = default;
    // The copy is made before the old pointee goes, so a failed copy leaves the holder as it was.
    clonePtr& operator=(const clonePtr& other)
    {
        if (this != &other) owner_ = other.copyOwner();
        return *this;
    }
    clonePtr& operator=(clonePtr&&) noexcept = default;
    clonePtr& operator=(std::nullptr_t) noexcept
    {
        owner_.reset();
        return *this;
    }
    ~clonePtr() = default;

    T* get() noexcept { return owner_.get(); }
    const T* get() const noexcept { return owner_.get(); }
    T& operator*() { return *owner_; }
    const T& operator*() const { return *owner_; }
    T* operator->() noexcept { return owner_.get(); }
    const T* operator->() const noexcept { return owner_.get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(owner_); }

    void reset() noexcept { owner_.reset(); }
    void reset(owner_type owner) noexcept { owner_ = std::move(owner); }
    // Hands the pointee out to an owner of its own; the holder is null afterwards.
    [[nodiscard]] owner_type release() noexcept { return std::move(owner_); }
    void swap(clonePtr& other) noexcept { owner_.swap(other.owner_); }

    friend bool operator==(const clonePtr& holder, std::nullptr_t) noexcept { return !holder.owner_; }
    // Equal values: both null, or both pointees equal.
    friend bool operator==(const clonePtr& a, const clonePtr& b) requires requires(const T& value) { value == value; }
    {
        return a.owner_ && b.owner_ ? *a.owner_ == *b.owner_ : !a.owner_ && !b.owner_;
    }

private:
    owner_type copyOwner() const { return owner_ ? Copier{}(*owner_) : owner_type{}; }

    owner_type owner_;
};
