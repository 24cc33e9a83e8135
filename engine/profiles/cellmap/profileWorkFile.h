#pragma once

// Profile work files (".off" grown outlines, ".org" outlines as drawn): a count, then one record per
// analysed orientation holding that orientation's profiles, already rotated, with their box. The
// part analysis writes them beside the cell maps; the exact placement steps read them back as
// contour sets through the current work store.

#include <string>
#include <vector>

#include "engine/geometry/travel/contourSet.h"
#include "engine/profiles/cellmap/cmapWorkStore.h"

namespace zorafit {

// The engine's work folder, "/", the part's work name, the extension.
std::string profileWorkFilePath(const std::string& workName, const std::string& extension);

// Reads one orientation record into set (kind is the caller's) and its stored box; 1, or 0 at the
// first short read or at a value no drawing can hold (a count below 0, a value that is not finite).
// An entity of another kind than line, circle or arc carries no values. Nothing is allocated ahead
// of the bytes read.
int contourSetReadFromWorkFile(cmapByteSource& file, contourSet& set, nestBox& box);

// The whole file from the current work store: every record its header announces. 0 when the file
// is missing or any record is short or damaged; sets then holds nothing.
int profileWorkFileLoad(const std::string& path, std::vector<contourSet>& sets);

} // namespace zorafit
