/*
 * Checks BuildSinglePartNest, which turns one part into a nest with one sheet, one part entry and
 * one layout. Each test sets the limits in a Machine, makes a rectangular part, builds into a
 * fresh nest and reads back the lists the call filled. The tests cover where the part is placed,
 * how the sheet is sized and named, and when a part longer than the table is accepted.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "nest/Nest.h"
#include "nest/SinglePartNest.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using tarnex::nest::BuildSinglePartNest;

namespace {

// The bridge is built from the config and settings of the same object, so it is declared last and
// destroyed first. The config also keeps a pointer to settings, so a Machine has to stay where it
// was built.
struct Machine {
    CConfigData config;
    CLaserReg settings;
    std::unique_ptr<CConfigPartServices> bridge;
    Machine()
    {
        config.SetDefaults();
        config.Settings = &settings;
        bridge = std::make_unique<CConfigPartServices>(config, settings);
    }
};

// A rectangle outline from (x1, y1) to (x2, y2) with the part's extents.
std::unique_ptr<CPart> RectPart(const Machine& s, float x1, float y1, float x2, float y2)
{
    auto part = std::make_unique<CPart>(s.bridge->Services);
    auto outline = std::make_unique<CPartFeature>();
    outline->MakeRectangle(x1, y1, x2, y2);
    outline->Outline = 1;
    part->Outline = std::move(outline);
    part->Material = u"CRS";
    // The extents are set by hand and must agree with the outline: for (2, 3) to (12, 8) the
    // placement test expects a length of 10 and a height of 5.
    part->MinX = x1;
    part->MinY = y1;
    part->MaxX = x2;
    part->MaxY = y2;
    return part;
}

// Dereferences the first layout, list and instance without a check, so a successful build has to
// be asserted before the call.
const CPartInstance& OnlyInstance(const CNest& nest)
{
    return *nest.LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead();
}

} // namespace

TEST(SinglePartNest, PlacementFollowsPrecutOffsetInterruptionsOrNothing)
{
    struct Case {
        const char* name;
        std::function<void(CPart&)> prepare;
        double x, y;
    };
    const Case cases[] = {
        {"precut edge first",
         [](CPart& p) {
             p.PrecutEdge = 1;
             // 0.375, like the 1.5 below, is exact in a float, so the comparison in double sees no
             // rounding error.
             p.PrecutOffset = 0.375f;
             p.Outline->VectorList.GetHead()->Opts |= VectorFlag::PrecutEdge;
             p.OffsetX = 1.5f; // the precut edge comes before the part's offset
         },
         0.375, 0},
        {"precut edge not first",
         [](CPart& p) {
             p.PrecutEdge = 1;
             p.Outline->VectorList.GetTail()->Opts |= VectorFlag::PrecutEdge;
         },
         0, 0},
        {"offsets",
         [](CPart& p) {
             // The interruption flag alone gives -2, -3, as the next case shows; the result 1.5, 2
             // proves that the part's own offsets come before it.
             p.OffsetX = 1.5f;
             p.OffsetY = 2;
             p.Outline->VectorList.GetHead()->Opts |= VectorFlag::Interruption;
         },
         1.5, 2},
        {"interruptions", [](CPart& p) { p.Outline->VectorList.GetHead()->Opts |= VectorFlag::Interruption; }, -2, -3},
        {"interruptions on an excluded outline",
         [](CPart& p) {
             p.Outline->VectorList.GetHead()->Opts |= VectorFlag::Interruption;
             p.Outline->Opt |= FeatureFlag::Excluded;
         },
         0, 0},
        {"plain", [](CPart&) {}, 0, 0},
    };
    Machine s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new part for each case, since prepare changes it; the machine is shared because no
        // case touches it.
        auto part = RectPart(s, 2, 3, 12, 8);
        c.prepare(*part);
        CNest nest;
        ASSERT_EQ(BuildSinglePartNest(nest, *part, u"/parts/a.prt", s.config), tarnex::kStatusSuccess);
        const CPartInstance& at = OnlyInstance(nest);
        EXPECT_DOUBLE_EQ(at.XMatrix, c.x);
        EXPECT_DOUBLE_EQ(at.XLoc, c.x);
        EXPECT_DOUBLE_EQ(at.YMatrix, c.y);
        EXPECT_DOUBLE_EQ(at.YLoc, c.y);
        EXPECT_DOUBLE_EQ(at.Length, 10);
        EXPECT_DOUBLE_EQ(at.Height, 5);
        EXPECT_EQ(at.Sequence, 1);
        EXPECT_EQ(at.Sequence2, -1);
    }
}

TEST(SinglePartNest, SheetOfTheTableInWholeInchesNamedByTheNextSheetNumber)
{
    Machine s;
    // The fraction is cut off, not rounded: 120.9 has to give 120, where rounding would give 121.
    s.config.TravelMaxX = 120.9f;
    s.config.TravelMaxY = 60.5f;
    auto part = RectPart(s, 0, 0, 10, 5);
    CNest nest;
    // The number is used as it stands for the name, "[3]", and then moved on to 4 for the next
    // sheet.
    nest.NextSheetNum = 3;
    ASSERT_EQ(BuildSinglePartNest(nest, *part, u"/parts/a.prt", s.config), tarnex::kStatusSuccess);
    EXPECT_EQ(nest.NextSheetNum, 4);
    ASSERT_EQ(nest.SheetList.GetCount(), 1);
    const CSheetEntry& sheet = *nest.SheetList.GetHead();
    EXPECT_EQ(sheet.Name, CString(u"Single Part Nest[3]"));
    EXPECT_FLOAT_EQ(sheet.Length, 120);
    EXPECT_FLOAT_EQ(sheet.Width, 60);
    EXPECT_EQ(sheet.Remnant, 0);
    ASSERT_EQ(nest.PartList.GetCount(), 1);
    const CPartEntry& entry = *nest.PartList.GetHead();
    EXPECT_EQ(entry.Name, CString(u"/parts/a.prt"));
    EXPECT_EQ(entry.Quantity, 1);
    EXPECT_EQ(entry.Filler, 1);
    EXPECT_EQ(nest.Material, CString(u"CRS"));
    const CNestLayout& layout = *nest.LayoutList.GetHead();
    EXPECT_EQ(layout.Sheet, sheet.Name);
    EXPECT_DOUBLE_EQ(layout.SheetLength, 120);
    EXPECT_DOUBLE_EQ(layout.SheetWidth, 60);
    EXPECT_EQ(layout.RectSheet, 1);
    EXPECT_EQ(layout.Reposition, 0);
    EXPECT_EQ(layout.InstanceLists.GetHead()->Part, CString(u"/parts/a.prt"));
    EXPECT_EQ(nest.NestValid, 1);
    EXPECT_EQ(nest.SequenceValid, 1);
}

TEST(SinglePartNest, PartLongerThanTheTableIsRepositionedOnlyWithDividedPaths)
{
    struct Case {
        int mode, divided;
        int status;
    };
    // The part is 100.5 long on a table of 100. Status 746 is expected when the mode is 0 or
    // divided paths are off, so both settings are needed together.
    const Case cases[] = {{0, 1, 746}, {1, 0, 746}, {1, 1, tarnex::kStatusSuccess}, {2, 1, tarnex::kStatusSuccess}};
    Machine s;
    s.config.TravelMaxX = 100;
    // These two values come back in the layout as BeginAtIndex and IndexDistance.
    s.config.RepoWorkX0AtIndex = 1;
    s.config.RepoIndexX = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " divided " << c.divided);
        s.config.RepositionMode = c.mode;
        s.config.RepoAllowDividedPaths = c.divided;
        auto part = RectPart(s, 0, 0, 100.5f, 5);
        CNest nest;
        ASSERT_EQ(BuildSinglePartNest(nest, *part, u"/parts/long.prt", s.config), c.status);
        if (c.status != tarnex::kStatusSuccess) {
            // A refused part must leave no layout, so there is nothing for the checks below to
            // read.
            EXPECT_TRUE(nest.LayoutList.IsEmpty());
            continue;
        }
        const CNestLayout& layout = *nest.LayoutList.GetHead();
        EXPECT_EQ(layout.Reposition, 1);
        EXPECT_EQ(layout.FirstPosParts, 1);
        EXPECT_EQ(layout.SecondPosParts, 1);
        EXPECT_EQ(layout.BeginAtIndex, 1);
        EXPECT_FLOAT_EQ(layout.IndexDistance, 48);
        // The second position gives the instance a second sequence number; a part that fits the
        // table has -1 here.
        EXPECT_EQ(OnlyInstance(nest).Sequence2, 1);
    }
}
