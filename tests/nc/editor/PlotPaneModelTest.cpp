/*
 * Checks what the plot pane shows: times and shares, paging through the sheets, the detail rows,
 * the move under the mouse and the texts of the printed page. Each pane test fills a CPlotDoc by
 * hand and gives it to a CPlotPaneModel, which works on that same document: paging changes its
 * current sheet and extents, and a later change to the document shows in the pane's texts. The
 * current sheet counts from 1, while the list of sheets is indexed from 0.
 */
#include "nc/editor/PlotPaneModel.h"
#include "nc/interpreter/plot/PlotDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace tarnex::nc;

// Rounding to tenths has to carry: 59.96 becomes 0:01:00.0 and not 0:00:60.0. 3725.25 is 3600 + 2
// * 60 + 5.25, and its last part rounds up to 5.3. Values that are not finite give dashes.
TEST(PlotTimeText, HoursMinutesTenths)
{
    struct Case {
        double seconds;
        const char16_t* text;
    };
    const Case cases[] = {
        {3725.25, u"1:02:05.3"},
        {0, u"0:00:00.0"},
        {59.96, u"0:01:00.0"},
        {61.04, u"0:01:01.0"},
        {std::numeric_limits<double>::quiet_NaN(), u"---"},
        {std::numeric_limits<double>::infinity(), u"---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPlotTime(c.seconds), CString(c.text)) << c.seconds;
}

// The second argument is the total. Shares are rounded to a whole percent, and a total that is
// zero, as small as 0.001 or not a number gives dashes instead of a division.
TEST(PlotTimeText, Shares)
{
    EXPECT_EQ(FormatPlotShare(1, 4), CString(u"25 %"));
    EXPECT_EQ(FormatPlotShare(1, 3), CString(u"33 %"));
    EXPECT_EQ(FormatPlotShare(0, 0), CString(u"---"));
    EXPECT_EQ(FormatPlotShare(0, 0.001), CString(u"---"));
    EXPECT_EQ(FormatPlotShare(1, std::numeric_limits<double>::quiet_NaN()), CString(u"---"));
}

// A quarter of the total goes to rapid moves and the rest to normal cutting, so a total of 100
// gives shares of 25 and 75 percent. The height is fixed at 10 and the distances are in inches.
std::unique_ptr<CSheetData> Sheet(double minX, double maxX, double total)
{
    auto s = std::make_unique<CSheetData>();
    s->minX = minX, s->maxX = maxX, s->minY = 0, s->maxY = 10;
    s->totalTime = total;
    s->rapidDistance = 12.34;
    s->contourDistance = 100;
    s->AddTime(RunTimeCategory::Rapid, total / 4);
    s->AddTime(RunTimeCategory::Normal, total * 3 / 4);
    return s;
}

TEST(PlotPaneModel, PagesWrapRoundAndTakeTheSheetsExtents)
{
    CPlotDoc doc;
    doc.sheets.push_back(Sheet(0, 10, 100));
    doc.sheets.push_back(Sheet(5, 50, 0));
    doc.currentSheet = 1;
    CPlotPaneModel pane(doc);
    EXPECT_TRUE(pane.CanPage());
    pane.Next();
    EXPECT_EQ(doc.currentSheet, 2);
    EXPECT_DOUBLE_EQ(doc.minX, 5);
    // The width, 50 - 5 = 45, is the larger extent here, against a height of 10.
    EXPECT_DOUBLE_EQ(doc.size, 45);
    pane.Next();
    EXPECT_EQ(doc.currentSheet, 1);
    pane.Prev();
    EXPECT_EQ(doc.currentSheet, 2);
    EXPECT_EQ(pane.SheetNumberText(), CString(u" 2"));
    EXPECT_EQ(pane.SheetCountText(), CString(u" 2"));
    // Sheet 2 took no time: every share is "---".
    const auto rows = pane.DetailRows();
    ASSERT_EQ(rows.size(), 13u);
    for (const auto& row : rows)
        EXPECT_EQ(row.Share, CString(u"---")) << row.Label;
    EXPECT_EQ(rows.back().Label, CString(u"Total:"));
    EXPECT_EQ(rows.back().TimeField, 7133);
    pane.Next();
    const auto first = pane.DetailRows();
    EXPECT_EQ(first[0].Label, CString(u"Rapid moves (G0):"));
    EXPECT_EQ(first[0].Time, CString(u"0:00:25.0"));
    EXPECT_EQ(first[0].Share, CString(u"25 %"));
    EXPECT_EQ(first[1].Share, CString(u"75 %"));
    EXPECT_EQ(first.back().Share, CString(u"100 %"));
    // The first sheet's total of 100 seconds is 1 minute 40.
    EXPECT_EQ(pane.DetailsCaption(), CString(u"0:01:40.0"));
    EXPECT_EQ(pane.RapidText(true), CString(u" 12.3"));
    // False asks for millimetres: 12.34 * 25.4 is about 313, padded to six places.
    EXPECT_EQ(pane.RapidText(false), CString(u"   313"));
    EXPECT_EQ(pane.ContourText(false), CString(u"  2540"));

    CPlotDoc one;
    one.sheets.push_back(Sheet(0, 1, 1));
    one.currentSheet = 1;
    CPlotPaneModel single(one);
    EXPECT_FALSE(single.CanPage());
    single.Next();
    EXPECT_EQ(one.currentSheet, 1);
    EXPECT_EQ(single.SheetNumberText(), CString(u" 1"));
    EXPECT_EQ(single.SheetCountText(), CString(u" 1"));
}

// A plot stopped at its move limit says so wherever its figures are shown.
TEST(PlotPaneModel, ACutShortPlotSaysItIsIncomplete)
{
    CPlotDoc doc;
    doc.sheets.push_back(Sheet(0, 10, 100));
    doc.currentSheet = 1;
    CPlotPaneModel pane(doc);
    EXPECT_TRUE(pane.CutShortText().IsEmpty());
    // Set after the pane was made, so the pane has to read the flag from the document at each
    // call.
    doc.cutShort = true;
    EXPECT_NE(pane.CutShortText().Find(u"Incomplete"), -1);
    bool printed = false;
    for (const auto& t : pane.PageTexts(1, true, u"Sample", {}, u"now"))
        printed = printed || t.Text == pane.CutShortText();
    EXPECT_TRUE(printed);
}

TEST(PlotPaneModel, TheMoveUnderTheMouse)
{
    CPlotDoc doc;
    auto s = std::make_unique<CSheetData>();
    // Only the end of a move is given; it starts where the one before it ended, the first at the
    // origin.
    auto add = [&](int kind, float x, float y, float cx = 0, float cy = 0) {
        auto m = std::make_unique<CMoveBlk>();
        m->Set(kind, x, y, cx, cy);
        s->moves.push_back(std::move(m));
    };
    // Out along y = 0 and back along it: both at one distance from any point near the line.
    add(1, 10, 0);
    add(2, 0, 0);
    // A clockwise half circle from (0, 0) to (0, 10) about (0, 5), on the side of negative x.
    add(6, 0, 10, 0, 5);
    doc.sheets.push_back(std::move(s));
    doc.currentSheet = 1;
    CPlotPaneModel pane(doc);
    // The last argument is the reach. Moves 0 and 1 are equally near, and the later one is the
    // answer; from y = 3 nothing is within 0.5.
    EXPECT_EQ(pane.FindMoveAt(5, 0.1, 0.5), 1);
    EXPECT_EQ(pane.FindMoveAt(5, 3, 0.5), -1);
    // This point is about 5.004 from the centre (0, 5), so it lies almost on the arc of radius 5.
    EXPECT_EQ(pane.FindMoveAt(-5, 5.2, 0.5), 2);
    // The circle's other half is no part of the arc.
    EXPECT_EQ(pane.FindMoveAt(5, 5, 0.5), -1);
    const auto tip = pane.TipLines(2, true);
    ASSERT_EQ(tip.size(), 3u);
    EXPECT_EQ(tip[0], CString(u"G02 (radius 5.000)"));
    EXPECT_EQ(tip[1], CString(u"Start: 0.000, 0.000"));
    // Move 0 ends at x = 10 inches, which is 254.00 mm.
    EXPECT_EQ(pane.TipLines(0, false)[2], CString(u"End: 254.00, 0.00"));
}

TEST(PlotPaneModel, PrintedHeader)
{
    CPlotDoc doc;
    doc.title = u"Plot of job.cnc";
    doc.sheets.push_back(Sheet(0, 10, 125.5));
    doc.sheets.push_back(Sheet(0, 10, 1));
    // Regular pierces are what is left after the rapid ones, 5 - 2 = 3.
    doc.sheets[0]->pierces = 5;
    doc.sheets[0]->rapidPierces = 2;
    // Index 1 pairs this text with the second label passed to PageTexts, "Setup:".
    doc.sheets[0]->setupTexts[1] = "4 CLAMPS";
    doc.currentSheet = 1;
    CPlotPaneModel pane(doc);
    std::vector<CString> lines;
    for (const auto& t : pane.PageTexts(1, true, u"Sample", {u"A:", u"Setup:"}, u"now"))
        lines.push_back(t.Text);
    // Looks for a whole text, so padding and units have to match exactly.
    auto has = [&](const char16_t* text) {
        return std::find(lines.begin(), lines.end(), CString(text)) != lines.end();
    };
    EXPECT_TRUE(has(u"Plot of job.cnc"));
    EXPECT_TRUE(has(u" 12.3 in."));
    EXPECT_TRUE(has(u" 2 min.  5.5 sec."));
    EXPECT_TRUE(has(u"Sheet:    1 of   2"));
    EXPECT_TRUE(has(u"5 (3-regular  2-rapid)"));
    EXPECT_TRUE(has(u"Configuration: Sample"));
    EXPECT_TRUE(has(u"Setup:4 CLAMPS"));
    EXPECT_TRUE(has(u"X Dim:10.000 in.  Y Dim:10.000 in."));
}

} // namespace
