/*
 * Prepares a group before nesting by matching order parts to its member records by name. One pass
 * caps the group's copies by what its members allow, another sums its measures and restarts its
 * placement counts; both change the group handed in and then store it in the list.
 */
#include "engine/placement/group/groupQuantities.h"

#include <algorithm>
#include <iterator>

namespace zorafit {

int groupFindMember(std::string_view name, const partToBeNested& group, int* index)
{
    if (!group.group) return 0;
    const std::vector<groupMember>& members = group.group->members;
    // The first match wins, and index keeps its old value when there is none.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (nestNamesEqualNoCase(members[i].name, name)) {
            if (index) *index = static_cast<int>(i);
            return 1;
        }
    return 0;
}

int groupLimitQuantities(partToBeNested& group, nestPartList& parts, int groupIndex)
{
    if (group.groupMode != 1 || !group.group) return 0;
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& part = *parts.at(i);
        int m = 0;
        if (part.groupMode == 1 || !groupFindMember(part.nameView(), group, &m)) continue;
        const int count = group.group->members[static_cast<std::size_t>(m)].quantity;
        // Also keeps the divisions below from dividing by 0.
        if (count <= 0) continue;
        // Integer division drops the incomplete group: a member minimum of 7 at 2 per group allows
        // 3.
        group.minQuantity = std::min(group.minQuantity, part.minQuantity / count);
        group.maxQuantity = std::min(group.maxQuantity, part.maxQuantity / count);
    }
    nestPartListSet(parts, groupIndex, group);
    return 1;
}

int groupSumMemberTotals(partToBeNested& group, nestPartList& parts, int groupIndex)
{
    if (group.groupMode != 1 || !group.group) return 0;
    std::fill(std::begin(group.type.measures), std::end(group.type.measures), 0.0);
    for (groupMember& member : group.group->members) member.placedTotal = 0;
    // Reset together with placedTotal, because the copies missing from a partly placed group are
    // computed from both.
    group.group->wholeGroups = 0;
    for (int i = 0; i < parts.count(); ++i) {
        partToBeNested& part = *parts.at(i);
        int m = 0;
        if (part.groupMode == 1 || !groupFindMember(part.nameView(), group, &m)) continue;
        const groupMember& member = group.group->members[static_cast<std::size_t>(m)];
        for (std::size_t k = 0; k < std::size(group.type.measures); ++k)
            group.type.measures[k] += member.quantity * part.type.measures[k];
        part.groupMode = member.mode;
    }
    nestPartListSet(parts, groupIndex, group);
    return 1;
}

} // namespace zorafit
