// Sheet cutoffs that divide the skeleton, the remnant cut from the free side of the sheet, the
// numbering of cutoffs, and the layout list edits.
#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarnex::nest;

namespace {

constexpr double kDefaultKerf = 0.008;
// These codes share the Id1 and Id2 fields of a cutoff with the Ids of part instances, where they
// name what each end of the cut runs up to. kRemnantVoid also picks the wider clearance in
// AddCutoffLine.
constexpr int kSheetEdge = -2;
constexpr int kAuxHole = -3;
constexpr int kRemnantVoid = -6;
constexpr int kRemnantCross = 99999;

// One stretch of a cut line blocked by a part, a hole or a void.
struct Obstacle {
    double start, end;
    int code;
};

// Adds at most one stretch per feature. A crossing shorter than 0.001, such as a line that just
// grazes a corner, is dropped so it cannot split a cut.
void AddCrossing(std::vector<Obstacle>& out, const CPartFeature& f, int axis, double position, int code)
{
    double lo = 0, hi = 0;
    if (f.LineCrossingInterval(axis, position, lo, hi) && hi - lo >= 0.001)
        out.push_back({lo, hi, code});
}

// Tells vertical from horizontal by X alone, within 0.001, because the ends are stored as floats.
bool IsVertical(const CCutoff& c) { return std::fabs(c.StartX - c.EndX) < 0.001f; }

} // namespace

// Takes the kerf from the process slot of the first loaded part's outline and applies it to the
// whole nest. Without a part, a usable outline or a filled slot it falls back to the default.
double CNest::GetOutlineKerf() const
{
    const CPart* first = LoadedParts.GetHead();
    if (!first || !first->Outline || first->Outline->IsExcluded())
        return kDefaultKerf;
    // The index wraps over 12 slots, so index 14 reads slot 2.
    const std::shared_ptr<CCutProcess>& slot = ProcessSlots[size_t(first->Outline->GetProcessIndex() % 12)];
    return slot ? slot->GetKerfWidth() : kDefaultKerf;
}

void CNest::RefreshCutoffStartCut()
{
    if (!NestParms)
        return;
    // AddCutoffLine and CreateRemnant use the same condition when they make cutoffs. Change it in
    // all three places, or new cutoffs will differ from refreshed ones.
    const int32_t startCut = NestParms->SkeletonSeq != 0 && NestParms->PartEdgeDist <= 0.001f ? 1 : 0;
    for (CNestLayout* l : LayoutList)
        for (CCutoff* c : l->Cutoffs)
            c->StartCut = startCut;
}

void CNest::DeleteAllCutoffs()
{
    for (CNestLayout* l : LayoutList)
        l->DeleteCutoffsAndRemnants();
}

