#pragma once

// The members of a part group: each a listed part with its quantity in one copy of the group.

#include <cstdint>
#include <string>
#include <vector>

namespace zorafit {

inline constexpr int groupNestedOnlyInside = -1; // the member is nested only inside its group
inline constexpr int groupAlsoOnItsOwn = -2;     // the member is also nested on its own

struct groupMember {
    std::string name;           // up to 251 characters
    std::int16_t quantity = 0;  // copies in one copy of the group
    int mode = groupNestedOnlyInside;
    int toPlace = 0;            // run counters, kept by the group placement
    int placed = 0;
    int placedAgain = 0;

    bool operator==(const groupMember&) const = default;
};

struct partGroupMembers {
    int groupType = 0; // as the caller passes it, read by the group placement
    int capacity = 0;  // the largest group size when the group was started
    std::vector<groupMember> members;

    int count() const { return static_cast<int>(members.size()); }
    bool operator==(const partGroupMembers&) const = default;
};

} // namespace zorafit
