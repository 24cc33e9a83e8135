#pragma once

// The run's list of part drawings: each drawing the order's parts are drawn from, with how many
// parts use it and the base name of its cache files, names compared exactly; the cache of those
// drawings.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/base/nestEngine.h"
#include "engine/base/parray1.h"

namespace zorafit {

struct partDrawing {
    std::string_view nameView() const { return name.data(); }

    std::array<char, 250> name{};
    std::int32_t useCount = 0;
    std::array<char, 250> cacheBaseName{};
};

using partDrawingList = parray1<partDrawing>;

// A new empty list in place of any earlier one, of the part list's capacity.
void dwgPartDrawingListCreate(nestEngine& engine);
// Counts one more use of a listed drawing, or lists it with one use (making the list when there
// is none); 0 when the list is full (message 2).
int dwgPartDrawingListAdd(nestEngine& engine, std::string_view name);
// The index of the drawing; -1 when it is not listed.
int dwgPartDrawingIndex(nestEngine& engine, std::string_view name);
// 1 when exactly one drawing is listed.
int dwgPartDrawingListIsSingle(nestEngine& engine);
// Releases the list; nothing when there is none.
void dwgFreePartDrawingList(nestEngine& engine);
// The list; 0 with null when there is none.
int nestGetPartDrawingList(nestEngine& engine, partDrawingList** out);

// Writes every listed drawing into its cache file ("pdwg" and its index, ".org"): a drawing that
// cannot be had is skipped, a file that cannot be written reports 611; then fetches read the
// cache. 1.
int dwgCachePartDrawings(nestEngine& engine);
// At the end of a run: deletes every listed drawing's work files, releases the list and tells
// the fetch that the cache is gone. 1.
int dwgRemovePartDrawings(nestEngine& engine);

} // namespace zorafit
