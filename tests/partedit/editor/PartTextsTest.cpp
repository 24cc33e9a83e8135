// The part window's texts: status line, hover tips, the printed page and the re-convert state.
#include "EditorFixtures.h"
#include "config/LaserReg.h"
#include "config/ProcParmEntry.h"
#include "partedit/editor/CadFileState.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/PartHoverTip.h"
#include "partedit/editor/PartPrintLayout.h"
#include "partedit/editor/PartStatusText.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace tarnex::partedit;
using editor_test::EditorSetup;

namespace {

// The path climbs two levels from the test data directory to the shared sample parts, so the test
// needs that layout on disk.
const char* kBracket = TARNEX_TEST_DATA "/../../data/parts/bracket.prt";

CString Text(const char16_t* s) { return CString(s); }

} // namespace

TEST(PartStatusText, TheBracketShowsItsSizeAreaAndWeightInBothUnits)
{
    EditorSetup setup;
    CPart part(setup.Services());
    // Nothing below makes sense without the part, so a failed load ends the test here.
    ASSERT_EQ(part.Load(CString(kBracket)).status, tarnex::kStatusSuccess);
    EXPECT_EQ(PartStatusText(part, true),
              Text(u"6.000 in. x 4.000 in.   Area=0.00 in\u00b2  Raw Area=0.00 in\u00b2  Weight=0.00 lb."));
    EXPECT_EQ(PartStatusText(part, false),
              Text(u"152.40 mm x 101.60 mm   Area=0.0 mm\u00b2  Raw Area=0.0 mm\u00b2  Weight=0.00 kg"));

    // With areas and a material that has a weight per square inch.
    auto entry = std::make_unique<CProcParmEntry>(CLaserReg{});
    // The weight is looked up by material, so the entry must carry the part's own. It is filled in
    // before the move hands it to the configuration.
    entry->Material = part.Material;
    entry->WeightFactor = 0.25f;
    setup.config.ProcessEntries.AddTail(std::move(entry));
    // The weight comes from the net area: 20 x 0.25 = 5 lb, where the raw area would give 6. In
    // metric, 20 x 645.16 is 12903.2 mm² and 5 lb is 2.27 kg.
    part.Area = 20;
    part.RawArea = 24;
    EXPECT_EQ(PartStatusText(part, true),
              Text(u"6.000 in. x 4.000 in.   Area=20.00 in\u00b2  Raw Area=24.00 in\u00b2  Weight=5.00 lb."));
    EXPECT_EQ(PartStatusText(part, false),
              Text(u"152.40 mm x 101.60 mm   Area=12903.2 mm\u00b2  Raw Area=15483.8 mm\u00b2  Weight=2.27 kg"));
}

TEST(PartStatusText, PreprocessedPathsOrAnExcludedOutlineLeaveTheLineEmpty)
{
    EditorSetup setup;
    auto part = editor_test::SamplePart(setup.Services());
    EXPECT_FALSE(PartStatusText(*part, true).IsEmpty());
    part->Outline->Opt |= FeatureFlag::OutlineDrawnFirst;
    EXPECT_TRUE(PartStatusText(*part, true).IsEmpty()) << "a preprocessed outline";
    // Assigned rather than added, so the flag from the check before is gone and the exclusion
    // alone must empty the line. The next step clears all flags for the same reason.
    part->Outline->Opt = FeatureFlag::Excluded;
    EXPECT_TRUE(PartStatusText(*part, true).IsEmpty()) << "an excluded outline";
    part->Outline->Opt = 0;
    part->PreProcessed.AddTail(editor_test::Rect(setup.Services(), 0, 0, 1, 1));
    EXPECT_TRUE(PartStatusText(*part, true).IsEmpty()) << "preprocessed features";

    CPart empty(setup.Services());
    EXPECT_FALSE(PartStatusText(empty, true).IsEmpty()) << "a part without features still shows its size";
}

