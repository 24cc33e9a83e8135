/*
 * Keeps part records in a paged array and finds them by linear search, where the first match wins.
 * Appending does not check for a name already listed, so later duplicates stay hidden from the
 * searches until the first is removed. Removing and sorting move whole records between slots, so
 * an index or pointer taken before may then refer to another part.
 */
#include "engine/profiles/parts/nestPartList.h"

#include "engine/base/nestError.h"
#include "engine/base/nestInvariant.h"
#include "engine/base/nestMessageCatalogue.h"

#include <cctype>
#include <vector>

namespace zorafit {

int nestPartListError(int code)
{
    // Returns normally after reporting, so the failed store shows up only as the false or 0 its
    // caller gets.
    nestDispatchError(code, nestSeverity::fatal, nestOutput::shown, nestMessageFormat(code).text.data());
    return 0;
}

bool nestNamesEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    // The casts are needed because tolower is undefined for negative values other than EOF, which
    // a plain char above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

nestPartList::nestPartList(int capacity) : parts_(10, capacity, nestPartListError) {}

int nestPartList::findNoCase(std::string_view name) const
{
    for (int i = 0; i < count(); ++i)
        if (nestNamesEqualNoCase(at(i)->nameView(), name)) return i;
    return -1;
}

int nestPartList::findExact(std::string_view name) const
{
    for (int i = 0; i < count(); ++i)
        if (at(i)->nameView() == name) return i;
    return -1;
}

bool nestPartList::append(const partToBeNested& part) { return parts_.append(part) != nullptr; }

bool nestPartList::set(int index, const partToBeNested& part) { return parts_.setAt(index, part) != nullptr; }

int nestPartListSet(nestPartList& list, int index, const partToBeNested& record)
{
    // The record's counts must hold before it replaces the listed one; nestPartListCountsHold
    // tests the same rule over the whole list.
    NEST_INVARIANT(nestPartCountsHold(record));
    return list.set(index, record) ? 1 : 0;
}

bool nestPartListCountsHold(const nestPartList& list)
{
    for (int i = 0; i < list.count(); ++i)
        if (!nestPartCountsHold(*list.at(i))) return false;
    return true;
}

int nestPartListFind(std::string_view name, const nestPartList& list) { return list.findExact(name); }

int nestPartNeedsOrderStrategy(const partToBeNested& record)
{
    int mirror = record.type.mirrorOption;
    if (mirror >= 1 && mirror <= 3) return 1;
    if (record.fitType == 3 || record.fitType == 5) return 1;
    if (record.clusterBits & partClusterElement) return 1;
    return record.groupMode == 1 || record.groupMode == -1 || record.groupMode == -2 ? 1 : 0;
}

bool nestPartList::remove(std::string_view name)
{
    int i = findExact(name);
    if (i < 0) return false;
    // Removing B from A, B, C, D moves C to slot 1 and D to slot 2. The last slot is then reset so
    // that it keeps no moved-from record, which has to happen while the count still includes it.
    for (int k = i; k + 1 < count(); ++k) *parts_.at(k) = std::move(*parts_.at(k + 1));
    *parts_.at(count() - 1) = partToBeNested();
    --parts_.count;
    return true;
}

void nestPartList::selectionSort(int first, int n,
                                 const std::function<int(const partToBeNested&, const partToBeNested&)>& compare)
{
    parray1SelectionSort(parts_, first, n, compare);
}

} // namespace zorafit
