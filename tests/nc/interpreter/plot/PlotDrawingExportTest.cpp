// A plotted sheet written as a drawing and read back by the program's own DXF reader.
#include "cad/CadFile.h"
#include "common/curves/CurveMeasure.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/interpreter/plot/PlotDrawingExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using tarnex::nc::CMoveBlk;
using tarnex::nc::CSheetData;

// Beam-off moves (odd kinds and 12) on "NONCUTTING", beam-on moves on "CUTTING"; a clockwise arc
// keeps its direction, and a move of an unknown kind draws nothing but moves the current point.
CSheetData SampleSheet()
{
    CSheetData sheet;
    auto add = [&](int kind, float x, float y, float cx = 0, float cy = 0) {
        auto m = std::make_unique<CMoveBlk>();
        m->Set(kind, x, y, cx, cy);
        sheet.moves.push_back(std::move(m));
    };
    add(12, 1, 0);                                       // rapid, head raised: 1
    add(2, 3, 0);                                        // beam-on line: 2
    add(6, 4, -1, 3, -1);                                // clockwise beam-on quarter from 90 to 0 degrees: pi/2
    add(9, 4, -1, 4.5f, -1);                             // clockwise beam-off full circle of radius 0.5: pi
    add(4 | tarnex::nc::kMoveRepositioned, 5, 0, 5, -1); // counter-clockwise from 180 to 90 degrees: 3 pi/2
    add(13, 7, 7);                                       // no drawing
    add(3, 8, 7);                                        // beam-off line: 1
    sheet.minX = 0, sheet.maxX = 8, sheet.minY = -1.5, sheet.maxY = 7;
    return sheet;
}

struct LayerLengths {
    std::map<std::string, double> length;
    std::map<std::string, int> count;
};

LayerLengths ReadBack(const std::string& path)
{
    CCadFile drawing;
    const CadReadResult result = drawing.ReadDxfDwg(CString(path.c_str()), {});
    EXPECT_TRUE(result) << result.detail.ToUtf8();
    LayerLengths out;
    for (const CEntityData* e : drawing.Entities) {
        out.length[e->Layer->Name.ToUtf8()] += CurveLength(e->Geometry.get());
        ++out.count[e->Layer->Name.ToUtf8()];
    }
    return out;
}

TEST(PlotDrawingExport, MovesLandOnTheirLayersAndReadBackInEitherUnit)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tarnex-plot-dxf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const CSheetData sheet = SampleSheet();
    for (int inch : {1, 0}) {
        const double scale = inch ? 1.0 : 25.4;
        const std::string path = (folder / (inch ? "sheet.dxf" : "sheet-mm.DXF")).string();
        CPlotExportFile exporter;
        std::string error;
        ASSERT_EQ(exporter.WritePlotDrawing(CString(path.c_str()), sheet, inch, &error), 1) << error;
        const LayerLengths got = ReadBack(path);
        EXPECT_EQ(got.count.at("CUTTING"), 3) << inch;
        EXPECT_EQ(got.count.at("NONCUTTING"), 3) << inch;
        EXPECT_NEAR(got.length.at("CUTTING"), (2 + M_PI / 2 + 3 * M_PI / 2) * scale, 1e-6 * scale) << inch;
        EXPECT_NEAR(got.length.at("NONCUTTING"), (1 + M_PI + 1) * scale, 1e-6 * scale) << inch;
        // The drawing's extents are the sheet's.
        const std::string text = exporter.PlotText(sheet);
        char extmax[64];
        std::snprintf(extmax, sizeof extmax, "$EXTMAX\n10\n%.16g\n20\n%.16g\n", 8 * scale, 7 * scale);
        EXPECT_NE(text.find(extmax), std::string::npos) << inch;
    }
    std::filesystem::remove_all(folder);
}

TEST(PlotDrawingExport, OnlyDxfNamesAreWritten)
{
    const CSheetData sheet = SampleSheet();
    for (const char* name : {"/tmp/tarnex-plot-sheet.dwg", "/tmp/tarnex-plot-sheet.dxf.bak", "/tmp/tarnex-plot"}) {
        CPlotExportFile exporter;
        std::string error;
        EXPECT_EQ(exporter.WritePlotDrawing(CString(name), sheet, 1, &error), 0) << name;
        EXPECT_EQ(error, tarnex::cad::kDwgExportStatus) << name;
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
}

} // namespace
