#pragma once

// The run's part list: part records by value in a paged array of fixed capacity, numbered from 0
// in the order of addition, and the part-specific cutter diameters beside it.

#include <array>
#include <functional>
#include <string_view>

#include "engine/base/parray1.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// The list's bound error (2) and an allocation failure (3), reported as fatal messages without
// unwinding, so that the call in progress can finish what it stored.
int nestPartListError(int code);

class nestPartList {
public:
    explicit nestPartList(int capacity);

    int count() const { return parts_.count; }
    int capacity() const { return parts_.capacity(); }
    partToBeNested* at(int index) { return index >= 0 && index < count() ? parts_.at(index) : nullptr; }
    const partToBeNested* at(int index) const { return index >= 0 && index < count() ? parts_.at(index) : nullptr; }
    // The first part of the name without regard to letter case; -1 when none.
    int findNoCase(std::string_view name) const;
    // The first part of the name compared exactly; -1 when none.
    int findExact(std::string_view name) const;
    // Appends a copy and counts it; false when the index lies past the capacity (message 2).
    bool append(const partToBeNested& part);
    // Stores a copy at the index, making the pages up to it, without counting it; false past the
    // capacity (message 2).
    bool set(int index, const partToBeNested& part);
    // Removes the first part of the name (exact comparison); later parts move down.
    bool remove(std::string_view name);
    // Sorts n parts from first in place, exchanging whole records: each step moves the part that
    // compares highest (compare(a, b) < 0 puts b above a) to the end of the unsorted range. A
    // range outside the list changes nothing.
    void selectionSort(int first, int n,
                       const std::function<int(const partToBeNested&, const partToBeNested&)>& compare);

private:
    parray1<partToBeNested> parts_;
};

// A part's own cutter diameter, for the drawing input.
struct partSpecificCutterDia {
    std::array<char, 250> name{};
    double diameter = -1.0;
};

bool nestNamesEqualNoCase(std::string_view a, std::string_view b);

// A changed copy written back at its index; 1, or 0 past the capacity (message 2).
int nestPartListSet(nestPartList& list, int index, const partToBeNested& record);
// The counts of every listed part hold (nestPartCountsHold).
bool nestPartListCountsHold(const nestPartList& list);
// The index of the first part of the name compared exactly; -1 when none.
int nestPartListFind(std::string_view name, const nestPartList& list);
// 1 when the order strategies must see the part: a mirror option 1 to 3, the grid fits 3 and 5, a
// cluster element or a group part or member.
int nestPartNeedsOrderStrategy(const partToBeNested& record);

} // namespace zorafit
