#pragma once

// The members of a part group: each a listed part with its quantity in one copy of the group.

#include <cstdint>
#include <string>
#include <vector>

namespace zorafit {

inline constexpr int groupNestedOnlyInside = -1; // the member is nested only inside its group
inline constexpr int groupAlsoOnItsOwn = -2;     // the member is also nested on its own

inline constexpr int groupSequential = 2; // the group type placing members straight on the sheet
inline constexpr int groupReady = 0;
inline constexpr int groupPartlyPlaced = 1; // carried to the next sheet
inline constexpr int groupExhausted = -1;   // no further whole group can be made

struct groupMember {
    std::string name;          // up to 251 characters
    std::int16_t quantity = 0; // copies in one copy of the group
    int mode = groupNestedOnlyInside;
    // Kept by the group placement from sheet to sheet: copies still available for groups, copies
    // placed in groups so far, and those placed on the sheet in hand.
    int remaining = 0;
    int placedTotal = 0;
    int placedSheet = 0;

    bool operator==(const groupMember&) const = default;
};

struct partGroupMembers {
    int groupType = 0;   // as the caller passes it, read by the group placement
    int capacity = 0;    // the largest group size when the group was started
    int state = 0;       // groupReady, groupPartlyPlaced or groupExhausted
    int wholeGroups = 0; // groups completed since the members' totals were last summed
    std::vector<groupMember> members;

    int count() const { return static_cast<int>(members.size()); }
    bool operator==(const partGroupMembers&) const = default;
};

} // namespace zorafit