TEST(PartHoverTip, TellsTheValueUnderTheCursorInTheMode)
{
    EditorSetup setup;
    auto part = editor_test::SamplePart(setup.Services());
    CPartFeature& o = *part->Outline;
    // The sides run bottom, right, top, left, so v[0] to v[2] are the ones changed below.
    std::vector<CVector*> v = editor_test::Items(o.VectorList);
    // The bottom side gets its own feed, the right side an M38 and a dwell.
    v[0]->F = 150;
    v[1]->Opts |= VectorFlag::M38;
    v[1]->Dwell = 0.5f;
    o.M38P = 250;
    // Applies to the sides without a feed of their own; being negative it reads as 50%, while the
    // bottom side's 150 is an absolute feed.
    o.Feedrate = -50;
    // The top side becomes a corner-radius arc for the radius and tolerance tips.
    v[2]->G = kCounterClockwiseArc;
    // The arc runs from (4, 4) to (0, 4) around (2, 2). Its radius is the root of 2² + 2², 2.828,
    // so its top is at y = 4.828, where the cases below point.
    v[2]->CX = 2;
    v[2]->CY = 2;
    v[2]->Opts |= VectorFlag::CornerRadius;
    v[2]->ArcTol = 0.0015f;
    const double tol = 0.05;

    struct Case {
        int mode;
        double x, y;
        bool inch;
        const char16_t* text;
    };
    // Metric values are the inch ones times 25.4: 150 gives 3810, the radius 71.84 and the
    // tolerance 0.0015 gives 0.038.
    const Case cases[] = {
        {kModeFeedrate, 2, 0, true, u"Feedrate = 150 IPM"},
        {kModeFeedrate, 2, 0, false, u"Feedrate = 3810 mm/min."},
        {kModeFeedrate, 4, 2, true, u"Feedrate = 50%"}, // the feature's percentage
        {kModeServoHold, 4, 2, true, u"P 250"},
        {kModeDwell, 4, 2, true, u"0.500 Seconds"},
        {kModeCornerRadius, 2, 4.828, true, u"Radius = 2.828"},
        {kModeCornerRadius, 2, 4.828, false, u"Radius = 71.84"},
        {kModeArcTolerance, 2, 4.828, true, u"Arc Tolerance = 0.0015"},
        {kModeArcTolerance, 2, 4.828, false, u"Arc Tolerance = 0.038"},
    };
    for (const Case& c : cases) {
        const std::vector<CString> lines = HoverTipLines(*part, c.mode, c.x, c.y, tol, c.inch);
        ASSERT_EQ(lines.size(), 1u) << "mode " << c.mode;
        EXPECT_EQ(lines[0], CString(c.text)) << "mode " << c.mode;
    }
    EXPECT_TRUE(HoverTipLines(*part, kModeCornerLoop, 2, 4.828, tol, true).empty()) << "no loop there";
    // The P value is stored on the feature, but the tip needs the M38 flag on the element under
    // the cursor.
    EXPECT_TRUE(HoverTipLines(*part, kModeServoHold, 2, 0, tol, true).empty()) << "no M38 on that side";
    EXPECT_TRUE(HoverTipLines(*part, kModeFeedrate, 10, 10, tol, true).empty()) << "nothing under the cursor";
    EXPECT_TRUE(HoverTipLines(*part, kModeGeneral, 2, 0, tol, true).empty());
}

TEST(PartPrintLayout, TitleNotesAndFooterFrameThePartFittedByItsLongerSide)
{
    CPartPrintInput in;
    in.PageWidth = 800;
    in.PageHeight = 1050;
    in.TextHeight = 16;
    in.Title = u"bracket.prt";
    in.Notes = {u"Part Number - 1234", u"Parts per Blank - 6"};
    in.Date = u"Mon Jan  5 10:00:00 2026";
    in.MinX = 1;
    in.MinY = 2;
    in.MaxX = 7;
    in.MaxY = 6;
    const CPartPrintLayout out = LayOutPartPrint(in);
    // The title is centred, 800 / 2. Its baseline is at 31 and each note follows 19 lower, the
    // text height of 16 plus 3, which gives 50 and 69.
    EXPECT_EQ(out.Title.X, 400);
    EXPECT_EQ(out.Title.Y, 31);
    ASSERT_EQ(out.Notes.size(), 2u);
    EXPECT_EQ(out.Notes[0].X, 15);
    EXPECT_EQ(out.Notes[0].Y, 50);
    EXPECT_EQ(out.Notes[1].Y, 69);
    EXPECT_EQ(out.Date.Y, 1050 - 31);
    EXPECT_EQ(out.Dimensions.Text, CString(u"X Dim:6.000 in.  Y Dim:4.000 in."));
    EXPECT_EQ(out.Dimensions.X, 407);
    // Room: 770 wide, 1050 - 4 x 19 - 35 = 939 high; 939/770 exceeds 4/6, so the width decides.
    EXPECT_DOUBLE_EQ(out.Scale, 770.0 / 6);
    // The offsets are checked through the corner they place: the part's left edge must land on the
    // 15 margin that the notes use too.
    EXPECT_DOUBLE_EQ(out.OffsetX + out.Scale * in.MinX, 15);
    EXPECT_DOUBLE_EQ(out.OffsetY + out.Scale * in.MaxY, -88) << "one line below the last note";

    in.Inch = false;
    in.MaxY = 40; // tall: the height decides
    const CPartPrintLayout tall = LayOutPartPrint(in);
    EXPECT_EQ(tall.Dimensions.Text, CString(u"X Dim:152.40 mm.  Y Dim:965.20 mm."));
    // The part is now 40 - 2 = 38 high and 6 wide; 38/6 exceeds 939/770, so the other side limits
    // the scale.
    EXPECT_DOUBLE_EQ(tall.Scale, 939.0 / 38);
}

