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
    {210, "Error occured reading part file"},
    {318, "Successful return status"},
    {750, "An error occurred writing to the part file.  Make sure the destination drive is not full or write protected."},
    // End of part file
    // Configuration file.
    {2000, "Unable to open configuration file.\nDefault values will be used."},
    {2001, "File is not a valid configuration file.\nDefault values will be used."},
    {2014, "Configuration file is corrupt.\nDefault values will be used."},
    // End of configuration file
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