// Lays one line across the sheet, at X = position for axis 1 and at Y = position for axis 0, and
// splits it into cutoffs around whatever blocks it. It returns 0 only when the line misses the
// sheet, which ends the stepping loops in AddSheetCutoffs; a line that is fully blocked still
// returns 1. NestParms must be set.
int CNest::AddCutoffLine(CNestLayout& layout, int axis, double position)
{
    const CNestParms& p = *NestParms;
    const tarnex::part::CPartServices& ps = PartServicesOf(Services());
    const CSheetEntry* entry = FindSheetEntry(layout.Sheet);
    if (axis == 1 && entry && entry->ClampsEnabled)
        for (const CClampZone& z : entry->ClampZones)
            if (z.Enabled && position > z.XMin && position < z.XMax) {
                // A vertical line inside a clamp zone moves to 0.25 below the zone: with a zone
                // from 10 to 14, a line at 12 goes to 9.75. The caller's own coordinate is
                // unchanged, so the spacing of later lines does not drift.
                position = z.XMin - 0.25;
                break;
            }

    // The sheet's extent along the line.
    double s0 = 0, s1 = 0;
    const CSheet* sheet = entry ? entry->Sheet.get() : nullptr;
    if (sheet && sheet->Outline) {
        if (!sheet->Outline->LineCrossingInterval(axis, position, s0, s1))
            return 0;
    } else {
        // Without an outline the sheet is a rectangle from 0, so the line is tested against the
        // dimension across it and spans the other one.
        const double across = axis == 1 ? layout.SheetLength : layout.SheetWidth;
        if (position < 0 || position > across)
            return 0;
        s1 = axis == 1 ? layout.SheetWidth : layout.SheetLength;
    }

    std::vector<Obstacle> obstacles;
    if (sheet && entry->Remnant)
        for (const CPartFeature* v : sheet->Voids)
            if (v->GetProcessIndex() % 12 == 0)
                AddCrossing(obstacles, *v, axis, position, kRemnantVoid);
    for (const CInstanceList* list : layout.InstanceLists) {
        const CPart* part = FindPart(list->Part);
        for (const CPartInstance* inst : list->Instances) {
            // A cheap test on the placed extents that spares cloning and transforming parts the
            // line cannot touch.
            const double lo = axis == 1 ? inst->XLoc : inst->YLoc;
            const double hi = lo + (axis == 1 ? inst->Length : inst->Height);
            if (position < lo || position > hi)
                continue;
            if (!part || !part->Outline) {
                // Without its part the instance's extents stand in for it.
                const double a = axis == 1 ? inst->YLoc : inst->XLoc;
                obstacles.push_back({a, a + (axis == 1 ? inst->Height : inst->Length), inst->Id});
                continue;
            }
            CTransform2D t;
            t.Set(1.0, inst->XMatrix, inst->YMatrix, inst->Angle, inst->Mirror);
            // Works on a clone because the part is shared by the instances in the list;
            // transforming the original would shift its geometry for the next instance.
            auto placed = [&](const CPartFeature& f) {
                std::unique_ptr<CPartFeature> copy = f.Clone();
                copy->Transform(ps, t);
                return copy;
            };
            // With an excluded outline there is no single contour to avoid, so the part's features
            // block the line one by one, leaving out etched and excluded ones.
            if (part->Outline->IsExcluded()) {
                for (const CPartFeature* f : part->Features)
                    if (!f->IsEtchProcess(ps) && !(f->Opt & FeatureFlag::Excluded))
                        AddCrossing(obstacles, *placed(*f), axis, position, inst->Id);
                for (const CPartFeature* f : part->PreProcessed)
                    AddCrossing(obstacles, *placed(*f), axis, position, kAuxHole);
            } else {
                AddCrossing(obstacles, *placed(*part->Outline), axis, position, inst->Id);
            }
        }
    }
    // Remnants already cut from this layout block the line too, which is why AddSheetCutoffs calls
    // CreateRemnant before it lays any lines.
    for (const CPartFeature* r : layout.Remnants)
        AddCrossing(obstacles, *r, axis, position, kRemnantVoid);
    // The sweep below keeps just one running end position, so it needs the obstacles in order of
    // their start.
    std::stable_sort(obstacles.begin(), obstacles.end(),
                     [](const Obstacle& a, const Obstacle& b) { return a.start < b.start; });

    const double k = GetOutlineKerf();
    const double ped = p.PartEdgeDist, sed = p.SheetEdgeDist;
    const int32_t startCut = p.SkeletonSeq != 0 && p.PartEdgeDist <= 0.001f ? 1 : 0;
    auto setAlong = [axis, position](CCutoff& c, double a, double b) {
        if (axis == 1) {
            c.StartX = c.EndX = float(position);
            c.StartY = float(a);
            c.EndY = float(b);
        } else {
            c.StartY = c.EndY = float(position);
            c.StartX = float(a);
            c.EndX = float(b);
        }
    };
    auto endOf = [axis](const CCutoff& c) { return axis == 1 ? double(c.EndY) : double(c.EndX); };
    auto setStart = [axis](CCutoff& c, double v) { (axis == 1 ? c.StartY : c.StartX) = float(v); };
    auto setEnd = [axis](CCutoff& c, double v) { (axis == 1 ? c.EndY : c.EndX) = float(v); };

    // Begins with one cut over the full extent, overrunning both edges by the sheet edge distance:
    // a sheet from 0 to 48 with 0.25 gives -0.25 to 48.25. The sweep then shortens or splits this
    // piece.
    auto first = std::make_unique<CCutoff>();
    setAlong(*first, s0 - sed, s1 + sed);
    first->Id1 = first->Id2 = kSheetEdge;
    first->StartCut = startCut;
    first->Sequence = ++layout.FirstPosCutoffs;
    CCutoff* current = first.get();
    POSITION currentPos = layout.Cutoffs.AddTail(std::move(first));

    // The far end of the material blocked so far. Gaps are measured from here, not from the start
    // of the current cutoff, which already includes clearance.
    double c = s0 - sed;
    for (Obstacle o : obstacles) {
        if (o.end <= c)
            continue;
        // An obstacle overlapping the previous one counts from where that one ended, so
        // overlapping parts act as one block.
        if (o.start < c)
            o.start = c;
        if (o.end - o.start < 0.001)
            continue;
        const double gap = o.start - c;
        // The least gap worth cutting. Between two parts, trimming takes one kerf and two edge
        // distances, so this leaves a cut at least one kerf long. With an edge distance of 0.25
        // and a kerf of 0.008 the gap must reach 0.516.
        const double need = o.code == kRemnantVoid ? 2 * sed + 2 * k : 2 * ped + 2 * k;
        if (need > gap) {
            // The gap is too narrow to cut, so the current piece starts beyond the obstacle
            // instead. If that leaves nothing of it, the piece is removed and its sequence number
            // is given back.
            const double moved = o.end + k / 2 + ped;
            if (moved >= endOf(*current) || moved > s1) {
                layout.Cutoffs.RemoveAt(currentPos);
                --layout.FirstPosCutoffs;
                return 1;
            }
            setStart(*current, moved);
            current->Id1 = o.code;
        } else {
            // Saved before the piece is shortened, since the part beyond the obstacle inherits the
            // old end and its Id2.
            const double oldEnd = endOf(*current);
            const int32_t oldId2 = current->Id2;
            setEnd(*current, o.start - k / 2 - ped);
            current->Id2 = o.code;
            // With an obstacle from 10 to 20, an edge distance of 0.25 and a kerf of 0.008, the
            // first piece ends at 9.746 and the next starts at 20.254.
            const double copyStart = o.end + k / 2 + ped;
            if (copyStart >= oldEnd || (o.code == kRemnantVoid && oldEnd - copyStart < 2 * sed + 2 * k))
                return 1;
            auto copy = std::make_unique<CCutoff>(*current);
            setAlong(*copy, copyStart, oldEnd);
            copy->Id1 = o.code;
            copy->Id2 = oldId2;
            copy->StartCut = startCut;
            copy->Sequence = ++layout.FirstPosCutoffs;
            // The list takes ownership on the next line, so the raw pointer is taken first. It
            // must stay paired with currentPos, which is used if this piece is removed later.
            current = copy.get();
            currentPos = layout.Cutoffs.AddTail(std::move(copy));
        }
        c = o.end;
    }
    return 1;
}