TEST(PartPrintLayout, APointOrALineGetsAFiniteScale)
{
    struct Case {
        double minX, minY, maxX, maxY;
        double scale;
    };
    // 800 x 1000 page, no notes: 770 wide and 1000 - 38 - 35 = 927 high.
    const Case cases[] = {
        {2, 2, 2, 2, 1},         // a single point
        {0, 1, 5, 1, 770.0 / 5}, // a horizontal line
        {3, 0, 3, 9, 927.0 / 9}, // a vertical line
    };
    for (const Case& c : cases) {
        CPartPrintInput in;
        in.PageWidth = 800;
        in.PageHeight = 1000;
        in.MinX = c.minX;
        in.MinY = c.minY;
        in.MaxX = c.maxX;
        in.MaxY = c.maxY;
        const CPartPrintLayout out = LayOutPartPrint(in);
        EXPECT_TRUE(std::isfinite(out.Scale));
        EXPECT_DOUBLE_EQ(out.Scale, c.scale);
        EXPECT_TRUE(std::isfinite(out.OffsetX) && std::isfinite(out.OffsetY));
    }
}

TEST(PartPrintLayout, SetupNotesShowFilledLinesAndBlankOnesWhenAsked)
{
    const CString labels[4] = {u"Part Number -", u"Change Letter -", u"", u"Material -"};
    const CString values[4] = {u"1234", u"", u"loose", u""};
    // Label and value are joined by a space even when one is empty, which explains the leading
    // space of " loose" and the trailing one after "Change Letter -". A line counts as blank by
    // its value alone, so a value without a label is printed either way.
    EXPECT_EQ(PrintedSetupNotes(labels, values, 4, false), (std::vector<CString>{u"Part Number - 1234", u" loose"}));
    EXPECT_EQ(PrintedSetupNotes(labels, values, 4, true),
              (std::vector<CString>{u"Part Number - 1234", u"Change Letter - ", u" loose", u"Material - "}));
}

TEST(IsCadFileNewer, OnlyAnExistingDrawingChangedAfterTheStoredDateIsNewer)
{
    EditorSetup setup;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bracket.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nEOF\n");
    // Closed before the time is read, so that the content is written out and the time no longer
    // moves.
    file.close();
    const int64_t written = QFileInfo(path).lastModified().toSecsSinceEpoch();

    CPart part(setup.Services());
    part.CadFile = CString(path.toStdU16String());
    part.CadDate = CTime(written - 60);
    EXPECT_TRUE(IsCadFileNewer(part));
    // An equal date is not newer: the comparison is strict.
    part.CadDate = CTime(written);
    EXPECT_FALSE(IsCadFileNewer(part));
    // With the oldest date any existing file would count as newer, so the false below can only
    // come from the missing file, and after that from the empty name.
    part.CadDate = CTime(0);
    part.CadFile = CString(dir.filePath(QStringLiteral("missing.dxf")).toStdU16String());
    EXPECT_FALSE(IsCadFileNewer(part));
    part.CadFile = CString();
    EXPECT_FALSE(IsCadFileNewer(part));
}
