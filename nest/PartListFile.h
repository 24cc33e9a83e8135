#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The part lists imported into a group: XML ("PartList" with "Part" children) or text, one member
// a line.
namespace tarnex::nest {

struct CPartListItem {
    CString Name;
    int32_t Quantity = 1;
};

// Whether a list names a group file: the file name's extension is ".grp" in any case.
bool NamesGroupFile(const CString& path);

inline constexpr int kPartListCannotOpen = 207;
inline constexpr int kPartListMaxMembers = 100;

// kStatusSuccess, 207 when the file cannot be opened, or 212 at the first line that does not parse or names
// a group file; the members read before a failure stay in `items`. Reading stops at 100 members.
int ReadPartList(const CString& path, std::vector<CPartListItem>& items);
int ParsePartList(std::string_view bytes, std::vector<CPartListItem>& items);

} // namespace tarnex::nest