// Cuts free strips off the sheet beside the box around all instances, at most one along X and one
// along Y. Returns 0 when neither strip is larger than MinRemnantSize. NestParms must be set.
int CNest::CreateRemnant(CNestLayout& layout)
{
    const CNestParms& p = *NestParms;
    // With no instances the used box stays the whole sheet, so there is no free strip to find.
    double minX = 0, minY = 0, maxX = layout.SheetLength, maxY = layout.SheetWidth;
    bool any = false;
    for (const CInstanceList* list : layout.InstanceLists)
        for (const CPartInstance* i : list->Instances) {
            if (!any) {
                minX = i->XLoc, minY = i->YLoc, maxX = i->XLoc + i->Length, maxY = i->YLoc + i->Height;
                any = true;
            } else {
                minX = std::min(minX, i->XLoc), minY = std::min(minY, i->YLoc);
                maxX = std::max(maxX, i->XLoc + i->Length), maxY = std::max(maxY, i->YLoc + i->Height);
            }
        }
    // The cut stays two spacings away from the parts. On a sheet 120 long with parts up to 80 and
    // a spacing of 0.25, the high strip is 39.5 wide and the cut lies at 80.5.
    const double s = 2.0 * p.Spacing, L = layout.SheetLength, W = layout.SheetWidth, sed = p.SheetEdgeDist;
    const double minSize = p.MinRemnantSize;
    int xSide = 0, ySide = 0; // -1 the low side is free, +1 the high side
    double xCut = 0, yCut = 0;
    // The wider strip wins, and equal strips go to the high side. If the low strip is wider but
    // too small, the high one fails the size test as well.
    if (minX - s > L - maxX - s && minX - s > minSize)
        xSide = -1, xCut = minX - s;
    else if (L - maxX - s > minSize)
        xSide = 1, xCut = maxX + s;
    if (minY - s > minSize && W - maxY - s < minY - s)
        ySide = -1, yCut = minY - s;
    else if (W - maxY - s > minSize)
        ySide = 1, yCut = maxY + s;
    if (!xSide && !ySide)
        return 0;
    auto addCut = [&](double x1, double y1, double x2, double y2, int id1, int id2) {
        auto c = std::make_unique<CCutoff>();
        c->StartX = float(x1), c->StartY = float(y1), c->EndX = float(x2), c->EndY = float(y2);
        c->Id1 = id1, c->Id2 = id2;
        c->StartCut = p.SkeletonSeq != 0 && p.PartEdgeDist <= 0.001f ? 1 : 0;
        c->Sequence = ++layout.FirstPosCutoffs;
        layout.Cutoffs.AddTail(std::move(c));
    };
    if (xSide) {
        // The X cut crosses the full sheet width, so its remnant takes the corner and the Y
        // remnant is confined to what is left.
        addCut(xCut, -sed, xCut, W + sed, kSheetEdge, kSheetEdge);
        if (xSide < 0)
            layout.AddRemnantRect(0, 0, float(xCut), float(W));
        else
            layout.AddRemnantRect(float(xCut), 0, float(L), float(W));
    }
    if (ySide) {
        // With an X cut the Y cut runs from the sheet edge on the free X side to the X cut line.
        double x1 = -sed, x2 = L + sed;
        double r1 = 0, r2 = L;
        // The Y cut covers the side that holds the parts, from the sheet edge there to the X cut.
        // With cuts at X 80.5 and Y 40.5 on a 120 by 60 sheet, both high, the remnants are 80.5 to
        // 120 over the full width, and 0 to 80.5 above 40.5.
        if (xSide < 0) {
            x1 = L + sed, x2 = xCut, r1 = xCut, r2 = L;
        } else if (xSide > 0) {
            x1 = -sed, x2 = xCut, r1 = 0, r2 = xCut;
        }
        addCut(x1, yCut, x2, yCut, kSheetEdge, xSide ? kRemnantCross : kSheetEdge);
        if (ySide < 0)
            layout.AddRemnantRect(float(std::min(r1, r2)), 0, float(std::max(r1, r2)), float(yCut));
        else
            layout.AddRemnantRect(float(std::min(r1, r2)), float(yCut), float(std::max(r1, r2)), float(W));
    }
    UpdateAfterEdit(layout);
    return 1;
}

