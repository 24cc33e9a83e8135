#pragma once

#include "config/ClampZone.h"
#include "platform/CString.h"

#include <array>

namespace tarnex::config {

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

} // namespace tarnex::config
