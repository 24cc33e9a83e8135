#pragma once

#include <vector>

class CConfigData;
class CNest;
class CNestLayout;

namespace tarnex::nest {

class CLayoutChoice;

// A valid layout of the nest at its place in the program.
struct CSheetInOrder {
    CNestLayout* Layout = nullptr;
    double Key = 0;   // what the configuration orders the sheets by
    int Position = 0; // 1-based in the nest's layout list
};

// The valid layouts in the order their program cuts them: by the configuration's criterion (number
// of parts, utilization or average part area, increasing or decreasing) when "Custom sheet order"
// is on, equal keys in layout order; in layout order otherwise. The NC writer writes the sheets
// in this order and the reports number them by it, so that a report's "Sheet 1" is the program's.
std::vector<CSheetInOrder> SheetsInProgramOrder(const CNest& nest, const CConfigData& config);
// The chosen layouts in the order their program cuts them, ordered as above.
std::vector<CSheetInOrder> SheetsInProgramOrder(const CNest& nest, const CConfigData& config,
                                                const CLayoutChoice& layouts);

} // namespace tarnex::nest
