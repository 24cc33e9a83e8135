/*
 * Stores the order's sheets and finds them by a linear search that returns the first match. The
 * walk over nested sheets keeps its position in the list object, so two walks cannot be
 * interleaved.
 */
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

nestSheetList::nestSheetList() : sheets_(10, nestSheetListCapacity, nullptr) {}

int nestSheetList::find(std::string_view name) const
{
    for (int i = 0; i < count(); ++i)
        if (sheets_.at(i)->nameView() == name) return i;
    return -1;
}

bool nestSheetList::append(const sheetRecord& sheet) { return sheets_.append(sheet) != nullptr; }

void nestSheetList::setNestedCountByName(const sheetRecord& sheet)
{
    int i = find(sheet.nameView());
    if (i >= 0) sheets_.at(i)->nestedCount = sheet.nestedCount;
}

bool nestSheetList::walkNested(std::string_view* name, int* nestedCount)
{
    // Starting from -1, the increment makes the first call look at index 0; later calls resume
    // after the sheet last returned.
    while (++walk_ < count()) {
        const sheetRecord* s = sheets_.at(walk_);
        if (s->nestedCount > 0) {
            if (name) *name = s->nameView();
            if (nestedCount) *nestedCount = s->nestedCount;
            return true;
        }
    }
    walk_ = -1;
    return false;
}

} // namespace zorafit
