// The nest of a fixture: the parts and groups of a fixture template's cells placed on one
// temporary layout of the table's size.
#include "nc/writer/NcFixtureNest.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcSinglePartChoices.h"
#include "nc/writer/NcStatus.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

namespace {
// Where a box of `width` x `height` goes in the cell at (x, y), by the template's alignment.
void CellOffset(const CNcFixture& fixture, const CConfigData& c, double y, double width, double height, double& dx,
                double& dy)
{
    // Centring halves the spare room: a 4 x 2 box in a 10 x 6 cell gets dx 3 and dy 2. A box
    // larger than its cell gets a negative offset and overhangs equally on both sides.
    switch (fixture.AlignMode) {
    case 0:
        dx = (fixture.CellWidth - width) * 0.5;
        dy = (fixture.CellHeight - height) * 0.5;
        break;
    case 1:
        dx = dy = fixture.Offset;
        break;
    default:
        dx = fixture.Offset;
        // Compares the room above the cell with the room below it; a tie counts as nearer the
        // lower edge. With travel 0 to 60, a cell 10 high at y 40 has 10 above and 40 below, so a
        // box 4 high with offset 1 gets dy 10 - 1 - 4 = 5, leaving the 1 at the top.
        dy = c.TravelMaxY - (y + fixture.CellHeight) >= y - c.TravelMinY ? fixture.Offset
                                                                         : fixture.CellHeight - fixture.Offset - height;
        break;
    }
}
} // namespace

namespace tarnex::nc {

int BuildFixtureNest(const CConfigData& c, CLaserReg& settings, const CNcFixture& fixture,
                     const tarnex::nest::CNestServices& services, std::unique_ptr<CNest>& nest)
{
    // The caller's pointer is replaced at once, so after a failure it holds a partly filled nest,
    // not the previous one.
    nest = std::make_unique<CNest>(services);
    auto sheet = nest->NewSheetEntry();
    sheet->Name = u"temp[1]";
    sheet->Length = c.TravelMaxX;
    sheet->Width = c.TravelMaxY;
    nest->SheetList.AddTail(std::move(sheet));
    auto layout = std::make_unique<CNestLayout>();
    layout->Sheet = u"temp[1]";
    layout->Num = 1;
    layout->SheetLength = c.TravelMaxX;
    layout->SheetWidth = c.TravelMaxY;
    layout->RectSheet = 1;
    // Taken before the move empties `layout`; the placements below go through this reference.
    CNestLayout& placed = *layout;
    nest->LayoutList.AddTail(std::move(layout));
    nest->CurrentLayout = &placed;
    int id = 0;
    auto load = [&](const CString& name) -> CPart* {
        if (nest->LoadPart(name, false) != kStatusSuccess)
            return nullptr;
        bool listed = false;
        // A part used in several cells is listed once, by name without regard to case, and its
        // quantity stays 1 however often it is placed.
        for (const CPartEntry* entry : nest->PartList)
            listed = listed || entry->Name.EqualsNoCase(name);
        if (!listed) {
            auto entry = std::make_unique<CPartEntry>();
            entry->Name = name;
            entry->Quantity = 1;
            nest->PartList.AddTail(std::move(entry));
        }
        return nest->FindPart(name);
    };
    auto place = [&](const CString& name, double x, double y, double angle, int mirror) -> int {
        CPart* part = load(name);
        if (!part)
            return kNcPartNotFound;
        // Every placement gets an instance list of its own with a single instance, even when the
        // part repeats.
        auto list = std::make_unique<CInstanceList>();
        list->Part = name;
        auto inst = std::make_unique<CPartInstance>();
        // Ids and sequence numbers both run 1, 2, 3 in the order of the cells, and of the members
        // within a group.
        inst->Id = inst->Sequence = ++id;
        inst->XMatrix = x;
        inst->YMatrix = y;
        inst->Angle = angle;
        inst->Mirror = mirror;
        // The placed extents: the corners of the part's box through the placement.
        CTransform2D t;
        t.Set(1, x, y, angle, mirror);
        const double w = part->GetSizeX(true), h = part->GetSizeY(true);
        const double minX = part->Outline ? part->Outline->Extents.MinX : 0;
        const double minY = part->Outline ? part->Outline->Extents.MinY : 0;
        // The limits start inverted so that the first corner replaces them. The result encloses
        // the turned box, not the contour: a 4 x 2 box turned a quarter becomes 2 wide and 4 high,
        // and at a slant the extents can exceed the part's own. XLoc and YLoc are thus the lower
        // left corner, while XMatrix and YMatrix keep the placement's origin.
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (const auto& [cx, cy] : {std::pair{minX, minY}, {minX + w, minY}, {minX, minY + h}, {minX + w, minY + h}}) {
            double px = 0, py = 0;
            t.Apply(cx, cy, px, py);
            lo[0] = std::min(lo[0], px), hi[0] = std::max(hi[0], px);
            lo[1] = std::min(lo[1], py), hi[1] = std::max(hi[1], py);
        }
        inst->XLoc = lo[0];
        inst->YLoc = lo[1];
        inst->Length = hi[0] - lo[0];
        inst->Height = hi[1] - lo[1];
        list->Instances.AddTail(std::move(inst));
        placed.InstanceLists.AddTail(std::move(list));
        return kStatusSuccess;
    };
    for (const CNcFixturePosition& p : fixture.Positions) {
        // Skipped before the material is read, so an empty cell cannot decide it; the first filled
        // cell that names a material does.
        if (p.Name.IsEmpty())
            continue;
        // The processes are those of the cells' material.
        if (nest->Material.IsEmpty())
            nest->Material = p.Material;
        double dx = 0, dy = 0;
        if (p.Group) {
            CellOffset(fixture, c, p.Y, p.MaxX - p.MinX, p.MaxY - p.MinY, dx, dy);
            // All members share the one offset of the group's box, which keeps their spacing.
            // Subtracting the box's minimum brings its corner to the cell's: with MinX 2, cell X
            // 20 and dx 1, a member at X 5 lands at 24, still 3 from the box's left edge at 21.
            for (const CNcFixtureMember& m : p.Members)
                if (const int s = place(m.Part, m.X + p.X + dx - p.MinX, m.Y + p.Y + dy - p.MinY, m.Angle, m.Mirror);
                    s != kStatusSuccess)
                    return s;
            continue;
        }
        // Loaded ahead of `place` because the alignment needs the part's size.
        CPart* part = load(p.Name);
        if (!part)
            return kNcPartNotFound;
        CellOffset(fixture, c, p.Y, part->GetSizeX(true), part->GetSizeY(true), dx, dy);
        if (const int s = place(p.Name, p.X + dx, p.Y + dy, 0, 0); s != kStatusSuccess)
            return s;
    }
    // The single-part settings hold the fixture run's nest parameters.
    LoadSinglePartChoices(settings, c, *nest->NestParms);
    // Reached only when every filled cell has been placed; a part that fails to load returns
    // before this.
    nest->NestValid = 1;
    nest->SequenceValid = 1;
    return kStatusSuccess;
}

} // namespace tarnex::nc
