#pragma once

// The group file (".grp"): a member count, then one line per member part file with its quantity
// and a flag (also nested on its own).

#include <string>
#include <string_view>
#include <vector>

namespace zorafit {

struct groupFileMember {
    std::string name;
    int quantity = 0;
    int flag = 0;
};

struct groupFile {
    std::vector<groupFileMember> members;
    int lineNumber = 0; // where the reading stopped
};

enum groupStatus {
    groupRead = 0,
    groupDamaged = -1,   // fewer member lines than announced, or a name longer than its field
    groupNotOpened = -2, // no ".grp" extension, or the file can't be opened
};

// Longest member name the record holds.
inline constexpr std::size_t groupNameLimit = 255;

int groupFileRead(const std::string& path, groupFile& group);
int groupReadText(std::string_view text, groupFile& group);

} // namespace zorafit
