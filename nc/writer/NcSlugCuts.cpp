// Slug cuts: straight cuts across a hole that chop its slug into pieces small enough to fall
// through the slats, written before the hole is cut.
#include "nc/writer/NcPathWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcWords.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

namespace {

// Crossings closer than this are one crossing.
constexpr double kSameCrossing = 0.001;
// A line with more crossings than this is not cut.
constexpr size_t kMaxCrossings = 50;

// Axis 0 stands for lines parallel to X, axis 1 for lines parallel to Y; these two helpers let one
// routine serve both.
double Along(int axis, double x, double y) { return axis == 0 ? x : y; }
double Across(int axis, double x, double y) { return axis == 0 ? y : x; }

// Whether the direction at angle `a` lies on the arc from angle `from` to `to` (counter-clockwise
// when `ccw`); equal ends are a whole circle.
bool OnSweep(double a, double from, double to, bool ccw)
{
    constexpr double turn = 2 * std::numbers::pi;
    // std::fmod keeps the sign of its first argument, so a turn is added and the remainder taken
    // again: -90 degrees comes out as 270.
    auto norm = [&](double v) { return std::fmod(std::fmod(v, turn) + turn, turn); };
    double sweep = ccw ? norm(to - from) : norm(from - to);
    if (sweep < 1e-9)
        sweep = turn;
    // Both angles are measured from the arc's start in its direction of travel. Counter-clockwise
    // from 350 to 10 degrees the sweep is 20: a point at 5 degrees lies 15 along and is on the
    // arc, one at 180 lies 190 along and is not.
    const double at = ccw ? norm(a - from) : norm(from - a);
    return at <= sweep + 1e-9;
}

// Where the line at `at` across the axis meets the path, as positions along the line.
void Crossings(const CPartFeature& path, int axis, double at, std::vector<double>& out)
{
    double sx = path.X, sy = path.Y;
    for (const CVector* v : path.VectorList) {
        const double ex = v->X, ey = v->Y;
        const double c0 = Across(axis, sx, sy), c1 = Across(axis, ex, ey);
        if (v->G == kLineElement) {
            // Elements parallel to the cut are left out, which also keeps the divisor below from
            // being zero. Touching an end counts, so a corner on the line can be reported by both
            // its elements; WriteSlugLines merges the two.
            if (c0 != c1 && (at - c0) * (at - c1) <= 0) {
                const double f = (at - c0) / (c1 - c0);
                out.push_back(Along(axis, sx, sy) + f * (Along(axis, ex, ey) - Along(axis, sx, sy)));
            }
        } else if (v->IsArc()) {
            const double cx = v->CX, cy = v->CY;
            const double r = std::hypot(sx - cx, sy - cy);
            const double d = at - Across(axis, cx, cy);
            if (std::fabs(d) <= r) {
                const double h = std::sqrt(r * r - d * d);
                const double from = std::atan2(sy - cy, sx - cx), to = std::atan2(ey - cy, ex - cx);
                for (const double sign : {-1.0, 1.0}) {
                    if (h < 1e-12 && sign > 0)
                        break;
                    const double along = Along(axis, cx, cy) + sign * h;
                    const double px = axis == 0 ? along : at, py = axis == 0 ? at : along;
                    if (OnSweep(std::atan2(py - cy, px - cx), from, to, v->G == kCounterClockwiseArc))
                        out.push_back(along);
                }
            }
        }
        // Needed after elements without a crossing too, since the next element's start is taken
        // from here.
        sx = ex, sy = ey;
    }
}

bool HasInterruptions(const CPartFeature& path)
{
    for (const CVector* v : path.VectorList)
        if (v->Opts & VectorFlag::Interruption)
            return true;
    return false;
}

} // namespace

