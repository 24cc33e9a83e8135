/*
 * Edits one sheet's edge distances and clamp zones on copies taken in the constructor, which Apply
 * writes back. The form rows point at this object's own members, so saving a row changes the
 * copies and not the sheet. OnClampsChanged must follow a saved change of the check box for the
 * grid to take up its new state.
 */
#include "nestui/SheetBoundariesModel.h"

#include "config/LaserReg.h"
#include "nest/NestModel.h"
#include "nestui/NestDocument.h"

namespace tarnex::nestui {
namespace {
constexpr int kEdgeCaptionInch = 281, kEdgeCaptionMm = 282, kClampCaptionInch = 283, kClampCaptionMm = 284;
} // namespace

CSheetBoundariesModel::CSheetBoundariesModel(const CSheetEntry& entry, bool inches)
    : remnant_(entry.Remnant != 0), inches_(inches), xMin_(entry.XMin), yMin_(entry.YMin), xMax_(entry.XMax),
      yMax_(entry.YMax), clampsEnabled_(entry.ClampsEnabled), zones_(entry.ClampZones)
{
    grid_.Setup(inches, &zones_);
    grid_.SetEditable(clampsEnabled_ != 0);
    const bool remnant = remnant_;
    auto edge = [&](int id, const char16_t* label, float* member, double max, bool shown) {
        CFormRow row;
        row.Id = id;
        row.Label = label;
        row.Member = member;
        row.Units = FormUnits::Length;
        // A remnant's clearance takes any value; a rectangle's distances lie on the sheet.
        row.Range = remnant ? FormRange::None : FormRange::Exact;
        row.Max = max;
        row.Shown = [shown] { return shown; };
        return row;
    };
    rows_.push_back(edge(kIdXMin, u"XMin", &xMin_, entry.Length, !remnant));
    rows_.push_back(edge(kIdYMin, u"YMin", &yMin_, entry.Width, !remnant));
    rows_.push_back(edge(kIdXMax, u"XMax", &xMax_, entry.Length, !remnant));
    // This row stays for a remnant, whose single clearance is kept in yMax_; the other three are
    // hidden.
    rows_.push_back(edge(kIdYMax, remnant ? u"Remnant Edge Clearance" : u"Ymax", &yMax_, entry.Width, true));
    CFormRow clamps;
    clamps.Id = kIdClampsOn;
    clamps.Label = u"Clamp Zones Enabled";
    clamps.Kind = FormKind::Check;
    clamps.Member = &clampsEnabled_;
    rows_.push_back(clamps);
}

CString CSheetBoundariesModel::EdgeCaption() const { return StatusText(inches_ ? kEdgeCaptionInch : kEdgeCaptionMm); }

CString CSheetBoundariesModel::ClampCaption() const
{
    return StatusText(inches_ ? kClampCaptionInch : kClampCaptionMm);
}

// All four distances are written, so for a remnant the hidden ones return as they were read. The
// settings, which may be null, take the edge distances but not the clamp zones.
void CSheetBoundariesModel::Apply(CSheetEntry& entry, CLaserReg* settings) const
{
    entry.ClampsEnabled = clampsEnabled_;
    entry.ClampZones = zones_;
    entry.XMin = xMin_;
    entry.YMin = yMin_;
    entry.XMax = xMax_;
    entry.YMax = yMax_;
    if (settings) {
        settings->SheetEdgeXMin = xMin_;
        settings->SheetEdgeYMin = yMin_;
        settings->SheetEdgeXMax = xMax_;
        settings->SheetEdgeYMax = yMax_;
    }
}

} // namespace tarnex::nestui