void CNest::AddSheetCutoffs(CNestLayout& layout)
{
    // Runs before the settings are checked, so turning division off also clears the old cutoffs
    // and remnants.
    layout.DeleteCutoffsAndRemnants();
    if (!NestParms || !NestParms->DivideSkeleton)
        return;
    const CNestParms& p = *NestParms;
    if (p.CreateRemnant)
        CreateRemnant(layout);
    const CConfigData* config = Services().Config;
    // A step that cannot move the line on would never end the walk.
    const bool stepX = p.MaxX > 0.001f, stepY = p.MaxY > 0.001f;
    // A sheet located at its maximum corner is divided downwards from there to the travel minimum;
    // otherwise lines step up from the sheet's minimum. With a MaxY of 24 and a width of 60 from
    // 0, the lines fall at 24 and 48.
    if (config && config->LocateSheetAtMax) {
        if (p.ParXAxis && stepY)
            for (double y = config->LocateSheetY - p.MaxY; y > config->TravelMinY && AddCutoffLine(layout, 0, y);
                 y -= p.MaxY) {}
        if (p.ParYAxis && stepX)
            for (double x = config->LocateSheetX - p.MaxX; x > config->TravelMinX && AddCutoffLine(layout, 1, x);
                 x -= p.MaxX) {}
    } else {
        const CSheetEntry* entry = FindSheetEntry(layout.Sheet);
        const double minX = entry && entry->Sheet ? entry->Sheet->MinX : 0.0;
        const double minY = entry && entry->Sheet ? entry->Sheet->MinY : 0.0;
        if (p.ParXAxis && stepY)
            for (double y = minY + p.MaxY; y < layout.SheetWidth && AddCutoffLine(layout, 0, y); y += p.MaxY) {}
        if (p.ParYAxis && stepX)
            for (double x = minX + p.MaxX; x < layout.SheetLength && AddCutoffLine(layout, 1, x); x += p.MaxX) {}
    }
    UpdateAfterEdit(layout);
}

