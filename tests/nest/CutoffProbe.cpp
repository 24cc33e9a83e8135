// Seeded random layouts with their sheet cutoffs and remnants, written as JSON for the geometric
// check of check_cutoffs.py: placed outlines, cut segments with what their ends meet, remnant
// rectangles and the distances the cuts keep.
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Writes the feature's start point and then the X and Y of each vector, so an outline with four
// vectors gives five points.
void PrintPolygon(const CPartFeature& f)
{
    std::printf("[[%.6f,%.6f]", f.X, f.Y);
    for (const CVector* v : f.VectorList)
        std::printf(",[%.6f,%.6f]", v->X, v->Y);
    std::printf("]");
}

// One generator feeds the draws in a fixed order, so adding, removing or moving a draw changes the
// values after it for the same seed. The numbers from the standard distribution may also differ
// between standard libraries.
void Layout(unsigned seed)
{
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    CNest nest;
    CNestParms& p = *nest.NestParms;
    p.DivideSkeleton = 1;
    p.ParXAxis = 1;
    p.ParYAxis = 1;
    p.MaxX = float(uniform(5, 30));
    p.MaxY = float(uniform(5, 20));
    // Seeds 3, 6, 9 and so on cut with no part edge distance. They also skip this draw, which
    // shifts the later ones.
    p.PartEdgeDist = float(seed % 3 == 0 ? 0 : uniform(0, 0.3));
    p.SheetEdgeDist = float(uniform(0, 0.2));
    // Odd seeds ask for a remnant, even ones do not.
    p.CreateRemnant = seed % 2;
    p.Spacing = float(uniform(0.05, 0.3));
    p.MinRemnantSize = 6;
    auto entry = nest.NewSheetEntry();
    entry->Name = u"Sheet[1]";
    entry->Length = 96;
    entry->Width = 48;
    nest.SheetList.AddTail(std::move(entry));
    nest.PrepareSheets();
    // The sheet entry has to be in the nest before a layout can be asked for by its name.
    CNestLayout* layout = nest.AddLayoutForSheet(u"Sheet");

    // Parts in cells of a grid over part of the sheet, each turned and moved inside its cell.
    const int cols = 2 + int(rng() % 10), rows = 2 + int(rng() % 6);
    const double cellX = uniform(3, 9), cellY = uniform(3, 7);
    const tarnex::part::CPartServices& services = tarnex::part::NeutralPartServices();
    int id = 1;
    // Rows stop where the next cell would pass the 48 of the sheet's width: with cells 7 high, six
    // rows reach 42 and a seventh would need 49. Columns stop at 96 in the same way.
    for (int r = 0; r < rows && (r + 1) * cellY < 48; ++r) {
        for (int c = 0; c < cols && (c + 1) * cellX < 96; ++c) {
            // Leaves about one cell in five empty, so that cuts also meet wide gaps. An empty cell
            // uses up no id.
            if (rng() % 5 == 0)
                continue;
            // With both factors at most 0.65, the part's diagonal is below 0.92 of the smaller
            // cell side. This keeps the slack worked out below positive, as the range of the
            // uniform draw needs.
            const double w = uniform(0.3, 0.65) * std::min(cellX, cellY),
                         h = uniform(0.2, 0.65) * std::min(cellX, cellY);
            const CString name = CString::Formatted(u"p%i.prt", id);
            auto part = std::make_unique<CPart>();
            part->FileName = name;
            part->Outline = std::make_unique<CPartFeature>();
            // The outline is centred on the origin, so the matrix position set below is the part's
            // centre at any angle.
            part->Outline->MakeRectangle(float(-w / 2), float(-h / 2), float(w / 2), float(h / 2));
            auto inst = std::make_unique<CPartInstance>();
            inst->Id = id++;
            inst->Angle = 15.0 * double(rng() % 24);
            // Half the diagonal is the part's reach at any angle. In a cell 4 wide, a part of 2.4
            // by 1.8 reaches 1.5 and so may move 0.5 each way without leaving its cell.
            const double slack = std::min(cellX, cellY) / 2 - std::hypot(w, h) / 2;
            inst->XMatrix = (c + 0.5) * cellX + uniform(-slack, slack) * 0.9 + 0.5;
            inst->YMatrix = (r + 0.5) * cellY + uniform(-slack, slack) * 0.9 + 0.5;
            // The extents are taken from a turned copy, because the part's own outline has to stay
            // in its own coordinates for the placement done again when printing.
            std::unique_ptr<CPartFeature> placed = part->Outline->Clone();
            CTransform2D t;
            t.Set(1.0, inst->XMatrix, inst->YMatrix, inst->Angle, 0);
            placed->Transform(services, t);
            placed->UpdateExtents(services, false, false);
            inst->XLoc = placed->Extents.MinX;
            inst->YLoc = placed->Extents.MinY;
            inst->Length = placed->Extents.MaxX - placed->Extents.MinX;
            inst->Height = placed->Extents.MaxY - placed->Extents.MinY;
            auto list = std::make_unique<CInstanceList>();
            // Each instance gets a part and a list of its own, tied together by the part name.
            list->Part = name;
            list->Instances.AddTail(std::move(inst));
            layout->InstanceLists.AddTail(std::move(list));
            nest.LoadedParts.AddTail(std::move(part));
        }
    }
    // Runs after the last part is placed, since the cuts have to stop at the outlines.
    nest.AddSheetCutoffs(*layout);

    std::printf("{\"seed\":%u,\"partEdge\":%.6f,\"kerf\":%.6f,\"parts\":[", seed, p.PartEdgeDist,
                nest.GetOutlineKerf());
    // The flag spans both loops, so commas also fall between instances of different lists. It is
    // set again for each of the later arrays.
    bool first = true;
    for (const CInstanceList* list : layout->InstanceLists) {
        const CPart* part = nest.FindPart(list->Part);
        for (const CPartInstance* inst : list->Instances) {
            std::unique_ptr<CPartFeature> placed = part->Outline->Clone();
            CTransform2D t;
            t.Set(1.0, inst->XMatrix, inst->YMatrix, inst->Angle, inst->Mirror);
            placed->Transform(services, t);
            std::printf("%s{\"id\":%d,\"outline\":", first ? "" : ",", inst->Id);
            PrintPolygon(*placed);
            std::printf("}");
            first = false;
        }
    }
    std::printf("],\"cutoffs\":[");
    first = true;
    for (const CCutoff* c : layout->Cutoffs) {
        std::printf("%s{\"start\":[%.6f,%.6f],\"end\":[%.6f,%.6f],\"id1\":%d,\"id2\":%d}", first ? "" : ",", c->StartX,
                    c->StartY, c->EndX, c->EndY, c->Id1, c->Id2);
        first = false;
    }
    std::printf("],\"remnants\":[");
    first = true;
    for (const CPartFeature* r : layout->Remnants) {
        std::printf("%s", first ? "" : ",");
        PrintPolygon(*r);
        first = false;
    }
    std::printf("]}\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Without an argument 50 layouts are written, one JSON object to a line. Text that is not a
    // number counts as 0 and writes nothing.
    const unsigned count = argc > 1 ? unsigned(std::atoi(argv[1])) : 50;
    for (unsigned seed = 1; seed <= count; ++seed)
        Layout(seed);
    return 0;
}
