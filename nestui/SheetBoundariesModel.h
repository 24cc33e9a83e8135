#pragma once

#include "config/ClampZone.h"
#include "platform/CString.h"
#include "platform/SharedTextIds.h"
#include "platform/FormRow.h"

#include <array>
#include <vector>

class CLaserReg;
class CSheetEntry;

namespace tarnex::nestui {

inline constexpr int kClampRows = 25;

// The clamp-zone grid: one zone a row (1 to 25), the enable flag and four limits in the display
// unit.
class CClampGridModel {
public:
    enum Column : int { kEnable = 1, kMinX = 2, kMinY = 3, kMaxX = 4, kMaxY = 5 };
    static constexpr int kColumns = 5;

    void Setup(bool inches, std::array<CClampZone, kClampRows>* zones);
    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }
    static CString Caption(int column);
    // What the cell shows: "1" or "0", a limit with the unit's decimals.
    CString CellText(int row, int column) const;
    // 0, or 61713 for a limit that is no number (nothing stored). A read-only grid stores nothing.
    int StoreCell(int row, int column, const CString& text);

private:
    CClampZone* Zone(int row) const;

    std::array<CClampZone, kClampRows>* zones_ = nullptr;
    double factor_ = 1;
    int decimals_ = 3;
    bool editable_ = true;
};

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

    CClampGridModel& Grid() { return grid_; }
    // "Clamp Zones Enabled" was changed (and saved): the grid takes edits only while on.
    void OnClampsChanged() { grid_.SetEditable(clampsEnabled_ != 0); }

    // OK after the rows were saved and checked: the sheet and the settings' edge distances.
    void Apply(CSheetEntry& entry, CLaserReg* settings) const;

private:
    bool remnant_;
    bool inches_;
    float xMin_, yMin_, xMax_, yMax_;
    int clampsEnabled_;
    std::array<CClampZone, kClampRows> zones_;
    CClampGridModel grid_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::nestui