// Renumbers the cutoffs, verticals before horizontals, and turns them to suit the cutting
// direction. The existing counts are discarded and rebuilt, so call it after any change to the
// list.
void CNest::UpdateAfterEdit(CNestLayout& layout) const
{
    const int32_t minEdge = NestParms ? NestParms->CutoffMinEdge : 0;
    for (CCutoff* c : layout.Cutoffs) {
        c->SecondSeq = -1;
        // With a reposition the old Sequence is kept, because the first pass uses its sign to
        // decide which cutoffs to take.
        if (!layout.Reposition)
            c->Sequence = 0;
    }
    layout.FirstPosCutoffs = layout.SecondPosCutoffs = 0;
    if (layout.Cutoffs.IsEmpty())
        return;
    for (CCutoff* c : layout.Cutoffs)
        c->Numbered = 0;
    auto takesPart = [](const CCutoff& c, int mode) {
        return mode == 0 || (mode == 1 ? c.Sequence >= 0 : c.SecondSeq >= 0);
    };
    // Repeatedly picks the next unnumbered cutoff: verticals from low X to high, horizontals from
    // high Y to low, and pieces on one line in the direction d. The counter starts from the
    // layout's count, so the horizontal pass continues where the vertical one stopped.
    auto numberPass = [&](int mode, bool vertical) {
        int counter = mode == 2 ? layout.SecondPosCutoffs + 1 : layout.FirstPosCutoffs + 1;
        int d = vertical ? 1 : (minEdge ? 1 : -1);
        const CCutoff* previous = nullptr;
        for (;;) {
            CCutoff* pick = nullptr;
            for (CCutoff* c : layout.Cutoffs) {
                if (c->Numbered || IsVertical(*c) != vertical || !takesPart(*c, mode))
                    continue;
                if (!pick) {
                    pick = c;
                    continue;
                }
                const double key = vertical ? c->StartX : c->StartY, best = vertical ? pick->StartX : pick->StartY;
                const double tie = vertical ? c->StartY : c->StartX, bestTie = vertical ? pick->StartY : pick->StartX;
                if (std::fabs(key - best) < 0.001) {
                    if (d > 0 ? tie < bestTie : tie > bestTie)
                        pick = c;
                } else if (vertical ? key < best : key > best) {
                    pick = c;
                }
            }
            if (!pick)
                return;
            const double line = vertical ? pick->StartX : pick->StartY;
            const bool sameLine =
                !previous || std::fabs(line - (vertical ? previous->StartX : previous->StartY)) < 0.001;
            if (!sameLine && !minEdge) {
                // A new line is cut in the other direction; pick again with it.
                d = -d;
                // Clearing this makes the next pick count as being on the same line. Otherwise the
                // direction would flip again on every turn and the loop would never number
                // anything.
                previous = nullptr;
                continue;
            }
            if (mode == 2) {
                pick->SecondSeq = counter++;
                ++layout.SecondPosCutoffs;
            } else {
                pick->Sequence = counter++;
                ++layout.FirstPosCutoffs;
            }
            pick->Numbered = 1;
            // A positive product means the cut runs against d. A cut from 0 to 48 with d at -1
            // gives -48 times -1, so it is reversed.
            const double run = vertical ? pick->StartY - pick->EndY : pick->StartX - pick->EndX;
            if (run * d > 0)
                pick->Reverse();
            if (!vertical && (pick->Id1 == -4 || pick->Id1 == -5))
                pick->Reverse();
            previous = pick;
        }
    };
    const int firstMode = layout.Reposition ? 1 : 0;
    numberPass(firstMode, true);
    numberPass(firstMode, false);
    if (layout.Reposition) {
        numberPass(2, true);
        numberPass(2, false);
    }
}

