/*
 * Checks the model behind the sheet boundary form: a test fills a CSheetEntry, builds a
 * CSheetBoundariesModel from it and reads back rows, captions and clamp grid cells. The model's
 * second argument picks the display unit, true for inches and false for millimetres. Edits stay in
 * the model until Apply carries them to the sheet and the settings.
 */
#include "nestui/SheetBoundariesModel.h"

#include "config/LaserReg.h"
#include "nest/NestModel.h"
#include "platform/SharedTextIds.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nestui;
using tarnex::config::CClampGridModel;

// Throws on an unknown id, so the asking test fails instead of going on with a wrong row.
const tarnex::CFormRow& RowOf(const CSheetBoundariesModel& m, int id)
{
    for (const tarnex::CFormRow& r : m.Rows())
        if (r.Id == id)
            return r;
    throw std::logic_error("no row");
}

TEST(SheetBoundaries, RemnantShowsOneClearanceThatTakesAnyValue)
{
    CSheetEntry remnant;
    remnant.Remnant = 1;
    CSheetBoundariesModel m(remnant, true);
    for (int id : {CSheetBoundariesModel::kIdXMin, CSheetBoundariesModel::kIdXMax, CSheetBoundariesModel::kIdYMin})
        EXPECT_FALSE(RowOf(m, id).IsShown()) << id;
    const tarnex::CFormRow& clearance = RowOf(m, CSheetBoundariesModel::kIdYMax);
    EXPECT_TRUE(clearance.IsShown());
    EXPECT_EQ(clearance.Label, CString(u"Remnant Edge Clearance"));
    EXPECT_EQ(clearance.Range, tarnex::FormRange::None);
}

TEST(SheetBoundaries, RectangleDistancesLieOnTheSheet)
{
    CSheetEntry sheet;
    sheet.Length = 120;
    sheet.Width = 60;
    CSheetBoundariesModel m(sheet, true);
    const tarnex::CFormRow& xMin = RowOf(m, CSheetBoundariesModel::kIdXMin);
    EXPECT_TRUE(xMin.IsShown());
    EXPECT_EQ(xMin.Range, tarnex::FormRange::Exact);
    // The X limit comes from Length and the Y limit from Width, here 120 and 60.
    EXPECT_EQ(xMin.Max, 120.0);
    EXPECT_EQ(RowOf(m, CSheetBoundariesModel::kIdYMax).Max, 60.0);
    EXPECT_EQ(RowOf(m, CSheetBoundariesModel::kIdYMax).Label, CString(u"Ymax"));
    EXPECT_EQ(m.EdgeCaption(), CString(u"Distance from Sheet Edges (in.)"));
}

TEST(SheetBoundaries, MetricShowsMillimetresAndStoresInchesOnOkOnly)
{
    CSheetEntry sheet;
    sheet.XMin = 0.5f;
    sheet.ClampZones[0].Enabled = 1;
    sheet.ClampZones[0].XMax = 0.5f;
    CLaserReg settings;
    CSheetBoundariesModel m(sheet, false);
    EXPECT_EQ(m.ClampCaption(), CString(u"Sheet Clamp Zones (mm.)"));
    EXPECT_EQ(RowOf(m, CSheetBoundariesModel::kIdXMin).UnitFactor(true), 25.4);
    CClampGridModel& grid = m.Grid();
    // Grid row 1 is ClampZones[0]: 0.5 in. x 25.4 = 12.70 mm.
    EXPECT_EQ(grid.CellText(1, CClampGridModel::kMaxX), CString(u"12.70"));
    EXPECT_EQ(grid.CellText(1, CClampGridModel::kEnable), CString(u"1"));
    // StoreCell returns 0 for text it takes; text that is no number gives kEnterNumber and leaves
    // the cell as it was.
    EXPECT_EQ(grid.StoreCell(1, CClampGridModel::kMaxX, u"25.40"), 0);
    EXPECT_EQ(grid.StoreCell(1, CClampGridModel::kMinY, u"wide"), tarnex::kEnterNumber);
    EXPECT_EQ(grid.CellText(1, CClampGridModel::kMinY), CString(u"0.00"));
    // Cancel: the sheet was never touched.
    EXPECT_EQ(sheet.ClampZones[0].XMax, 0.5f);
    m.Apply(sheet, &settings);
    // The 25.40 mm typed above come back as 25.40 / 25.4 = 1 inch; the float comparison allows for
    // rounding in the conversion.
    EXPECT_FLOAT_EQ(sheet.ClampZones[0].XMax, 1.0f);
    EXPECT_EQ(sheet.XMin, 0.5f);
    EXPECT_EQ(settings.SheetEdgeXMin, 0.5f);
}

TEST(SheetBoundaries, GridTakesNoEditsWithClampsOff)
{
    CSheetEntry sheet;
    sheet.ClampsEnabled = 0;
    CSheetBoundariesModel m(sheet, true);
    EXPECT_FALSE(m.Grid().Editable());
    m.Grid().StoreCell(2, CClampGridModel::kMinX, u"3");
    // The refused edit shows in the cell, which keeps its zero; inches have three decimals,
    // millimetres two.
    EXPECT_EQ(m.Grid().CellText(2, CClampGridModel::kMinX), CString(u"0.000"));
    EXPECT_EQ(CClampGridModel::Caption(CClampGridModel::kEnable), CString(u"Enable"));
}

} // namespace
