#include "platform/StringTable.h"

#include <algorithm>
#include <iterator>

namespace tarnex {
namespace {

struct Entry {
    int id;
    std::string_view text;
};

// Sorted by id.
constexpr Entry kEntries[] = {
    // Part file
    {171, "Unable to open part file."},
    // Nest job files: nest, group, sheet and part-list files
    {207, "Unable to Open the specified file, try again!"},
    // End of nest job files
    {210, "Error occured reading part file"},
    // Nest job files
    {212, "Parts List does not have correct format!"},
    {228, "Unable to open group file"},
    {229, "Error occured reading group file"},
    {230, "Error occured reading nest file"},
    {231, "Unable to open sheet file"},
    {232, "Error occured reading sheet file"},
    {235, "Unable to open nest file"},
    {266, "Nest file is not compatible with this software version"},
    {267, "Sheet file is not compatible with this software version"},
    {285, "Part file [%s] cannot be found.  Do you want to search for this file?"},
    {286, "Group file [%s] cannot be found.  Do you want to search for this file?"},
    // End of nest job files
    {318, "Successful return status"},
    // Part editing: custom leads, tabs, precut edge
    {333, "Unable to open lead in file"},
    {334, "Error occured reading lead in file"},
    {399, "Selected segment is too short to add a part tab."},
    {402, "Requested tab is too close to an existing tab. "},
    {707, "No valid linear edge at Y = 0 found."},
    {708, "Multiple valid edges found, choose another side."},
    // End of part editing
    // Part groups
    {710, "Part does not have an outline, it cannot be used in a group."},
    {717, "Part has preprocessed features, it cannot be used in a group."},
    // End of part groups
    {750,
     "An error occurred writing to the part file.  Make sure the destination drive is not full or write protected."},
    // Nest job files
    {751,
     "An error occurred writing to the nest file.  Make sure the destination drive is not full or write protected."},
    {752,
     "An error occurred writing to the group file.  Make sure the destination drive is not full or write protected."},
    // End of nest job files
    // End of part file
    // Corner loops
    {757, "Unable to add corner loop to vector."},
    {758, "Corner loops can only be added to exterior features."},
    {759, "Corner loops cannot be added to inside corners."},
    {760, "Unable to find intersection, angle may be too acute."},
    {761, "Unable to delete loop, internal error."},
    {762, "Nothing done"},
    // End of corner loops
    // Configuration file.
    {2000, "Unable to open configuration file.\nDefault values will be used."},
    {2001, "File is not a valid configuration file.\nDefault values will be used."},
    {2014, "Configuration file is corrupt.\nDefault values will be used."},
    // End of configuration file
};

// Several subsystems add their texts here; a lookup by binary search needs them sorted and unique.
static_assert(std::is_sorted(std::begin(kEntries), std::end(kEntries),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));
static_assert(std::adjacent_find(std::begin(kEntries), std::end(kEntries),
                                 [](const Entry& a, const Entry& b) { return a.id == b.id; }) == std::end(kEntries));

} // namespace

std::string_view StringTableText(int id)
{
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                               [](const Entry& e, int key) { return e.id < key; });
    if (it != std::end(kEntries) && it->id == id)
        return it->text;
    return {};
}

} // namespace tarnex