// --- the layout list ----------------------------------------------------------------------------

CNestLayout* CNest::AddLayoutForSheet(const CString& name)
{
    for (const CSheetEntry* s : SheetList) {
        // Matches on the base name without regard to case, and the first match wins. The layout
        // stores the entry's full Name, which later lookups by FindSheetEntry use.
        if (!s->GetBaseName().EqualsNoCase(name))
            continue;
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = s->Name;
        l->SheetLength = s->Length;
        l->SheetWidth = s->Width;
        l->Num = LayoutList.GetCount() + 1;
        l->SheetArea = double(s->Length) * s->Width;
        if (s->Remnant && s->Sheet && s->Sheet->Outline) {
            // A remnant may not be rectangular, so its area comes from the outline instead of
            // length times width. The clone keeps ComputeArea from touching the sheet's own
            // outline.
            std::unique_ptr<CPartFeature> outline = s->Sheet->Outline->Clone();
            outline->ComputeArea();
            l->SheetArea = std::fabs(outline->Area);
        }
        CNestLayout* added = l.get();
        LayoutList.AddTail(std::move(l));
        return added;
    }
    return nullptr;
}

CNestLayout* CNest::DuplicateLayout(int index)
{
    // The index counts from 0 here and in DeleteLayout, whereas MoveLayout counts from 1.
    const CNestLayout* source = nullptr;
    int i = 0;
    for (const CNestLayout* l : LayoutList)
        if (i++ == index)
            source = l;
    if (!source)
        return nullptr;
    auto copy = source->Snapshot();
    copy->Num = LayoutList.GetCount() + 1;
    CNestLayout* added = copy.get();
    LayoutList.AddTail(std::move(copy));
    return added;
}

bool CNest::DeleteLayout(int index)
{
    int i = 0;
    for (POSITION pos = LayoutList.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the layout to remove is kept separately.
        const POSITION at = pos;
        CNestLayout* l = LayoutList.GetNext(pos);
        if (i++ == index) {
            // Cleared before the removal destroys the layout, or CurrentLayout would be left
            // dangling.
            if (CurrentLayout == l)
                CurrentLayout = nullptr;
            LayoutList.RemoveAt(at);
            NumberLayouts();
            return true;
        }
    }
    return false;
}

bool CNest::MoveLayout(int from, int to)
{
    const int n = LayoutList.GetCount();
    if (from < 1 || from > n || to < 1 || to > n)
        return false;
    // Ownership passes through the vector while the layouts stay where they are in memory, so
    // pointers such as CurrentLayout remain valid.
    std::vector<std::unique_ptr<CNestLayout>> items;
    while (!LayoutList.IsEmpty())
        items.push_back(LayoutList.RemoveAt(LayoutList.GetHeadPosition()));
    std::unique_ptr<CNestLayout> moved = std::move(items[size_t(from - 1)]);
    items.erase(items.begin() + (from - 1));
    // Here to is the final place, counted after the removal: moving 1 to 3 in A B C D gives B C A
    // D.
    items.insert(items.begin() + (to - 1), std::move(moved));
    for (auto& item : items)
        LayoutList.AddTail(std::move(item));
    NumberLayouts();
    return true;
}
