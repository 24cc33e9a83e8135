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
    {318, "Successful return status"},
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
