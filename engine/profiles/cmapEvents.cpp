/*
 * Keeps the crossings of a grid in one event list per scan line. The set must be initialised
 * first; events may then be appended in any order, and a list is sorted before its spans are read.
 */
#include "engine/profiles/cmapEvents.h"

#include <algorithm>

#include "engine/api/base/parray1.h"
#include "engine/profiles/cellMap.h"

namespace zorafit {

bool cmapEventSetInit(cmapEventSet& set, int rows, int columns, int capacity)
{
    if (rows < 1 || columns < 1 || rows > cmapMaxCells) return false;
    set.capacity = capacity;
    set.columns = columns;
    // Rows lie between scan lines, so 3 rows need 4 lists, numbered 0 to 3.
    set.lists.assign(static_cast<std::size_t>(rows) + 1, {});
    return true;
}

void cmapEventAppend(cmapEventSet& set, int line, cmapEvent event)
{
    std::vector<cmapEvent>& list = set.lists[static_cast<std::size_t>(line)];
    // A lost event would open a hole in a part, so a full list stops the map.
    if (static_cast<int>(list.size()) >= set.capacity) {
        parray1DefaultError(parray1IndexRefused);
        return;
    }
    list.push_back(event);
}

void cmapSortEvents(std::vector<cmapEvent>& list)
{
    std::sort(list.begin(), list.end(), [](const cmapEvent& a, const cmapEvent& b) {
        // At one column the state value decides. Events equal in both may come out in any order,
        // whatever their side or id.
        return a.column != b.column ? a.column < b.column : a.state < b.state;
    });
}

const char* cmapEventStateText(int state)
{
    switch (state) {
    case cmapEnterMaterial: return "EM";
    case cmapLeaveMaterial: return "XM";
    case cmapEnterVoid: return "EV";
    case cmapLeaveVoid: return "XV";
    default: return "UK";
    }
}

} // namespace zorafit
