#pragma once

#include <string_view>
#include <vector>

namespace tarnex::nc {

// The colour indexes of the NC editor: what each part of a line is.
enum NcColour : int {
    kNcWhiteSpace = 0,
    kNcBackground = 1,
    kNcNormal = 2,
    kNcMargin = 3,
    kNcSelectionBack = 4,
    kNcSelectionText = 5,
    kNcKeyword = 6,
    kNcComment = 7,
    kNcGCode = 8,
    kNcMCode = 9,
    kNcLineNumber = 10,
    kNcProgramNumber = 11,
    kNcVariable = 12,
};

// From `Column` on, the line takes colour `Colour` (up to the next block).
struct NcColourBlock {
    int Column = 0;
    int Colour = kNcNormal;
    friend bool operator==(const NcColourBlock&, const NcColourBlock&) = default;
};

// The colour blocks of one program line, in column order. Text before the first block has none.
std::vector<NcColourBlock> NcLineColours(std::string_view line);

} // namespace tarnex::nc
