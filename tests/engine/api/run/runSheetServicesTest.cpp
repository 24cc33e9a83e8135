/*
 * Checks the smaller services a run uses around its sheets: offsetting outline and holes by the
 * collar, turning a sheet's box, keeping the current sheet, putting the outer profile first and
 * telling sparse parts. Offsets are judged by the extents of the resulting profiles, so the tests
 * pin down how far an edge moves and not how its corners are drawn. The sparse test fetches its
 * parts through a drawing callback, while the others build their shapes directly.
 */
#include "engine/api/run/runSheetServices.h"

#include <cstring>
#include <memory>

#include "engine/api/zorafit.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/profiles/prep/negCollar.h"
#include "tests/engine/support/entityBuilders.h"
#include "tests/engine/support/orderFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

// Counter-clockwise, as the drawing input stores boundaries and holes alike.
nestPartProfile rectangle(std::int16_t kind, double x0, double y0, double x1, double y1)
{
    return profile(kind,
                   entities({line(x0, y0, x1, y0), line(x1, y0, x1, y1), line(x1, y1, x0, y1), line(x0, y1, x0, y0)}));
}

geomBox boxOf(const nestPartProfile& p)
{
    geomBox box;
    geomProfileExtents(*p.entities, box);
    return box;
}

// The tolerance allows for rounding in corners that come from computed offsets or turns.
void expectBox(const geomBox& box, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(box.xmin, x0, 1e-6);
    EXPECT_NEAR(box.ymin, y0, 1e-6);
    EXPECT_NEAR(box.xmax, x1, 1e-6);
    EXPECT_NEAR(box.ymax, y1, 1e-6);
}

using SheetServices = fixture;

TEST_F(SheetServices, NegativeCollarGrowsTheOutlineAndHolesKeepTheirOffset)
{
    std::unique_ptr<nestDrawing> sheet = dwgNewDrawing();
    sheet->append(rectangle(profileBoundary, 0, 0, 100, 50));
    sheet->append(rectangle(profileHole, 40, 20, 50, 30));
    sheet->at(1)->offset = 0.5; // as the sheet fetch completes it
    std::unique_ptr<nestDrawing> out = dwgNewDrawing();
    // The collar of -2 moves only the outline, from 0..100 to -2..102. The hole grows by its own
    // offset of 0.5, so 40..50 becomes 39.5..50.5.
    ASSERT_EQ(negCollarOffsetSheet(*sheet, 1.0, -2.0, *out), 1);
    ASSERT_EQ(out->count, 2);
    expectBox(boxOf(*out->at(0)), -2, -2, 102, 52);
    expectBox(boxOf(*out->at(1)), 39.5, 19.5, 50.5, 30.5);
}

TEST_F(SheetServices, NegativeCollarFailsWhenTheOutDrawingCannotTakeTheOutline)
{
    // Nesting on without the outline would put parts over the sheet's edge and its defects.
    std::unique_ptr<nestDrawing> sheet = dwgNewDrawing();
    sheet->append(rectangle(profileBoundary, 0, 0, 100, 50));
    std::unique_ptr<nestDrawing> out = dwgNewDrawing();
    // At this count the drawing takes no further profile, so the call must return 0 and leave the
    // count as it was.
    for (int i = 0; i < 14999; ++i) out->append(nestPartProfile{});
    EXPECT_EQ(negCollarOffsetSheet(*sheet, 1.0, -2.0, *out), 0);
    EXPECT_EQ(out->count, 14999);
}

TEST_F(SheetServices, QuarterTurnsOfARectangularSheetsBox)
{
    partGeomLib rect;
    rect.x0 = 1;
    rect.y0 = 2;
    rect.x1 = 5;
    rect.y1 = 3;
    partGeomLib outline = rect;
    outline.kind = partShapeNone;
    struct row {
        const partGeomLib* shape;
        double angle;
        geomBox expected;
    };
    // No expected box holds these values, so a box that still has them was not written.
    const geomBox untouched{-9, -9, -9, -9};
    // The turn is about the origin: at 90 degrees (x, y) goes to (-y, x), so y from 2 to 3 becomes
    // x from -3 to -2. An angle of 89.6 counts as 90, while 45 degrees or a shape that is no
    // rectangle leaves the box alone.
    const row rows[] = {
        {&rect, 0.0, {1, 2, 5, 3}},       {&rect, 90.0, {-3, 1, -2, 5}},  {&rect, 89.6, {-3, 1, -2, 5}},
        {&rect, 180.0, {-5, -3, -1, -2}}, {&rect, 270.0, {2, -5, 3, -1}}, {&rect, 45.0, untouched},
        {&outline, 90.0, untouched},
    };
    for (const row& r : rows) {
        geomBox box = untouched;
        // The result is 1 even when the box is left alone, so a caller cannot tell from it whether
        // the box was filled.
        EXPECT_EQ(sheetBoxAtAngle(*r.shape, r.angle, box), 1);
        expectBox(box, r.expected.xmin, r.expected.ymin, r.expected.xmax, r.expected.ymax);
    }
}