int CNcPathWriter::WriteSlugCuts(const CPartFeature& feature, const CTransform2D& t)
{
    const CSlugCutParms& p = run_.Nest->NestParms->SlugCutParms;
    const auto& services = place_.Part ? place_.Part->Services() : tarnex::part::NeutralPartServices();
    if (!p.Status || (!p.ParallelX && !p.ParallelY) || feature.Outline || feature.CommonLinePiece || feature.Open ||
        (feature.Opt & FeatureFlag::CentrePierce) || feature.IsEtchProcess(services) || HasInterruptions(feature))
        return kStatusSuccess;
    // The part's own feature stays unchanged: a copy is transformed, and sizes, islands and lines
    // are worked out in the frame of `t`.
    std::unique_ptr<CPartFeature> hole = feature.Clone();
    hole->Transform(services, t);
    hole->UpdateExtents(services, false, false);
    const double width = hole->Extents.MaxX - hole->Extents.MinX, height = hole->Extents.MaxY - hole->Extents.MinY;
    // Lines parallel to X divide the height, so the Y limits govern them, and the X limits govern
    // lines parallel to Y. Both limits are exclusive: a height equal to MinY or MaxY gets no lines
    // along X.
    const bool alongX = p.ParallelX && p.MinY < height && height < p.MaxY;
    const bool alongY = p.ParallelY && p.MinX < width && width < p.MaxX;
    if (!alongX && !alongY)
        return kStatusSuccess;

    // Parts nested in the hole are islands that the cuts stay off. They are found on the sheet and
    // brought into the frame of `t`, which differs from the placement only by a shift while slug
    // cutting keeps the rotation in the part's subprograms.
    std::vector<std::unique_ptr<CPartFeature>> islands;
    if (place_.Layout && place_.Instance) {
        CTransform2D placement;
        placement.Set(1, place_.Instance->XMatrix, place_.Instance->YMatrix, place_.Instance->Angle,
                      place_.Instance->Mirror);
        // A shift lines up the two frames only when angle and mirroring agree; otherwise `part`
        // stays null below and no islands are collected.
        const bool sameTurn = std::fabs(placement.Angle() - t.Angle()) < 1e-6 && placement.Mirror() == t.Mirror();
        const double dx = t.OffsetX() - placement.OffsetX(), dy = t.OffsetY() - placement.OffsetY();
        for (const CInstanceList* list : place_.Layout->InstanceLists) {
            const CPart* part = sameTurn ? s_.FindPart(list->Part) : nullptr;
            if (!part || !part->Outline)
                continue;
            for (const CPartInstance* other : list->Instances) {
                if (other == place_.Instance)
                    continue;
                CTransform2D at;
                at.Set(1, other->XMatrix + dx, other->YMatrix + dy, other->Angle, other->Mirror);
                std::unique_ptr<CPartFeature> island = part->Outline->Clone();
                island->Transform(services, at);
                island->UpdateExtents(services, false, false);
                const CFloatBox& box = island->Extents;
                // Drops parts reaching outside the hole's box before any crossings are computed.
                // Lying within the box does not prove a part is inside an irregular hole, hence
                // the ray.
                if (box.MinX < hole->Extents.MinX || box.MaxX > hole->Extents.MaxX || box.MinY < hole->Extents.MinY ||
                    box.MaxY > hole->Extents.MaxY)
                    continue;
                // Inside when a ray from its start crosses the hole an odd number of times.
                std::vector<double> cuts;
                Crossings(*hole, 0, island->Y, cuts);
                const auto right = std::count_if(cuts.begin(), cuts.end(), [&](double x) { return x > island->X; });
                if (right % 2 == 1)
                    islands.push_back(std::move(island));
            }
        }
    }
    // With height 5 and MinY 2 this asks for 2 lines, which leave three strips of 1.667, each
    // lower than MinY. An error in the X lines returns before the Y lines are begun.
    if (alongX)
        if (const int s = WriteSlugLines(*hole, islands, 0, static_cast<int>(height / p.MinY)); s != kStatusSuccess)
            return s;
    if (alongY)
        if (const int s = WriteSlugLines(*hole, islands, 1, static_cast<int>(width / p.MinX)); s != kStatusSuccess)
            return s;
    return kStatusSuccess;
}

