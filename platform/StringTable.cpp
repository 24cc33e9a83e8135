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
    {132, "mm./min."},
    // Part file
    {171, "Unable to open part file."},
    {210, "Error occured reading part file"},
    {318, "Successful return status"},
    // Part editing: custom leads, tabs, precut edge
    {333, "Unable to open lead in file"},
    {334, "Error occured reading lead in file"},
    {399, "Selected segment is too short to add a part tab."},
    {402, "Requested tab is too close to an existing tab. "},
    {707, "No valid linear edge at Y = 0 found."},
    {708, "Multiple valid edges found, choose another side."},
    // End of part editing
    {750,
     "An error occurred writing to the part file.  Make sure the destination drive is not full or write protected."},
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
    // Configuration sets
    {2004, "Configuration with that name already exists. Overwrite?"},
    {2005, "Are you sure you want to delete the current configuration ?"},
    {2006, "Cannot delete the current configuration, only 1 file exists.  Create a new configuration before deleting "
           "the current."},
    // End of configuration sets
    {2014, "Configuration file is corrupt.\nDefault values will be used."},
    // End of configuration file
    // Display units and dialog checks
    {7074, "mm."},
    {7075, "in."},
    {8122, "Please enter a frequency between %d and %d,\n or a frequency between %d and %d."},
    {61712, "Enter an integer."},
    {61713, "Enter a number."},
    {61714, "Enter an integer between %1 and %2."},
    {61715, "Enter a number between %1 and %2."},
    // End of display units and dialog checks
};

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