TEST_F(SheetServices, SheetOffsetByTheCollarAsTheBorderLimitAllows)
{
    engine.order.params.Clearance = 0.1;
    engine.order.params.CutterDiameter = 0.2;
    // Clearance and cutter are set before this call, and negCollarEnd() closes what it opens once
    // all rows are done.
    negCollarBegin();
    struct row {
        const char* what;
        double collar;
        int commonEdge;
        double collarAfter;
        double outline;
    };
    // The limit of 0.25 equals the cutter of 0.2 plus half the clearance of 0.1. A collar of -0.1
    // lies within it and is kept, -1 is cut to -0.25, and common edges allow no negative collar,
    // so it becomes 0.
    const row rows[] = {
        {"positive collar moves the outline in", 2.0, 0, 2.0, 2.0},
        {"small negative collar kept", -0.1, 0, -0.1, -0.1},
        {"large negative collar limited to the smallest part offset", -1.0, 0, -0.25, -0.25},
        {"no overhang with common edges", -1.0, 1, 0.0, 0.0},
    };
    for (const row& r : rows) {
        engine.order.params.CommonEdge = r.commonEdge;
        std::unique_ptr<nestDrawing> sheet = dwgNewDrawing();
        sheet->append(rectangle(profileBoundary, 0, 0, 100, 50));
        sheet->append(rectangle(profileHole, 40, 20, 50, 30));
        sheet->at(1)->offset = 0.5;
        sheet->at(1)->offset = 0.5; // as the sheet fetch completes it
        std::unique_ptr<nestDrawing> out = dwgNewDrawing();
        // The call writes the limited collar back through this argument, so it needs a variable of
        // its own beside the constant row.
        double collar = r.collar;
        ASSERT_EQ(runSheetOffset(*sheet, 1.0, collar, *out), 1) << r.what;
        EXPECT_NEAR(collar, r.collarAfter, 1e-9) << r.what;
        ASSERT_EQ(out->count, 2) << r.what;
        const double c = r.outline;
        expectBox(boxOf(*out->at(0)), c, c, 100 - c, 50 - c);
        expectBox(boxOf(*out->at(1)), 39.5, 19.5, 50.5, 30.5);
    }
    negCollarEnd();
}

TEST_F(SheetServices, CurrentSheetIsNoneBeforeTheFirstSheet)
{
    int corner = 0;
    int direction = 0;
    // Both queries have to come before currentSheetSet(), as they check the answer 0 given while
    // there is no current sheet.
    EXPECT_EQ(currentSheetCornerDirection(&corner, &direction), 0);
    sheetRecord copy;
    EXPECT_EQ(currentSheetCopy(copy), 0);

    sheetRecord sheet;
    nestSetText(sheet.name, "S1");
    sheet.referenceCorner = 3;
    sheet.nestingDirection = 1;
    currentSheetSet(sheet);
    EXPECT_EQ(currentSheetCornerDirection(&corner, &direction), 1);
    EXPECT_EQ(corner, 3);
    EXPECT_EQ(direction, 1);
    ASSERT_EQ(currentSheetCopy(copy), 1);
    EXPECT_EQ(copy.nameView(), "S1");
    // Starts at -1 so that the expected 0 proves the call wrote it.
    int mode = -1;
    currentSheetTorchMode(&mode);
    EXPECT_EQ(mode, 0);
}

TEST_F(SheetServices, OuterProfileMovesToTheFront)
{
    std::unique_ptr<nestDrawing> d = dwgNewDrawing();
    // The hole goes in first on purpose, so the boundary has to move; the box check then shows
    // that its geometry came along with its kind.
    d->append(rectangle(profileHole, 4, 4, 6, 6));
    d->append(rectangle(profileBoundary, 0, 0, 10, 10));
    dwgOuterProfileFirst(*d);
    EXPECT_EQ(d->at(0)->kind, profileBoundary);
    expectBox(boxOf(*d->at(0)), 0, 0, 10, 10);
}

// Parts drawn by name: "Tri" a right triangle, exactly half its box; "Rect" a rectangle.
int drawByName(const char* name, nestErrorCB)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    // Any name other than "Tri" gets the rectangle.
    if (std::strcmp(name, "Tri") == 0) {
        NDwgAddLine(0, 0, 10, 0);
        NDwgAddLine(10, 0, 0, 10);
        NDwgAddLine(0, 10, 0, 0);
    } else {
        NDwgAddLine(0, 0, 10, 0);
        NDwgAddLine(10, 0, 10, 4);
        NDwgAddLine(10, 4, 0, 4);
        NDwgAddLine(0, 4, 0, 0);
    }
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

class SparseParts : public orderFixture {
protected:
    void SetUp() override
    {
        orderFixture::SetUp();
        // Set after the base SetUp, so nothing installed there can replace it.
        engine.callbacks.newPartGeometry = drawByName;
    }
};

// The triangle covers 50 of its box of 100, so exactly one half already counts as sparse; the
// rectangle fills its box of 40 completely.
TEST_F(SparseParts, HalfItsBoxIsSparseARectangleNever)
{
    EXPECT_EQ(partIsSparse("Tri"), 1);
    EXPECT_EQ(partIsSparse("Rect"), 0);
}

} // namespace
