/*
 * Wraps one std::vector and gives it signed int indexes and counts. The methods that pass values
 * by index quietly absorb a bad index, while ElementAt and operator[] hand out references and
 * throw on one. SetSize fills new slots with default values, and SetAtGrow and InsertAt use it to
 * close a gap before they write. Pointers, references and iterators into the array stop being
 * valid when a later call reallocates it.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

// A growable array of values. Out-of-range reads give a default value and out-of-range writes are
// ignored, so a bad index from a file can never reach memory outside the array.
template <class T> class CArray {
public:
    CArray() = default;
    CArray(std::initializer_list<T> items) : v_(items) {}

    int GetSize() const { return static_cast<int>(v_.size()); }
    int GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop running up to and including it makes no pass.
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    void SetSize(int size) { v_.resize(size < 0 ? 0 : static_cast<size_t>(size)); }
    void RemoveAll() { v_.clear(); }

    bool IsValidIndex(int i) const { return i >= 0 && i < GetSize(); }
    T GetAt(int i) const { return IsValidIndex(i) ? v_[static_cast<size_t>(i)] : T(); }
    void SetAt(int i, const T& value)
    {
        if (IsValidIndex(i))
            v_[static_cast<size_t>(i)] = value;
    }
    // Grows the array when `i` lies beyond its end.
    void SetAtGrow(int i, const T& value)
    {
        if (i < 0)
            return;
        // With 2 elements, SetAtGrow(5, x) resizes to 6: slots 2 to 4 hold default values and slot
        // 5 takes x.
        if (i >= GetSize())
            SetSize(i + 1);
        v_[static_cast<size_t>(i)] = value;
    }
    // The caller checks the index (IsValidIndex) before taking a reference.
    T& ElementAt(int i) { return v_.at(static_cast<size_t>(i)); }
    // A negative index turns into a huge size_t here, so at() throws std::out_of_range for it just
    // as for one past the end.
    const T& ElementAt(int i) const { return v_.at(static_cast<size_t>(i)); }
    T& operator[](int i) { return ElementAt(i); }
    const T& operator[](int i) const { return ElementAt(i); }

    int Add(const T& value)
    {
        v_.push_back(value);
        return GetSize() - 1;
    }
    int Append(const CArray& other)
    {
        // The size before the insert is the index at which the first appended element lands.
        const int first = GetSize();
        v_.insert(v_.end(), other.v_.begin(), other.v_.end());
        return first;
    }
    void Copy(const CArray& other) { v_ = other.v_; }
    void InsertAt(int i, const T& value, int count = 1)
    {
        if (i < 0 || count <= 0)
            return;
        // With 2 elements, InsertAt(4, x, 2) first pads to 4 and then adds two x, ending at 6. An
        // index equal to the size needs no padding and appends.
        if (i > GetSize())
            SetSize(i);
        v_.insert(v_.begin() + i, static_cast<size_t>(count), value);
    }
    void RemoveAt(int i, int count = 1)
    {
        if (!IsValidIndex(i) || count <= 0)
            return;
        // The end is cut to the size: with 5 elements, RemoveAt(3, 10) removes elements 3 and 4.
        const int end = std::min(GetSize(), i + count);
        v_.erase(v_.begin() + i, v_.begin() + end);
    }

    T* GetData() { return v_.data(); }
    const T* GetData() const { return v_.data(); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    std::vector<T>& Vector() { return v_; }
    const std::vector<T>& Vector() const { return v_; }

    friend bool operator==(const CArray& a, const CArray& b) { return a.v_ == b.v_; }

private:
    std::vector<T> v_;
};
