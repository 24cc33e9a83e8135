#pragma once

// What the run reads of a part group before it nests: a member found by name, the group's copies
// limited by its members' copies, and the group's measures summed from its members.

#include <string_view>

#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// 1 with the member's index when the group has a member of the name (letter case ignored); else 0.
int groupFindMember(std::string_view name, const partToBeNested& group, int* index);

// The group's minimum and maximum copies become at most, for each listed member with a count per
// group above 0, the member's own copies divided by that count (whole groups only). The group is
// stored back at its index. 1; 0 for a part that is no group.
int groupLimitQuantities(partToBeNested& group, nestPartList& parts, int groupIndex);

// The group's measures become the sums of count per group times each listed member's; each
// member's placed total starts again at 0 and each member part takes the member's nesting mode
// (only inside the group, or also on its own). The group is stored back at its index. 1; 0 for a
// part that is no group.
int groupSumMemberTotals(partToBeNested& group, nestPartList& parts, int groupIndex);

} // namespace zorafit
