/*
 * Shows clamp zones as grid text and turns typed text back into zone fields. Setup attaches the
 * caller's array and picks the display unit; until then no row has a zone. Zones stay in inches:
 * showing a limit multiplies by the factor and storing one divides by it.
 */
#include "config/ClampGridModel.h"

#include "platform/Numbers.h"
#include "platform/SharedTextIds.h"
#include "platform/Units.h"

namespace tarnex::config {

void CClampGridModel::Setup(bool inches, std::array<CClampZone, kClampRows>* zones)
{
    factor_ = inches ? 1.0 : kMmPerInch;
    decimals_ = inches ? 3 : 2;
    editable_ = true;
    zones_ = zones;
}

CString CClampGridModel::Caption(int column)
{
    static const char16_t* const captions[] = {u"", u"Enable", u"Min X", u"Min Y", u"Max X", u"Max Y"};
    return column >= 0 && column <= kColumns ? CString(captions[column]) : CString();
}

CClampZone* CClampGridModel::Zone(int row) const
{
    // Row 25 is element 24. Rows outside 1 to 25, and a grid not yet set up, give null.
    return zones_ && row >= 1 && row <= kClampRows ? &(*zones_)[size_t(row - 1)] : nullptr;
}

CString CClampGridModel::CellText(int row, int column) const
{
    const CClampZone* z = Zone(row);
    if (!z)
        return {};
    const float limits[] = {z->XMin, z->YMin, z->XMax, z->YMax};
    if (column == kEnable)
        return CString::Formatted(u"%i", z->Enabled);
    // The inner call builds the format for the outer one: three decimals give "%.3f".
    if (column >= kMinX && column <= kMaxY)
        return CString::Formatted(CString::Formatted(u"%%.%if", decimals_), limits[column - kMinX] * factor_);
    return {};
}

int CClampGridModel::StoreCell(int row, int column, const CString& text)
{
    CClampZone* z = Zone(row);
    if (!z || !editable_)
        return 0;
    CString trimmed = text;
    trimmed.Trim();
    double value = 0;
    // Text that is no number leaves the enable flag as it was without an error; a limit also keeps
    // its old value but reports the failure.
    if (!ParseDouble(trimmed.ToUtf8(), value))
        return column == kEnable ? 0 : kEnterNumber;
    float* limits[] = {&z->XMin, &z->YMin, &z->XMax, &z->YMax};
    if (column == kEnable)
        z->Enabled = value != 0 ? 1 : 0;
    else if (column >= kMinX && column <= kMaxY)
        *limits[column - kMinX] = float(value / factor_);
    return 0;
}

} // namespace tarnex::config