int CNcPathWriter::WriteSlugLines(const CPartFeature& hole, const std::vector<std::unique_ptr<CPartFeature>>& islands,
                                  int axis, int count)
{
    const CConfigData& c = Config();
    const CSlugCutParms& p = run_.Nest->NestParms->SlugCutParms;
    const CCutProcess* process = s_.ProcessOf(p.Process);
    // Holds half the kerf width, the distance from the beam's centre to the edge of its cut. An
    // unknown process gives 0 here and for the feed.
    const double kerf = process ? process->GetKerfWidth() / 2 : 0;
    const int feed = process ? process->GetCutFeedrate() : 0;
    const double low = axis == 0 ? hole.Extents.MinY : hole.Extents.MinX;
    const double spacing = ((axis == 0 ? hole.Extents.MaxY : hole.Extents.MaxX) - low) / (count + 1);
    // The hole is already in its final frame, so the ramp and element writers get a transform that
    // changes nothing.
    const CTransform2D identity;
    auto point = [axis](double along, double at, double& x, double& y) {
        x = axis == 0 ? along : at;
        y = axis == 0 ? at : along;
    };
    auto cutTo = [&](double x, double y) {
        words_.WriteMove(1, x, y);
        if (feed != head_.LastFeed) {
            head_.LastFeed = feed;
            words_.WriteFeedWord(0, feed, 1.0);
        }
        words_.FlushLine();
    };
    if (c.PartSubprograms && !run_.SinglePart) {
        if (modes_.PartSubprogram == 2)
            words_.WriteIncremental();
        else
            words_.WriteAbsolute();
    }
    for (int line = 1; line <= count; ++line) {
        const double at = low + spacing * line;
        std::vector<double> crossings;
        Crossings(hole, axis, at, crossings);
        // Hole and island crossings share one list, so that sorted pairs bound the slug material.
        // A hole from 0 to 10 with an island from 4 to 6 gives 0, 4, 6, 10: cuts in 0 to 4 and 6
        // to 10, none across the island.
        for (const auto& island : islands)
            Crossings(*island, axis, at, crossings);
        if (crossings.size() > kMaxCrossings)
            continue;
        std::sort(crossings.begin(), crossings.end());
        std::vector<double> merged;
        for (double x : crossings)
            if (merged.empty() || x - merged.back() >= kSameCrossing)
                merged.push_back(x);
        // Pairing needs an even number. A line that just touches a curve can leave an odd one, and
        // then the pairs would no longer bound slug material, so this line is skipped and the next
        // one tried.
        if (merged.empty() || merged.size() % 2 != 0)
            continue;
        for (size_t k = 0; k + 1 < merged.size(); k += 2) {
            const double x1 = merged[k], x2 = merged[k + 1];
            const double half = (x2 - x1) / 2;
            // Distances from the edge where the cut begins, capped so that end <= pierce <= half.
            // For a stretch from 0 to 10, half kerf 0.1, PierceDist 1 and EndDist 0.2, pierce is
            // 1.1 and end 0.3. An odd line pierces at 1.1, cuts back to 0.3, then across to 9.7;
            // an even line pierces at 8.9 and cuts from 9.7 to 0.3.
            const double pierce = std::min(kerf + p.PierceDist, half);
            const double end = std::min(kerf + p.EndDist, pierce);
            // The main cut is 2 * (half - end) long; a stretch where that is under 0.04 is
            // skipped.
            if (half - 0.02 < end)
                continue;
            // Odd lines run up the axis, even lines back down.
            const bool up = line % 2 == 1;
            const double from = up ? x1 : x2, dir = up ? 1 : -1;
            double px = 0, py = 0;
            point(from + dir * pierce, at, px, py);
            if (passes_.Pvc == tarnex::nc::NcPvcMode::VentHoles)
                WriteEtchHole(px, py);
            if (const int s = SetProcess(p.Process, false, false); s != kStatusSuccess)
                return s;
            if (modes_.LineNumbers)
                words_.WriteRestartLabel(CString());
            words_.WriteMove(0, px, py);
            words_.FlushLine();
            WritePierce(hole);
            if (p.OptGas)
                WriteHeadDown(p.OptStandoff != 0, false);
            else if (p.OptStandoff)
                words_.AppendText(u"M45", true);
            double sx = px, sy = py;
            const bool ramps = p.RampStartStatus && p.RampStart;
            // First the short cut from the pierce back towards the near edge, with G9 for an exact
            // stop where the direction reverses. Its feed is written regardless of LastFeed, and
            // remembered there so that cutTo need not repeat it.
            if (std::fabs(pierce - end) > 0.001) {
                double ex = 0, ey = 0;
                point(from + dir * end, at, ex, ey);
                if (ramps) {
                    CVector toStart(static_cast<float>(ex), static_cast<float>(ey));
                    toStart.G = kLineElement;
                    WriteRampStart(toStart, sx, sy, identity, *p.RampStart, hole);
                }
                words_.WriteMove(1, ex, ey);
                words_.AppendText(u"G9");
                head_.LastFeed = feed;
                words_.WriteFeedWord(0, feed, 1.0);
                words_.FlushLine();
                sx = ex, sy = ey;
            }
            double fx = 0, fy = 0;
            point(from + dir * (2 * half - end), at, fx, fy);
            CVector cut(static_cast<float>(fx), static_cast<float>(fy));
            cut.G = kLineElement;
            // The ramp start belongs to the first cut after the pierce. That is the main cut only
            // when pierce and end coincide and the short cut was left out.
            if (std::fabs(pierce - end) <= 0.001 && ramps)
                WriteRampStart(cut, sx, sy, identity, *p.RampStart, hole);
            if (p.RampEndStatus && p.RampEnd && WriteRampEnd(cut, sx, sy, identity, *p.RampEnd, hole)) {
                WriteElement(cut, sx, sy, identity, false, hole);
                words_.FlushLine();
            } else {
                cutTo(fx, fy);
            }
            words_.AppendText(u"M35", true);
            if (head_.PendingG40) {
                words_.WriteCancelCompensation(true);
                head_.PendingG40 = false;
            }
            // With parts nested in the hole, the next rapid may pass over one, so the head goes up
            // after each stretch. Without islands it waits until all lines are done.
            if (!islands.empty())
                words_.WriteHeadUp(true);
        }
    }
    words_.WriteHeadUp(true);
    if (modes_.LineNumbers)
        words_.WriteRestartLabel(CString());
    return kStatusSuccess;
}
