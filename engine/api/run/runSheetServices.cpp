/*
 * Offsets a sheet's outline for nesting, keeps the sheet being nested in the engine's layer state,
 * and judges how well a part fills its box. When the collar is still negative after the border
 * limit, the offset runs as two passes, one growing boundaries and one shrinking the rest, both
 * appended to the same output drawing. The corner, direction and copy queries answer 0 until
 * currentSheetSet has stored a sheet. The sparse test first moves the outer profile to the front,
 * because it measures the profile at index 0.
 */
#include "engine/api/run/runSheetServices.h"

#include <cmath>
#include <memory>

#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/prep/negCollar.h"

namespace zorafit {

namespace {

// Serves both the unset marker and the collar's sign, so a collar of -0.0000005 still takes the
// inward path.
constexpr double ownOffsetSlack = 1e-6;
// The small excess makes an exact half count as sparse: a right triangle covering 50 of a 10 by 10
// box gives 50 percent, which is below the limit.
constexpr double sparseLimit = 50.000001; // percent of the box

bool ownOffsetUnset(const nestPartProfile& p) { return std::fabs(p.offset + 1.0) <= ownOffsetSlack; }

// Copies of the profiles that keep passes the test, in a drawing of their own.
template <class Keep> std::unique_ptr<nestDrawing> collectProfiles(const nestDrawing& source, Keep keep)
{
    std::unique_ptr<nestDrawing> out = dwgNewDrawing();
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile* p = source.at(i);
        if (p && keep(*p)) out->append(dwgCopyProfile(*p));
    }
    return out;
}

// The offset goes into a temporary drawing, so a failed offset adds nothing to out. An empty
// result counts as success and skips the append.
int offsetAndAppend(nestDrawing& collected, double first, double second, int mode, nestDrawing& out)
{
    std::unique_ptr<nestDrawing> result = dwgNewDrawing();
    const bool own = mode == offModeShrink;
    if (offOffsetDrawing(collected, first, second, mode, own ? 1 : 0, own ? 1 : 0, *result) != 1) return 0;
    return result->count == 0 || dwgAppendProfiles(out, *result) == 1 ? 1 : 0;
}

} // namespace

// The collar is negative here, so a collar of -3 grows the boundaries by 3. If the second pass
// fails, out already holds the grown boundaries, so a caller must not use out after 0.
int negCollarOffsetSheet(nestDrawing& sheet, double partOffset, double collar, nestDrawing& out)
{
    std::unique_ptr<nestDrawing> outward = collectProfiles(
        sheet, [](const nestPartProfile& p) { return p.kind == profileBoundary && p.offset <= -ownOffsetSlack; });
    if (offsetAndAppend(*outward, -collar, partOffset, offModeGrow, out) != 1) return 0;
    std::unique_ptr<nestDrawing> rest = collectProfiles(
        sheet, [](const nestPartProfile& p) { return !(p.kind == profileBoundary && ownOffsetUnset(p)); });
    return offsetAndAppend(*rest, partOffset, collar, offModeShrink, out);
}

int runSheetOffset(nestDrawing& sheet, double partOffset, double& collar, nestDrawing& out)
{
    // The limit can rewrite collar through the reference, which is why the sign is tested again
    // below: a collar raised to 0 goes inward.
    if (collar <= -ownOffsetSlack)
        if (const negCollar* limit = negCollarCurrent()) limit->computeSheetOffset(nestParams(), collar);
    if (collar > -ownOffsetSlack) {
        double holes = partOffset;
        double outline = collar;
        return offOffsetDrawing(sheet, holes, outline, offModeShrink, 1, 1, out);
    }
    return negCollarOffsetSheet(sheet, partOffset, collar, out);
}

// Each quarter turn swaps or negates the corners so that the minimum stays first: a box 0, 0, 100,
// 50 becomes -50, 0, 0, 100 at 90 degrees. Angles are not normalized, so -90 matches no case and
// leaves box as it was.
int sheetBoxAtAngle(const partGeomLib& shape, double angle, geomBox& box)
{
    if (shape.kind != partShapeRectangle) return 1;
    const double x0 = shape.x0, y0 = shape.y0, x1 = shape.x1, y1 = shape.y1;
    auto near = [angle](double quarter) { return std::fabs(angle - quarter) <= 0.5; };
    if (near(0.0) || near(360.0)) box = {x0, y0, x1, y1};
    else if (near(90.0)) box = {-y1, x0, -y0, x1};
    else if (near(180.0)) box = {-x1, -y1, -x0, -y0};
    else if (near(270.0)) box = {y0, -x1, y1, -x0};
    return 1;
}

runCurrentSheet& runCurrentSheetState() { return nestCurrentEngine().layerState<runCurrentSheet>(); }

void currentSheetSet(const sheetRecord& sheet)
{
    runCurrentSheet& current = runCurrentSheetState();
    current.sheet = sheet;
    current.present = true;
}

int currentSheetCornerDirection(int* corner, int* direction)
{
    const runCurrentSheet& current = runCurrentSheetState();
    if (!current.present) return 0;
    if (corner) *corner = current.sheet.referenceCorner;
    if (direction) *direction = current.sheet.nestingDirection;
    return 1;
}

int currentSheetTorchMode(int* mode)
{
    if (mode) *mode = runCurrentSheetState().sheet.multiTorch.constraintMode;
    return 1;
}

int currentSheetCopy(sheetRecord& out)
{
    const runCurrentSheet& current = runCurrentSheetState();
    if (!current.present) return 0;
    out = current.sheet;
    return 1;
}

int dwgOuterProfileFirst(nestDrawing& drawing)
{
    int index = 0;
    double largest = 0.0;
    double net = 0.0;
    dwgDrawingNetArea(drawing, index, largest, net);
    if (index > 0) dwgSwapProfileToFront(index, drawing);
    return 1;
}

int partIsSparse(const std::string& name)
{
    std::string asked = name;
    std::unique_ptr<nestDrawing> drawing;
    if (dwgFetchDrawing(asked, dwgFetchPart, drawing) != 1 || !drawing || drawing->count == 0) return 0;
    geomBox box;
    dwgDrawingExtents(*drawing, box);
    const double boxArea = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    dwgOuterProfileFirst(*drawing);
    const nestPartProfile* outer = drawing->at(0);
    // A degenerate box is rejected here, before its area is used as the divisor.
    if (!outer || !outer->entities || boxArea <= 0.0) return 0;
    const double area = geomProfileArea(*outer->entities, 1);
    return area * 100.0 / boxArea < sparseLimit ? 1 : 0;
}

} // namespace zorafit
