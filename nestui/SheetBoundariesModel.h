#pragma once

#include "config/ClampGridModel.h"
#include "config/ClampZone.h"
#include "platform/CString.h"
#include "platform/FormRow.h"

#include <array>
#include <vector>

class CLaserReg;
class CSheetEntry;

namespace tarnex::nestui {

// The "Sheet Boundaries" dialog of one sheet: its edge distances and its own clamp zones, worked
// on as a copy that reaches the sheet only on OK.
class CSheetBoundariesModel {
public:
    enum Id : int { kIdXMin = 1100, kIdXMax = 1101, kIdYMin = 1102, kIdYMax = 1099, kIdClampsOn = 1410 };

    CSheetBoundariesModel(const CSheetEntry& entry, bool inches);

    bool IsRemnant() const { return remnant_; }
    bool Inches() const { return inches_; }
    // The edge distances (a remnant shows the one clearance) and "Clamp Zones Enabled"; the
    // distances are kept in inches and shown through the rows' unit factor, and a rectangular
    // sheet's lie within its length and width.
    const std::vector<CFormRow>& Rows() const { return rows_; }
    // "Distance from Sheet Edges (in.)" or "(mm.)", "Sheet Clamp Zones (in.)" or "(mm.)".
    CString EdgeCaption() const;
    CString ClampCaption() const;

    config::CClampGridModel& Grid() { return grid_; }
    // "Clamp Zones Enabled" was changed (and saved): the grid takes edits only while on.
    void OnClampsChanged() { grid_.SetEditable(clampsEnabled_ != 0); }

    // OK after the rows were saved and checked: the sheet and the settings' edge distances.
    void Apply(CSheetEntry& entry, CLaserReg* settings) const;

private:
    bool remnant_;
    bool inches_;
    float xMin_, yMin_, xMax_, yMax_;
    int clampsEnabled_;
    std::array<CClampZone, config::kClampRows> zones_;
    config::CClampGridModel grid_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::nestui
