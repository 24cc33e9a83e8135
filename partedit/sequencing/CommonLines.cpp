// Common-line cutting: parts that share edges are grouped, cut one after the other along their
// common lines, and every member after the first is cut as the pieces of its outline that its
// already-cut neighbours left.

#include "partedit/sequencing/CommonLines.h"

#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "partedit/sequencing/NestLevel.h"
#include "partedit/sequencing/SequencingSupport.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>

namespace tarnex::sequencing {

namespace {

// A segment closer than this to vertical or horizontal projects straight across.
constexpr double kAxisAligned = 0.005;
// Slack at both ends of a segment's range. Line points are double while outline elements are
// stored as float, so exact comparison would miss ends that coincide.
constexpr double kSpan = 0.002;
constexpr double kPointMatch = 0.002;
// The shortest piece of an element kept, and the lead along the cut line on older controls.
constexpr double kMinPiece = 0.02;
constexpr double kKerfLead = 0.02;
constexpr double kCornerNear = 0.02;
constexpr double kVerticalSlope = 9e10;
// Only a sequence number below this qualifies an instance to start its group.
constexpr int kNoSequence = 99999;

double Distance(const CLinePoint& a, const CLinePoint& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Checks one coordinate only: Y for a near-vertical segment, X otherwise. For (0,0) to (10,0) the
// point (5,7) passes too, so the result means "on the segment" only for a point known to lie on
// its line; callers pass a projected foot or test SameLine as well.
bool InSegmentSpan(const CLinePoint& p, const CLinePoint& s, const CLinePoint& e)
{
    if (std::fabs(s.X - e.X) < kAxisAligned)
        return std::min(s.Y, e.Y) - kSpan <= p.Y && p.Y <= std::max(s.Y, e.Y) + kSpan;
    return std::min(s.X, e.X) - kSpan <= p.X && p.X <= std::max(s.X, e.X) + kSpan;
}

// Drops a perpendicular on the segment's line and falls back to the nearer end when the foot lies
// outside. For (0,0) to (10,0) and p (12,3) the foot is (12,0), so the result is (10,0).
CLinePoint ProjectOntoSegment(const CLinePoint& s, const CLinePoint& e, const CLinePoint& p)
{
    CLinePoint foot;
    if (std::fabs(e.X - s.X) < kAxisAligned) {
        foot = {s.X, p.Y};
    } else if (std::fabs(e.Y - s.Y) < kAxisAligned) {
        foot = {p.X, s.Y};
    } else {
        const double m = (e.Y - s.Y) / (e.X - s.X);
        const double c = s.Y - m * s.X;
        // The foot on y = m*x + c. With m = 1, c = 0 and p (0,2), x is (0 + 1*2) / 2 = 1 and the
        // foot is (1,1).
        const double x = (p.X + m * (p.Y - c)) / (1 + m * m);
        foot = {x, m * x + c};
    }
    if (InSegmentSpan(foot, s, e))
        return foot;
    return Distance(foot, s) < Distance(foot, e) ? s : e;
}

// A near-vertical pair gets a fixed huge slope and its X as the intercept. Two vertical lines then
// agree in slope and are still told apart by position.
void LineSlope(const CLinePoint& p, const CLinePoint& q, double& slope, double& intercept)
{
    if (std::fabs(p.X - q.X) < kAxisAligned) {
        slope = kVerticalSlope;
        intercept = p.X;
        return;
    }
    slope = (p.Y - q.Y) / (p.X - q.X);
    intercept = p.Y - p.X * slope;
}

bool Near(double a, double b)
{
    // Relative to a, so 100 accepts a difference below 0.2. Close to zero a relative tolerance
    // would vanish, hence the fixed 0.002.
    const double tolerance = std::fabs(a) <= 0.001 ? 0.002 : 0.002 * std::fabs(a);
    return std::fabs(a - b) < tolerance;
}

// Compares the endless lines through both pairs, whichever way the points run. It says nothing
// about overlap; that takes InSegmentSpan.
bool SameLine(const CLinePoint& p1, const CLinePoint& q1, const CLinePoint& p2, const CLinePoint& q2)
{
    double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
    LineSlope(p1, q1, m1, c1);
    LineSlope(p2, q2, m2, c2);
    return Near(m1, m2) && Near(c1, c2);
}

// The element at the point: one starting there, or a line running through it.
CVector* FindElementAt(const CPartFeature& path, const CLinePoint& point)
{
    // An element stores only its end point, so its start is the end of the one before, and the
    // path's own X, Y for the first.
    CLinePoint s{path.X, path.Y};
    for (CVector* v : path.VectorList) {
        const CLinePoint e{v->X, v->Y};
        if (Distance(s, point) <= kPointMatch)
            return v;
        // A line that ends at the point is passed over, because a walk along the outline has to go
        // on with the element after it. Arcs are found by their start only.
        if (!v->IsArc() && InSegmentSpan(point, s, e) && Distance(e, point) > kPointMatch && SameLine(s, e, s, point))
            return v;
        s = e;
    }
    return nullptr;
}

CString CommonLineErrorText() { return SequencingText(kCommonLineError); }

} // namespace

// Cuts both edges down to the stretch they share by projecting the ends of each on the other. With
// edge 1 from (0,0) to (10,0) and edge 2 from (12,0) to (4,0), A1 is (4,0), A2 is (10,0), B1 is
// (10,0), B2 is (4,0) and the length is 6.
void CCommonLine::Init(const CCommonEdge& edge, CCLSubPart& a, CCLSubPart& b)
{
    Edge = &edge;
    A = &a;
    B = &b;
    a.Lines.push_back(this);
    b.Lines.push_back(this);
    const CLinePoint e1s{edge.Edge1x1, edge.Edge1y1}, e1e{edge.Edge1x2, edge.Edge1y2};
    const CLinePoint e2s{edge.Edge2x1, edge.Edge2y1}, e2e{edge.Edge2x2, edge.Edge2y2};
    // The two edges are taken to run in opposite directions, so the end of edge 2 gives the start
    // of the shared stretch on edge 1.
    A1 = ProjectOntoSegment(e1s, e1e, e2e);
    A2 = ProjectOntoSegment(e1s, e1e, e2s);
    // The order so far suits a counter-clockwise outline; any other outline runs along the stretch
    // the other way.
    if (!(a.Part && a.Part->Outline && a.Part->Outline->CCW))
        std::swap(A1, A2);
    B1 = ProjectOntoSegment(e2s, e2e, e1e);
    B2 = ProjectOntoSegment(e2s, e2e, e1s);
    if (!(b.Part && b.Part->Outline && b.Part->Outline->CCW))
        std::swap(B1, B2);
    Length = Distance(A1, A2);
    a.SharedLength += Length;
    b.SharedLength += Length;
}

// Numbers the members from 1 without gaps, starting at the one with the lowest cut number and
// spreading along the common lines. A member reached over a line thus has a neighbour that is cut
// before it.
void CCommonLinePart::OrderMembers()
{
    for (auto& m : Members)
        m->Order = -1;
    CCLSubPart* start = nullptr;
    for (auto& m : Members)
        if (m->Instance->Sequence < kNoSequence && (!start || m->Instance->Sequence < start->Instance->Sequence))
            start = m.get();
    // No member has a usable sequence number, so the first in the list starts.
    if (!start && !Members.empty())
        start = Members.front().get();
    int next = start ? start->OrderFrom(1) : 1;
    // Members no line reaches from the first (none, as groups are built) still get an order.
    for (auto& m : Members)
        if (m->Order < 0)
            next = m->OrderFrom(next);
}

// Goes depth first: takes n, then visits the unnumbered neighbour with the lowest sequence and all
// that it reaches, and returns the next free number. If 5 touches 7 and 9, and 7 touches 9, the
// orders are 1 for 5, 2 for 7 and 3 for 9.
int CCLSubPart::OrderFrom(int n)
{
    Order = n++;
    for (;;) {
        // Chosen anew in each round, because the call below may have numbered other neighbours of
        // this member.
        CCLSubPart* pick = nullptr;
        for (const CCommonLine* line : Lines) {
            CCLSubPart* other = line->OtherSide(this);
            if (other && other->Order < 0 && (!pick || other->Instance->Sequence < pick->Instance->Sequence))
                pick = other;
        }
        if (!pick)
            return n;
        n = pick->OrderFrom(n);
    }
}

// Has to run before the pieces of a group are built, since BuildPieces reads the flags to learn
// which neighbours went first.
void CCommonLinePart::ClearCutFlags()
{
    for (auto& line : Lines)
        line->Cut = 0;
}

CCLSubPart* CommonLineListGetAt(const CCommonLinePart& group, int n)
{
    if (n < 1 || n > int(group.Members.size()))
        return nullptr;
    for (const auto& m : group.Members)
        if (m->Order == n)
            return m.get();
    return nullptr;
}

// Finds where the walk round the outline begins and ends. The first cut line in the list opens the
// loop: the walk starts where that line ends in this member's direction and is complete on coming
// back to where it begins. False means that no neighbour has been cut.
bool CCLSubPart::GetStartEnd(CLinePoint& start, CLinePoint& end) const
{
    for (const CCommonLine* line : Lines) {
        if (!line->Cut)
            continue;
        if (line->A == this) {
            start = line->A2;
            end = line->A1;
        } else {
            start = line->B2;
            end = line->B1;
        }
        // A mirrored part runs round the other way on the sheet, so the two ends change roles.
        if (Instance->Mirror)
            std::swap(start, end);
        return true;
    }
    return false;
}

// Looks for a cut line lying on the straight stretch from current to end. For (0,0) to (10,0) and
// a cut line from (3,0) to (6,0), end becomes (3,0) and far (6,0): cut up to the first, resume at
// the second. Without a match both arguments stay as they were.
bool CCLSubPart::ClipAtCutLine(const CLinePoint& current, CLinePoint& end, CLinePoint& far) const
{
    double best = 0;
    bool clipped = false;
    for (const CCommonLine* line : Lines) {
        if (!line->Cut)
            continue;
        const CLinePoint& n = line->A == this ? line->A1 : line->B1;
        const CLinePoint& f = line->A == this ? line->A2 : line->B2;
        if (!InSegmentSpan(n, current, end) || !InSegmentSpan(f, current, end) || !SameLine(n, f, current, end))
            continue;
        const double d = Distance(n, current);
        if (!clipped || d < best) {
            best = d;
            far = f;
            clipped = true;
            // The stretch shrinks at once, so the remaining lines are tested against the part
            // before this one.
            end = n;
        }
    }
    return clipped;
}

// Gives the opposite end of the common line that ends at the point, from which BuildPieces takes
// the direction of the lead. Side A of all the lines is tried before side B.
CLinePoint CCLSubPart::LineDirectionAt(const CLinePoint& point) const
{
    for (const CCommonLine* line : Lines)
        if (Distance(line->A2, point) <= kPointMatch)
            return line->A1;
    for (const CCommonLine* line : Lines)
        if (Distance(line->B2, point) <= kPointMatch)
            return line->B1;
    return {};
}

// Uses the ends as this member sees them, whether or not the line has been cut yet.
bool CCLSubPart::IsNearCommonLineEnd(double x, double y, double tolerance) const
{
    const CLinePoint p{x, y};
    for (const CCommonLine* line : Lines) {
        const bool a = line->A == this;
        if (Distance(a ? line->A1 : line->B1, p) <= tolerance || Distance(a ? line->A2 : line->B2, p) <= tolerance)
            return true;
    }
    return false;
}

void CCLSubPart::SortPiecesByLength()
{
    std::vector<std::unique_ptr<CPartFeature>> pieces;
    while (!Pieces.IsEmpty())
        pieces.push_back(Pieces.RemoveHead());
    // The sort compares stored lengths, so they are computed for the new pieces first.
    for (auto& p : pieces)
        p->ComputeCutLength();
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Neighbours swap only when the second is strictly shorter, so pieces of equal length keep
        // the order of the walk.
        for (size_t i = 0; i + 1 < pieces.size(); ++i)
            if (pieces[i + 1]->CutLength() < pieces[i]->CutLength()) {
                std::swap(pieces[i], pieces[i + 1]);
                swapped = true;
            }
    }
    for (auto& p : pieces)
        Pieces.AddTail(std::move(p));
}

void CCLSubPart::MarkCommonLineCorners()
{
    for (CPartFeature* piece : Pieces) {
        const CVector* last = piece->VectorList.GetTail();
        // The last element is left out because no other follows it in the piece, and elements
        // already marked for a corner ramp keep that mark.
        for (CVector* v : piece->VectorList)
            if (v != last && !(v->Opts & VectorFlag::CornerRamp) && IsNearCommonLineEnd(v->X, v->Y, kCornerNear))
                v->SetCornerFlag(VectorFlag::ExactStop, nullptr, 181);
    }
}

// Members must be built in their order, after ClearCutFlags, since each call marks its lines for
// the later ones. For a counter-clockwise square from (0,0) to (10,10) whose right side is cut,
// the walk starts at (10,10), takes the top, left and bottom sides and stops at (10,0): one piece
// of three elements.
bool CCLSubPart::BuildPieces(bool olderControlWithKerf)
{
    bool ok = true;
    // Returns before the lines are marked, so the neighbours treat them as uncut and keep the
    // shared stretches.
    if (!Part || !Part->Outline || !Instance)
        return false;
    std::unique_ptr<CPartFeature> placed = Part->Outline->Clone();
    // The common-line points are in sheet coordinates, so the outline is placed there before the
    // two are compared.
    placed->Transform(Part->Services(), PlacementOf(*Instance));
    placed->CommonLinePiece = 1;
    CLinePoint start, end;
    // The first member, or one without a cut line, keeps its whole outline as a single piece.
    if (Order == 1 || !GetStartEnd(start, end)) {
        Pieces.AddTail(std::move(placed));
    } else {
        CLinePoint current = start;
        // Each step takes an element or the rest of one; a walk that long has gone round for good.
        const int limit = 4 * (placed->VectorList.GetCount() + int(Lines.size())) + 8;
        bool done = false;
        // The guard counts over all the pieces together. Four elements and one line allow 4 * (4 +
        // 1) + 8 = 28 steps.
        for (int guard = 0; !done;) {
            CVector* e = FindElementAt(*placed, current);
            if (!e || ++guard > limit) {
                ok = false;
                break;
            }
            auto piece = std::make_unique<CPartFeature>();
            piece->CopyAttributes(*placed);
            piece->CommonLinePiece = 1;
            // Elements that belong to the lead only, so that a piece with nothing else in it can
            // be dropped below.
            int leadElements = 0;
            const CLinePoint d = LineDirectionAt(current);
            const double dl = Distance(d, current);
            if (olderControlWithKerf && dl > 0) {
                // Starts the piece a little way back on the common line and leads along it to the
                // true start. With current (10,10) and d (10,0) the piece starts at (10,9.98).
                piece->X = float(current.X + kKerfLead * (d.X - current.X) / dl);
                piece->Y = float(current.Y + kKerfLead * (d.Y - current.Y) / dl);
                auto lead = std::make_unique<CVector>(float(current.X), float(current.Y));
                lead->G = kLineElement;
                lead->F = e->F;
                piece->VectorList.AddTail(std::move(lead));
                leadElements = 1;
            } else {
                piece->X = float(current.X);
                piece->Y = float(current.Y);
            }
            // The lead-in starts on the piece's own start, so the piece has no further lead-in.
            piece->Lead.LeadInStartX = piece->X;
            piece->Lead.LeadInStartY = piece->Y;
            for (bool pieceEnds = false; !pieceEnds && !done;) {
                if (++guard > limit) {
                    ok = false;
                    done = true;
                    break;
                }
                // Common lines are straight, so an arc is taken whole and only lines are clipped.
                if (e->IsArc()) {
                    piece->VectorList.AddTail(e->Clone());
                    current = {e->X, e->Y};
                    e = placed->NextElementCyclic(e);
                } else {
                    CLinePoint to{e->X, e->Y}, far;
                    if (ClipAtCutLine(current, to, far)) {
                        // A shorter remainder is not worth an element and is dropped, but the walk
                        // still jumps over the cut line.
                        if (Distance(current, to) >= kMinPiece) {
                            auto copy = e->Clone();
                            copy->X = float(to.X);
                            copy->Y = float(to.Y);
                            piece->VectorList.AddTail(std::move(copy));
                        }
                        // The stretch before the cut line may already reach the end of the walk;
                        // going on from far would then go round the outline again.
                        if (Distance(to, end) <= kPointMatch)
                            done = true;
                        // Resumes beyond the cut line, often in the middle of the same element, so
                        // the outer loop looks the element up again for a new piece.
                        current = far;
                        pieceEnds = true;
                    } else {
                        piece->VectorList.AddTail(e->Clone());
                        current = to;
                        e = placed->NextElementCyclic(e);
                    }
                }
                if (Distance(current, end) <= kPointMatch)
                    done = true;
                if (!e)
                    done = true;
            }
            if (piece->VectorList.GetCount() > leadElements) {
                piece->UpdateExtents(Part->Services(), false, false);
                Pieces.AddTail(std::move(piece));
            }
        }
        SortPiecesByLength();
    }
    // Whole outlines are marked as well as split ones.
    MarkCommonLineCorners();
    // Set only now: marked earlier, the member would skip its own lines as if a neighbour had cut
    // them. A walk that failed still marks them.
    for (CCommonLine* line : Lines)
        line->Cut = 1;
    return ok;
}

const CCommonLinePart* CCommonLineGroupList::GroupOf(const CPartInstance* instance) const
{
    for (const auto& g : Groups)
        for (const auto& m : g->Members)
            if (m->Instance == instance)
                return g.get();
    return nullptr;
}

const void* CCommonLineGroupList::GroupOf(const CPartInstance& instance, int& members) const
{
    const CCommonLinePart* group = GroupOf(&instance);
    members = group ? int(group->Members.size()) : 0;
    return group;
}

const CCommonLineGroupList* CommonLineGroupsOf(const CNestLayout& layout)
{
    // Gives null both for a layout without groups and for groups of another type.
    return dynamic_cast<const CCommonLineGroupList*>(layout.CommonLineGroups.get());
}

namespace {

// Null only when the layout lacks the instance. A null Part is let through here and makes
// BuildPieces fail later, which ends in the error status.
std::unique_ptr<CCLSubPart> MakeMember(CNestLayout& layout, CNest& nest, int id)
{
    CInstanceList* list = nullptr;
    CPartInstance* inst = layout.FindInstanceById(id, &list);
    if (!inst || !list)
        return nullptr;
    auto m = std::make_unique<CCLSubPart>();
    m->Instance = inst;
    m->Name = list->Part;
    m->Colour = DisplayColorForId(list->ID);
    m->Part = nest.FindPart(list->Part);
    return m;
}

// The group and member of each id, creating and merging groups as needed.
bool FindOrCreateGroup(CCommonLineGroupList& groups, CNestLayout& layout, CNest& nest, int id1, int id2,
                       CCommonLinePart*& group, CCLSubPart*& a, CCLSubPart*& b)
{
    CCommonLinePart *groupA = nullptr, *groupB = nullptr;
    a = b = nullptr;
    for (auto& g : groups.Groups)
        for (auto& m : g->Members) {
            if (!a && m->Instance->Id == id1) {
                a = m.get();
                groupA = g.get();
            }
            if (!b && m->Instance->Id == id2) {
                b = m.get();
                groupB = g.get();
            }
        }
    if (!a) {
        auto m = MakeMember(layout, nest, id1);
        if (!m)
            return false;
        a = m.get();
        // The new member joins the other's group when there is one; otherwise the pair founds a
        // new group.
        if (!groupB) {
            groups.Groups.push_back(std::make_unique<CCommonLinePart>());
            groupB = groups.Groups.back().get();
        }
        groupA = groupB;
        groupA->Members.push_back(std::move(m));
    }
    if (!b) {
        auto m = MakeMember(layout, nest, id2);
        if (!m)
            return false;
        b = m.get();
        groupA->Members.push_back(std::move(m));
    } else if (groupA != groupB) {
        // The edge links two groups, so they become one. Lines and members are held by pointer, so
        // moving them leaves a, b and the links between lines and members valid.
        for (auto& l : groupB->Lines)
            groupA->Lines.push_back(std::move(l));
        for (auto& m : groupB->Members)
            groupA->Members.push_back(std::move(m));
        // Comes last, since it destroys the group that was just emptied.
        std::erase_if(groups.Groups, [groupB](const auto& g) { return g.get() == groupB; });
    }
    group = groupA;
    return true;
}

std::vector<CPartInstance*> AllInstances(const CNestLayout& layout)
{
    std::vector<CPartInstance*> all;
    for (CInstanceList* l : layout.InstanceLists)
        for (CPartInstance* i : l->Instances)
            all.push_back(i);
    return all;
}

// Walks up the cut numbers and, on meeting a grouped instance, gives its whole group consecutive
// numbers in member order. With P, Q, R on 1, 2, 3 and P, R grouped in that order, R moves to 2
// and Q to 3.
void RenumberCommonLineGroups(CNestLayout& layout, const CCommonLineGroupList& groups)
{
    const int n = layout.CountInstances();
    if (n < 2)
        return;
    for (int i = 1; i < n;) {
        const CPartInstance* inst = GetInstanceBySequence(layout, i);
        const CCommonLinePart* group = inst ? groups.GroupOf(inst) : nullptr;
        if (!group) {
            ++i;
            continue;
        }
        for (int j = 1; j <= int(group->Members.size()); ++j, ++i) {
            const CCLSubPart* m = CommonLineListGetAt(*group, j);
            if (m && m->Instance->Sequence != i && m->Instance->Sequence > 0)
                MoveInstanceSequence(layout, m->Instance->Sequence, i);
        }
    }
}

// Single parts that follow a group go ahead of it, so that every group comes after the single
// parts of its cutting position.
void RenumberGroups(CNestLayout& layout, const CCommonLineGroupList& groups)
{
    // The first pass deals with Sequence, the second with Sequence2, which is used only when the
    // layout is repositioned.
    for (const bool second : {false, true}) {
        std::vector<CPartInstance*> numbered;
        for (CPartInstance* i : AllInstances(layout))
            if ((second ? i->Sequence2 : i->Sequence) > 0)
                numbered.push_back(i);
        std::stable_sort(numbered.begin(), numbered.end(), [second](const CPartInstance* x, const CPartInstance* y) {
            return (second ? x->Sequence2 : x->Sequence) < (second ? y->Sequence2 : y->Sequence);
        });
        // The numbers in use stay the same and are only dealt out anew. If 1 and 2 are a group and
        // 3 is single, the single part gets 1 and the group 2 and 3; the stable partition keeps
        // the order within the group.
        std::vector<int> numbers;
        for (const CPartInstance* i : numbered)
            numbers.push_back(second ? i->Sequence2 : i->Sequence);
        std::stable_partition(numbered.begin(), numbered.end(),
                              [&](const CPartInstance* i) { return groups.GroupOf(i) == nullptr; });
        for (size_t k = 0; k < numbered.size(); ++k)
            (second ? numbered[k]->Sequence2 : numbered[k]->Sequence) = numbers[k];
        if (!layout.Reposition)
            break;
    }
}

} // namespace

// With 5 parts in the first position of a repositioned layout, n = 7 means the instance whose
// Sequence2 is 2.
CPartInstance* GetInstanceBySequence(const CNestLayout& layout, int n)
{
    const bool second = layout.Reposition && n > layout.FirstPosParts;
    const int number = second ? n - layout.FirstPosParts : n;
    for (CInstanceList* l : layout.InstanceLists)
        for (CPartInstance* i : l->Instances)
            if ((second ? i->Sequence2 : i->Sequence) == number)
                return i;
    return nullptr;
}

// Moving 4 to 2 turns the old 2 into 3 and the old 3 into 4, so the numbers stay unique. The
// position is decided by from alone, so to must belong to the same one.
void MoveInstanceSequence(CNestLayout& layout, int from, int to)
{
    const bool second = layout.Reposition && from > layout.FirstPosParts;
    if (second) {
        from -= layout.FirstPosParts;
        to -= layout.FirstPosParts;
    }
    if (from == to)
        return;
    for (CPartInstance* i : AllInstances(layout)) {
        int& s = second ? i->Sequence2 : i->Sequence;
        if (s == from)
            s = to;
        else if (from < to && s > from && s <= to)
            --s;
        else if (from > to && s >= to && s < from)
            ++s;
    }
}

int BuildCommonLines(CCommonLineGroupList& groups, CNestLayout& layout, CNest& nest, bool olderControlWithKerf,
                     IInteraction* interaction)
{
    // All edges are read before anything is ordered, because a later edge can still merge two
    // groups.
    for (CCommonEdge* edge : layout.CommonEdges) {
        CCommonLinePart* group = nullptr;
        CCLSubPart *a = nullptr, *b = nullptr;
        // An edge of an instance with itself, or with an id the layout lacks, is skipped without
        // counting as an error.
        if (edge->Id1 == edge->Id2 || !FindOrCreateGroup(groups, layout, nest, edge->Id1, edge->Id2, group, a, b))
            continue;
        auto line = std::make_unique<CCommonLine>();
        line->Init(*edge, *a, *b);
        group->Lines.push_back(std::move(line));
    }
    for (auto& g : groups.Groups)
        g->OrderMembers();
    // Follows the ordering, which reads the old cut numbers and supplies the member order used
    // here.
    RenumberCommonLineGroups(layout, groups);
    bool ok = true;
    for (auto& g : groups.Groups) {
        g->ClearCutFlags();
        // A failure does not stop the loop, so the other members still get their pieces.
        for (int j = 1; j <= int(g->Members.size()); ++j)
            if (CCLSubPart* m = CommonLineListGetAt(*g, j); m && !m->BuildPieces(olderControlWithKerf))
                ok = false;
    }
    groups.Status = ok ? kStatusSuccess : kCommonLineError;
    if (!ok) {
        groups.Error = CommonLineErrorText();
        if (interaction)
            interaction->ShowMessage(groups.Error, MessageKind::error);
    }
    return groups.Status;
}

int RebuildCommonLineGroups(CNestLayout& layout, CNest& nest, const CFeatureAvoidSequencer& sequencer)
{
    // Dropped before the checks, so that old groups do not outlive a sequence that is no longer
    // valid.
    layout.CommonLineGroups.reset();
    if (!nest.SequenceValid || layout.CommonEdges.IsEmpty())
        return kStatusSuccess;
    auto groups = std::make_unique<CCommonLineGroupList>();
    // A silent run shows no message, but the groups still carry the status and the error text.
    IInteraction* interaction = nest.SilentRun ? nullptr : sequencer.Interaction();
    const int status = BuildCommonLines(*groups, layout, nest, sequencer.Settings().OlderControlWithKerf, interaction);
    RenumberGroups(layout, *groups);
    // Handed over after a failed build too, so the status can be read from the layout.
    layout.CommonLineGroups = std::move(groups);
    return status;
}

} // namespace tarnex::sequencing
