#include "cad/CadConvertSettings.h"
#include "cad/CadFile.h"
#include "config/LaserReg.h"
#include "platform/Path.h"
#include "platform/draw/DrawSurface.h"

#include "DxfFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <fstream>

using cad_test::Dxf;
using tarnex::JoinPath;
using tarnex::ToNative;

namespace {

std::string HeaderTexts(const std::vector<std::string>& texts)
{
    Dxf d;
    d.Header("AC1015").Begin("ENTITIES");
    d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 144.5).G(21, 0.0);
    for (const std::string& t : texts)
        d.G(0, "TEXT").G(8, "0").G(10, 0.0).G(20, 0.0).G(40, 1.0).G(1, t);
    return d.End().Eof().Ascii();
}

CString WriteTemp(const std::string& name, const std::string& bytes)
{
    const CString path = JoinPath(tarnex::TempFolder(), CString::FromUtf8(name));
    std::ofstream(ToNative(path), std::ios::binary) << bytes;
    return path;
}

TEST(CadFile, TheUnfolderHeaderIsReadOnlyFromItsOwnFileName)
{
    struct Case {
        std::string file, units;
        int inch;
        double thickness;
        int selected;
    } cases[] = {
        {"KV_UNFOLD.DXF", "Units=MM", 0, 0.25, 0},
        {"KV_UNFOLD.DXF", "Units=feet", 1, 0.25, 0},
        {"kv_unfold.dxf", "Units=MM", 1, 0, 1},
    };
    for (const Case& c : cases) {
        const CString path = WriteTemp(c.file, HeaderTexts({"Thickness=0.25", c.units, "Name=Bracket 7"}));
        CCadFile f;
        f.Inch = 1;
        ASSERT_TRUE(f.ReadDxfDwg(path, {}));
        EXPECT_EQ(f.Inch, c.inch) << c.file << c.units;
        EXPECT_DOUBLE_EQ(f.Thickness, c.thickness);
        EXPECT_EQ(f.PartName.ToUtf8(), c.selected ? "" : "Bracket 7");
        for (const CTextEntity* t : f.Texts)
            EXPECT_EQ(t->Selected, c.selected);
        std::remove(ToNative(path).c_str());
    }
}

TEST(CadFile, UnitsFromExtentsCompareWithTheTravelLimit)
{
    for (const auto& [width, inch] : {std::pair{144.5, 1}, {144.6, 0}}) {
        Dxf d;
        d.Header("AC1015").Begin("ENTITIES").G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, width).G(21, 0.0);
        const CString path = WriteTemp("extents.dxf", d.End().Eof().Ascii());
        CadReadOptions o;
        o.UnitsFromExtents = true;
        o.MaxTravelX = 144.5;
        CCadFile f;
        ASSERT_TRUE(f.ReadDxfDwg(path, o));
        EXPECT_EQ(f.Inch, inch) << width;
        std::remove(ToNative(path).c_str());
    }
}

// A drawing's own unit decides before "CAD Units" and the extents, and a unit other than inch or
// millimetre is scaled into one of them; a drawing that declares none keeps the setting's.
TEST(CadFile, TheDeclaredUnitDecidesAndScales)
{
    struct Case {
        int insUnits, measurement; // -1: the variable is left out
        bool useDeclared;
        int inch;
        double width;
        CadUnitRule rule;
    } cases[] = {
        {4, 1, true, 0, 200, CadUnitRule::declared},    // millimetres, though the setting says inch
        {1, 1, true, 1, 200, CadUnitRule::declared},    // inches beat a metric $MEASUREMENT
        {6, 1, true, 0, 200000, CadUnitRule::declared}, // metres: 1000 mm each
        {5, -1, true, 0, 2000, CadUnitRule::declared},  // centimetres
        {2, -1, true, 1, 2400, CadUnitRule::declared},  // feet: 12 inches each
        {0, 1, true, 0, 200, CadUnitRule::declared},    // unitless: $MEASUREMENT says metric
        {0, 0, true, 1, 200, CadUnitRule::declared},    // unitless, English
        {-1, -1, true, 1, 200, CadUnitRule::extents},   // nothing declared: the extents rule
        {20, -1, true, 1, 200, CadUnitRule::extents},   // parsecs are no unit of a sheet
        {6, 1, false, 1, 200, CadUnitRule::extents},    // the caller says the unit: taken as it stands
    };
    for (const Case& c : cases) {
        Dxf d;
        d.Begin("HEADER").G(9, "$ACADVER").G(1, "AC1015");
        if (c.measurement >= 0)
            d.G(9, "$MEASUREMENT").G(70, std::to_string(c.measurement));
        if (c.insUnits >= 0)
            d.G(9, "$INSUNITS").G(70, std::to_string(c.insUnits));
        d.End().Begin("ENTITIES").G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 200.0).G(21, 0.0);
        const std::string bytes = d.End().Eof().Ascii();
        for (const std::string& form : {bytes, d.Binary()}) {
            const CString path = WriteTemp("units.dxf", form);
            CadReadOptions o;
            o.UseDeclaredUnit = c.useDeclared;
            // Without a declaration the extents say inch: the drawing is within the travel.
            o.UnitsFromExtents = true;
            o.MaxTravelX = 1e9;
            CCadFile f;
            f.Inch = 0;
            ASSERT_TRUE(f.ReadDxfDwg(path, o));
            EXPECT_EQ(f.Inch, c.inch) << c.insUnits << " " << c.measurement;
            EXPECT_NEAR(f.Width, c.width, 1e-6 * c.width) << c.insUnits;
            EXPECT_EQ(f.UnitRule, c.rule) << c.insUnits << " " << f.UnitRuleText().ToUtf8();
            std::remove(ToNative(path).c_str());
        }
    }
}

TEST(CadFile, LayersKeepTheirCaseAndMapWithoutIt)
{
    CCadFile f;
    CLayerItem* a = f.FindOrAddLayer(CString(u"Cut"));
    CLayerItem* b = f.FindOrAddLayer(CString(u"CUT"));
    CLayerItem* zero = f.FindOrAddLayer(CString(u"0"));
    EXPECT_NE(a, b);
    EXPECT_EQ(f.FindOrAddLayer(CString(u"Cut")), a);
    CadConvertSettings s{CLaserReg{}};
    s.Props.ProcessIdx = 1;
    auto row = std::make_unique<CLayerItem>();
    row->Name = CString(u"cut");
    row->Process = 3;
    s.Props.Layers.AddTail(std::move(row));
    f.MapLayers(s);
    EXPECT_EQ(a->Process, 3);
    EXPECT_EQ(b->Process, 3);
    EXPECT_EQ(zero->Process, 1);
}

TEST(CadFile, AnEmptyDrawingKeepsTheStartExtents)
{
    CCadFile f;
    f.ComputeExtents();
    EXPECT_DOUBLE_EQ(f.Size, 2e10);
    EXPECT_EQ(tarnex::cad::DrawingKind(CString(u"x.bin"), "AC1032"), "DWG");
    EXPECT_EQ(tarnex::cad::DrawingKind(CString(u"x.IGS"), "S"), "IGES");
}

// A line, a circle and a quarter arc drawn at 10 units a drawing unit, shifted by (1, 0): ink on
// each curve, none at the circle's centre or on the arc's missing three quarters.
TEST(CadFile, DrawEntitiesDrawsLinesArcsAndCircles)
{
    Dxf d;
    d.Header("AC1015").Begin("ENTITIES");
    d.G(0, "LINE").G(8, "0").G(10, -1.0).G(20, 2.0).G(11, 5.0).G(21, 2.0);
    d.G(0, "CIRCLE").G(8, "0").G(10, 3.0).G(20, 5.0).G(40, 2.0);
    d.G(0, "ARC").G(8, "0").G(10, 0.0).G(20, 7.5).G(40, 1.0).G(50, 0.0).G(51, 90.0);
    CCadFile drawing;
    ASSERT_TRUE(drawing.ReadDxfBytes(d.End().Eof().Ascii(), {}));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetupBottomLeft(100, 10, 10);
        drawing.DrawEntities(dc, 10, 1, 0);
    }
    // Ink within a pixel of the model point (x, y) once shifted.
    auto inked = [&](double x, double y) {
        const int px = 10 + int(std::lround((x + 1) * 10)), py = 89 - int(std::lround(y * 10));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((image.pixel(px + dx, py + dy) & 0xFFFFFF) != 0xFFFFFF)
                    return true;
        return false;
    };
    const double h = std::sqrt(0.5);
    struct Case {
        double x, y;
        bool ink;
    } cases[] = {
        {-1, 2, true},        {2, 2, true},     {5, 2, true},  {3, 7, true},       {5, 5, true},
        {1, 5, true},         {3, 3.02, true},  {3, 5, false}, {h, 7.5 + h, true}, {0, 8.5, true},
        {-h, 7.5 - h, false}, {-1, 7.5, false}, {4, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inked(c.x, c.y), c.ink) << c.x << " " << c.y;
}

} // namespace
