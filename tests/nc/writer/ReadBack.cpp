/*
 * Runs an NC program through the plot interpreter, sorts its moves into beam-on paths and rapids,
 * and checks them against a nest's geometry or against rs274's reading of the same program.
 * Interpret gives the moves; PlacedParts and Cutoffs give the wanted geometry, which their dx and
 * dy must bring into the program's coordinates; CheckSheet then compares the two, one sheet at a
 * time. Rs274Moves and CompareWithRs274 work on the flat list of moves instead. The comparisons
 * rest on Segment, measured by Length and Distance, and on a grid of cells that keeps the searches
 * for near moves short.
 */
#include "ReadBack.h"

#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nest/NestModel.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <cmath>
#include <numbers>
#include <regex>
#include <set>
#include <unordered_map>

namespace readback {

namespace {

constexpr double kStep = 0.05; // inches between the points a path is checked at

// The angle an arc turns through, in radians and positive whichever way it runs; the direction is
// left to the caller. The segment must be an arc, since the centre is read.
double Sweep(const Segment& s)
{
    // The ends of a full circle may differ by rounding, and their angles would then give a sliver
    // instead of a whole turn.
    if (s.full)
        return 2 * std::numbers::pi;
    const double a0 = std::atan2(s.y0 - s.cy, s.x0 - s.cx), a1 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
    double sweep = s.clockwise ? a0 - a1 : a1 - a0;
    // atan2 jumps at half a turn, so the difference can come out negative. From 10 to -10 degrees
    // clockwise is 20; counterclockwise it is -20, which becomes 340.
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    return sweep;
}

// Points along a move, its ends included, no farther apart than `step`.
std::vector<std::pair<double, double>> Sample(const Segment& s, double step)
{
    std::vector<std::pair<double, double>> out;
    // At least one step, so that a move of no length still gives its two ends and n can be divided
    // by. A length of 0.12 at a step of 0.05 gives 3 steps of 0.04.
    const int n = std::max(1, int(std::ceil(Length(s) / step)));
    if (!s.arc) {
        for (int i = 0; i <= n; ++i)
            out.emplace_back(s.x0 + (s.x1 - s.x0) * i / n, s.y0 + (s.y1 - s.y0) * i / n);
        return out;
    }
    // The radius comes from the start point alone, so the last sample lies on that circle even
    // where the given end is slightly off it.
    const double r = std::hypot(s.x0 - s.cx, s.y0 - s.cy), a0 = std::atan2(s.y0 - s.cy, s.x0 - s.cx);
    const double sweep = Sweep(s) * (s.clockwise ? -1 : 1);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        out.emplace_back(s.cx + r * std::cos(a), s.cy + r * std::sin(a));
    }
    return out;
}

// Projects the point on the line and clamps the foot to the segment, so that beyond an end the
// distance is to that end. A segment of no length counts as its start point.
double SegmentPointDistance(double x0, double y0, double x1, double y1, double x, double y)
{
    const double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x0 + t * dx - x, y0 + t * dy - y);
}

// True only where each segment has its ends clearly on opposite sides of the other. Touching at an
// end, running along the same line, or a segment of no length does not count, so a rapid that
// starts right on an outline is not taken to cross it there.
bool Cross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const double d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
    const double d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
    return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
           ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

// The contour of a feature as moves in part coordinates.
std::vector<Segment> Contour(const CPartFeature& f)
{
    std::vector<Segment> out;
    double x = f.X, y = f.Y;
    for (const CVector* v : f.VectorList) {
        // A move element is a jump with the beam off inside the feature (between strokes).
        if (v->G == kMoveElement) {
            // Only the position moves on: the next stroke has to start where the jump ends, and no
            // segment may stand for the jump itself.
            x = v->X, y = v->Y;
            continue;
        }
        Segment s;
        s.x0 = x, s.y0 = y, s.x1 = v->X, s.y1 = v->Y;
        if (v->IsArc()) {
            s.arc = true;
            s.clockwise = v->G == kClockwiseArc;
            s.cx = v->CX, s.cy = v->CY;
            // An arc that ends where it starts is a whole circle; the vector has no other mark for
            // it that is read here.
            s.full = std::abs(s.x0 - s.x1) < 1e-6 && std::abs(s.y0 - s.y1) < 1e-6;
        }
        out.push_back(s);
        x = v->X, y = v->Y;
    }
    return out;
}

// Where a micro-weld leaves the beam off: from its start to its restart.
std::vector<Segment> WeldGaps(const CPartFeature& f)
{
    std::vector<Segment> gaps;
    for (const CVector* v : f.VectorList)
        if ((v->Opts & VectorFlag::MicroWeld) && v->MicroWeld) {
            // The gap is the straight chord between the two points, also when the weld sits on an
            // arc.
            Segment g;
            g.x0 = v->MicroWeld->WeldStartX, g.y0 = v->MicroWeld->WeldStartY;
            g.x1 = v->MicroWeld->WeldRestartX, g.y1 = v->MicroWeld->WeldRestartY;
            gaps.push_back(g);
        }
    return gaps;
}

// Items filed by the cells their boxes touch, so that what lies near a point is found without
// looking at all of them.
class Grid {
public:
    // The cell size is also the reach of Near: an item closer to the point than one cell is sure
    // to be found, one farther away may or may not be.
    explicit Grid(double cell) : cell_(cell) {}
    void Add(size_t item, double x0, double y0, double x1, double y1)
    {
        // An item goes into each cell its box touches, so a long move is filed many times and Near
        // can hand it over more than once. Visitors must bear repeats, as taking a minimum does.
        for (long i = Cell(std::min(x0, x1)); i <= Cell(std::max(x0, x1)); ++i)
            for (long j = Cell(std::min(y0, y1)); j <= Cell(std::max(y0, y1)); ++j)
                cells_[Key(i, j)].push_back(item);
    }
    // Every item filed within one cell of the point's cell, once or more.
    template <class F> void Near(double x, double y, F&& visit) const
    {
        const long ci = Cell(x), cj = Cell(y);
        for (long i = ci - 1; i <= ci + 1; ++i)
            for (long j = cj - 1; j <= cj + 1; ++j)
                if (const auto it = cells_.find(Key(i, j)); it != cells_.end())
                    for (size_t item : it->second)
                        visit(item);
    }

private:
    // Rounds down, not toward zero, so that the cells on both sides of zero stay apart: with cells
    // of 0.5, -0.2 falls in cell -1 and 0.2 in cell 0.
    long Cell(double v) const { return long(std::floor(v / cell_)); }
    // The mask keeps the sign bits of a negative j out of the upper half, which holds i.
    static long long Key(long i, long j) { return (static_cast<long long>(i) << 32) ^ (j & 0xffffffffLL); }
    double cell_;
    std::unordered_map<long long, std::vector<size_t>> cells_;
};

// A box around a move that holds its whole course.
void Bounds(const Segment& s, double& x0, double& y0, double& x1, double& y1)
{
    // Takes the box of the whole circle, even for a short arc. It is larger than needed, which
    // costs some extra distance tests but misses nothing.
    if (s.arc) {
        const double r = std::hypot(s.x0 - s.cx, s.y0 - s.cy);
        x0 = s.cx - r, y0 = s.cy - r, x1 = s.cx + r, y1 = s.cy + r;
        return;
    }
    x0 = std::min(s.x0, s.x1), x1 = std::max(s.x0, s.x1), y0 = std::min(s.y0, s.y1), y1 = std::max(s.y0, s.y1);
}

std::string Text(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

} // namespace

double Length(const Segment& s)
{
    if (!s.arc)
        return std::hypot(s.x1 - s.x0, s.y1 - s.y0);
    return std::hypot(s.x0 - s.cx, s.y0 - s.cy) * Sweep(s);
}

// The distance from a point to the nearest place on the move. For an arc that place is on the rim
// if the point's angle falls within the sweep, and otherwise one of the two ends.
double Distance(const Segment& s, double x, double y)
{
    if (!s.arc)
        return SegmentPointDistance(s.x0, s.y0, s.x1, s.y1, x, y);
    const double r = std::hypot(s.x0 - s.cx, s.y0 - s.cy);
    const double ends = std::min(std::hypot(x - s.x0, y - s.y0), std::hypot(x - s.x1, y - s.y1));
    if (s.full)
        return std::abs(std::hypot(x - s.cx, y - s.cy) - r);
    // How far round from the start the point lies, measured the way the arc runs. On a clockwise
    // arc from 90 to 0 degrees, a point at 45 is 45 along and within the sweep; one at 180 gives
    // -90, so 270, which is past the end.
    const double a0 = std::atan2(s.y0 - s.cy, s.x0 - s.cx), a = std::atan2(y - s.cy, x - s.cx);
    double along = s.clockwise ? a0 - a : a - a0;
    while (along < 0)
        along += 2 * std::numbers::pi;
    while (along >= 2 * std::numbers::pi)
        along -= 2 * std::numbers::pi;
    if (along <= Sweep(s))
        return std::min(ends, std::abs(std::hypot(x - s.cx, y - s.cy) - r));
    return ends;
}

// Reads and runs the program on the interpreter shared by the whole process, so two calls must not
// overlap. With feedsCut, feeds made with the beam off count as cutting too, as the comparison
// with rs274 needs.
Reading Interpret(const std::string& path, const CConfigData& config, bool feedsCut)
{
    Reading reading;
    CNcProgramList programs;
    reading.Status = programs.LoadMain(CString(path));
    tarnex::nc::CPlotParser& parser = tarnex::nc::GlobalInterpreter();
    // A program that does not load leaves a status and a message, with no moves or sheets.
    if (reading.Status != tarnex::nc::kOk) {
        reading.Message = parser.GetStatusText(reading.Status).ToUtf8();
        return reading;
    }
    tarnex::nc::CPlotDoc doc;
    // The interpreter is shared, so a listener set by someone else is taken off before the run.
    parser.SetMoveListener(nullptr);
    parser.SetConfig(&config);
    reading.Status = parser.RunProgram(programs, doc, false, {}, true);
    // The configuration belongs to the caller and may be gone after this call, so the shared
    // interpreter must not keep its address.
    parser.SetConfig(nullptr);
    // A run that stops early is not thrown away: the moves plotted up to that line are still
    // converted below, and the caller has to look at Status.
    if (reading.Status != tarnex::nc::kEndOfProgram) {
        const char* line = parser.Line();
        reading.Message = parser.GetStatusText(reading.Status).ToUtf8() + " at: " + (line ? line : "");
    }
    for (const auto& sheet : doc.sheets) {
        reading.RunTime += sheet->totalTime;
        PlotSheet out;
        // A plotted move holds its end but not its start, so the position is carried from move to
        // move, beginning at the sheet's start.
        double x = sheet->startX, y = sheet->startY;
        bool on = false;
        for (const auto& m : sheet->moves) {
            const int kind = m->Kind();
            Segment s;
            s.x0 = x, s.y0 = y, s.x1 = m->x1, s.y1 = m->y1;
            // Kinds 4 to 11 are arcs: 6 to 9 run clockwise, and 8 to 11 are full circles. For
            // these x2 and y2 hold the centre.
            if (kind >= 4 && kind <= 11) {
                s.arc = true;
                s.cx = m->x2, s.cy = m->y2;
                s.clockwise = (kind >= 6 && kind <= 9);
                s.full = kind >= 8;
            }
            // From 2 to 10 the even kinds have the beam on. feedsCut adds the odd ones from 3 to
            // 11, leaving out 1 and 12, which stay rapids in either case.
            const bool beam =
                kind == 2 || kind == 4 || kind == 6 || kind == 8 || kind == 10 || (feedsCut && kind != 1 && kind != 12);
            reading.Moves.emplace_back(s, beam);
            if (beam) {
                if (!on)
                    out.Paths.emplace_back();
                out.Paths.back().push_back(s);
            } else {
                out.Rapids.push_back(s);
                // Rapids, PathsBefore and HeadUp run in step, one entry for each beam-off move.
                // The beam is off here, so each path counted is already finished.
                out.PathsBefore.push_back(out.Paths.size());
                out.HeadUp.push_back(kind == 12);
            }
            // A path is an unbroken run of beam-on moves: the first one after a beam-off move
            // opens a new path, the following ones join it.
            on = beam;
            x = m->x1, y = m->y1;
        }
        // A sheet on which nothing is cut gets no entry in Sheets, so indexes there can differ
        // from the document's. Its moves and time are still counted.
        if (!out.Paths.empty())
            reading.Sheets.push_back(std::move(out));
    }
    return reading;
}

// Gathers the calls and labels of all the files first and compares them afterwards, so a program
// may be defined in a later file than its call. The numbers come out once each, in rising order.
std::vector<int> MissingSubprograms(const std::vector<std::string>& files, std::vector<int>& controlMacros)
{
    std::set<int> called, defined, macros;
    // Leading zeros are dropped on both sides, so that a call "M98 P0100" meets the label "O100".
    const std::regex call(R"((M98|G65)\s*P\s*0*(\d+))", std::regex::icase);
    // A label counts only at the start of a line, after an N word at most: "N10 O0100" defines
    // 100.
    const std::regex label(R"(^\s*(?:N\d+\s*)?[:O]0*(\d+))", std::regex::icase);
    for (const std::string& file : files) {
        std::string text;
        if (tarnex::ReadFileBytes(file, text) != tarnex::ReadResult::ok)
            continue;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            // Comments hold part names, never calls.
            for (size_t open; (open = line.find('(')) != std::string::npos;) {
                // A comment left open runs to the end of the line. Without the test for npos the
                // length would be worked out from a position that does not exist.
                const size_t close = line.find(')', open);
                line.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
            }
            std::smatch m;
            if (std::regex_search(line, m, label))
                defined.insert(std::stoi(m[1].str()));
            for (auto it = std::sregex_iterator(line.begin(), line.end(), call); it != std::sregex_iterator(); ++it)
                called.insert(std::stoi((*it)[2].str()));
        }
    }
    std::vector<int> missing;
    for (int n : called) {
        if (defined.count(n))
            continue;
        // Numbers from 9000 up are taken to be the control's own macros and are added to the
        // caller's list, which is not emptied first: 8999 is missing, 9000 is not.
        if (n >= 9000)
            controlMacros.push_back(n);
        else
            missing.push_back(n);
    }
    return missing;
}

// Loads each part once and lays its features out for each of its instances. Contours keeps the
// exact moves, Points the samples that must be cut, and Outline the chords that a rapid may not
// cross.
std::vector<Placed> PlacedParts(CNest& nest, const CNestLayout& layout, double dx, double dy)
{
    std::vector<Placed> out;
    for (const CInstanceList* list : layout.InstanceLists) {
        CPart part(tarnex::nest::PartServicesOf(nest.Services()));
        // If a part does not load, its instances are left out of the result, so the count of parts
        // expected from it is smaller as well.
        if (!part.Load(list->Part))
            continue;
        std::vector<const CPartFeature*> features;
        if (part.Outline)
            features.push_back(part.Outline.get());
        for (const CPartFeature* f : part.Features)
            features.push_back(f);
        for (const CPartInstance* inst : list->Instances) {
            CTransform2D t;
            t.Set(1, inst->XMatrix + dx, inst->YMatrix + dy, inst->Angle, inst->Mirror);
            Placed p;
            p.Name = list->Part.ToUtf8();
            p.Id = inst->Id;
            for (const CPartFeature* f : features) {
                for (Segment s : Contour(*f)) {
                    t.Apply(s.x0, s.y0, s.x0, s.y0);
                    t.Apply(s.x1, s.y1, s.x1, s.y1);
                    t.Apply(s.cx, s.cy, s.cx, s.cy);
                    // A mirrored arc runs the other way round; with the old direction it would
                    // cover the rest of its circle.
                    s.clockwise = inst->Mirror ? !s.clockwise : s.clockwise;
                    p.Contours.push_back(s);
                }
                // The gaps are in part coordinates, so the samples are compared with them before
                // the transform is applied.
                const std::vector<Segment> gaps = WeldGaps(*f);
                std::vector<std::pair<double, double>> points;
                for (const Segment& s : Contour(*f))
                    for (const auto& [x, y] : Sample(s, kStep)) {
                        bool welded = false;
                        for (const Segment& g : gaps)
                            welded = welded || Distance(g, x, y) < 0.01;
                        double px = 0, py = 0;
                        t.Apply(x, y, px, py);
                        // Points in a weld gap are not asked to be cut, but they stay in points,
                        // so that the outline made from them is not broken at a weld.
                        if (!welded)
                            p.Points.emplace_back(px, py);
                        points.emplace_back(px, py);
                    }
                // Neighbouring samples become chords. Where two moves meet the same point comes
                // twice and gives a chord of no length, which Cross ignores.
                if (f == part.Outline.get())
                    for (size_t i = 1; i < points.size(); ++i) {
                        Segment s;
                        s.x0 = points[i - 1].first, s.y0 = points[i - 1].second;
                        s.x1 = points[i].first, s.y1 = points[i].second;
                        p.Outline.push_back(s);
                    }
            }
            out.push_back(std::move(p));
        }
    }
    return out;
}

std::vector<Segment> Cutoffs(const CNestLayout& layout, double dx, double dy)
{
    std::vector<Segment> out;
    for (const CCutoff* c : layout.Cutoffs) {
        Segment s;
        s.x0 = c->StartX + dx, s.y0 = c->StartY + dy, s.x1 = c->EndX + dx, s.y1 = c->EndY + dy;
        out.push_back(s);
    }
    return out;
}

// Makes three checks on one sheet: that each part is cut the wanted number of times along its
// contour, that no beam-on path strays from the parts and cutoffs, and that no head-down rapid
// crosses a part already cut. The tolerance must not exceed kCell, since passes are counted only
// among moves the grid finds.
SheetCheck CheckSheet(const PlotSheet& sheet, const std::vector<Placed>& parts, const std::vector<Segment>& cutoffs,
                      double tolerance, int times, const std::function<bool(const Segment&)>& mayCross, bool exactWorst)
{
    SheetCheck check;
    check.PartsExpected = int(parts.size());
    // The beam-on moves near each point: a point farther than a cell from every move is reported
    // at the distance of the nearest move found by looking at all of them.
    constexpr double kCell = 0.5;
    struct Move {
        size_t path;
        const Segment* segment;
    };
    std::vector<Move> moves;
    Grid pathGrid(kCell);
    for (size_t i = 0; i < sheet.Paths.size(); ++i)
        for (const Segment& s : sheet.Paths[i]) {
            double x0, y0, x1, y1;
            Bounds(s, x0, y0, x1, y1);
            pathGrid.Add(moves.size(), x0, y0, x1, y1);
            moves.push_back({i, &s});
        }
    // The distance from the current point to each path, filled anew for each point. The 1e9 that
    // stays on a path not found nearby keeps it from counting as a pass.
    std::vector<double> pathDistance(sheet.Paths.size());
    std::vector<size_t> doneAfter(parts.size(), 0);
    for (size_t k = 0; k < parts.size(); ++k) {
        const Placed& p = parts[k];
        // A part's own count, if it has one, goes before the count for the whole sheet.
        const int want = p.Times > 0 ? p.Times : times;
        std::vector<int> counts;
        double worst = 0, worstX = 0, worstY = 0;
        for (const auto& point : p.Points) {
            // Named copies, not a structured binding: clang 14 does not let the lambdas below capture one.
            const double x = point.first, y = point.second;
            std::fill(pathDistance.begin(), pathDistance.end(), 1e9);
            double nearest = 1e9;
            pathGrid.Near(x, y, [&](size_t m) {
                const double d = Distance(*moves[m].segment, x, y);
                pathDistance[moves[m].path] = std::min(pathDistance[moves[m].path], d);
                nearest = std::min(nearest, d);
            });
            // Looking at all the moves is slow, so it is done only for a point with nothing near
            // it, and only if the caller wants the true distance.
            if (nearest > kCell && exactWorst)
                for (const Move& m : moves)
                    nearest = std::min(nearest, Distance(*m.segment, x, y));
            int passes = 0;
            // Starts past the last path, meaning not cut often enough. doneAfter then ends up
            // greater than any PathsBefore, and the part is never taken as already cut.
            size_t done = sheet.Paths.size();
            // A path counts once for a point, however often it comes by. With want at 2 and passes
            // by paths 3 and 7, done is 7 and doneAfter at least 8.
            for (size_t i = 0; i < sheet.Paths.size(); ++i)
                if (pathDistance[i] <= tolerance && ++passes == want)
                    done = i;
            // Without exactWorst the distance stops at the cell size, so 0.5 in the report means
            // that much or more.
            nearest = exactWorst ? nearest : std::min(nearest, kCell);
            if (nearest > worst)
                worst = nearest, worstX = x, worstY = y;
            counts.push_back(passes);
            // The part is cut through once its last point has had its last pass.
            doneAfter[k] = std::max(doneAfter[k], done + 1);
        }
        std::sort(counts.begin(), counts.end());
        // The middle count stands for the part, because a few points, such as those where a cut
        // overlaps its own start, may be passed more often. Counts of 1, 1, 1, 2, 2 give 1.
        const int cut = counts.empty() ? 0 : counts[counts.size() / 2];
        check.Deviation = std::max(check.Deviation, worst);
        if (cut == want && worst <= tolerance)
            ++check.PartsCutAsPlaced;
        else
            check.Faults.push_back(p.Name + " #" + std::to_string(p.Id) + " cut " + std::to_string(cut) + " times, " +
                                   Text(worst) + " in. from its path at worst, at (" + Text(worstX) + ", " +
                                   Text(worstY) + ")");
    }
    // Beam-on path that belongs to no part and no cutoff: farther from all of them than a lead.
    constexpr double kLeadReach = 0.7;
    // Cells as wide as the reach, so that Near finds each point within it.
    Grid pointGrid(kLeadReach);
    std::vector<std::pair<double, double>> points;
    for (const Placed& p : parts)
        for (const auto& [x, y] : p.Points) {
            pointGrid.Add(points.size(), x, y, x, y);
            points.emplace_back(x, y);
        }
    for (const auto& path : sheet.Paths)
        for (const Segment& s : path) {
            const auto along = Sample(s, kStep);
            // Each sample after the first stands for the piece that ends there. Sample gives at
            // least two points, so the pieces of a move add up to its length.
            const double piece = Length(s) / double(std::max<size_t>(1, along.size() - 1));
            for (size_t i = 1; i < along.size(); ++i) {
                const double x = along[i].first, y = along[i].second;
                bool near = false;
                for (const Segment& c : cutoffs)
                    near = near || Distance(c, x, y) <= kLeadReach;
                if (!near)
                    pointGrid.Near(x, y, [&](size_t q) {
                        near = near || std::hypot(points[q].first - x, points[q].second - y) <= kLeadReach;
                    });
                if (!near)
                    check.StrayLength += piece;
            }
        }
    for (size_t r = 0; r < sheet.Rapids.size(); ++r) {
        const Segment& rapid = sheet.Rapids[r];
        if (sheet.HeadUp[r])
            continue;
        bool crosses = false;
        std::string over;
        for (size_t k = 0; k < parts.size() && !crosses; ++k) {
            // The part is not yet cut through when this rapid runs. With doneAfter at 3, rapids
            // with 3 or more paths before them are tested against it.
            if (doneAfter[k] > sheet.PathsBefore[r])
                continue;
            for (const Segment& e : parts[k].Outline)
                if (Cross(rapid.x0, rapid.y0, rapid.x1, rapid.y1, e.x0, e.y0, e.x1, e.y1)) {
                    crosses = true;
                    over = parts[k].Name + " #" + std::to_string(parts[k].Id);
                    break;
                }
        }
        // The crossing is counted even where mayCross allows it; only the fault is held back. The
        // search stops at the first part crossed, so a rapid counts once.
        check.RapidsOverCutParts += crosses ? 1 : 0;
        if (crosses && !(mayCross && mayCross(rapid)))
            check.Faults.push_back("the rapid from (" + Text(rapid.x0) + ", " + Text(rapid.y0) + ") to (" +
                                   Text(rapid.x1) + ", " + Text(rapid.y1) + ") crosses " + over +
                                   ", already cut, with the head down");
    }
    return check;
}

// rs274's moves of a generic-post program: end points, and whether each is a feed; or why it
// could not read the program.
bool Rs274Moves(const std::string& program, std::vector<std::pair<double, double>>& ends, std::vector<bool>& feeds,
                std::string& why)
{
    const char* home = std::getenv("HOME");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // The folder named by TARNEX_RS274_DIR goes first, then the cache folder of the XDG variable,
    // then the one under HOME.
    const std::string dir = std::getenv("TARNEX_RS274_DIR") ? std::string(std::getenv("TARNEX_RS274_DIR"))
                            : cache                         ? std::string(cache) + "/tarnex/rs274"
                                                            : std::string(home ? home : "") + "/.cache/tarnex/rs274";
    if (!std::filesystem::exists(dir + "/usr/bin/rs274")) {
        // PostProgramsTest.cpp compares this text word for word to skip instead of fail, so both
        // must change together.
        why = "rs274 not installed";
        return false;
    }
    const std::filesystem::path work = std::filesystem::path(program).parent_path() / "rs274";
    std::filesystem::create_directories(work);
    const std::string table = (work / "tool.tbl").string();
    tarnex::AtomicSaveFile(table, "");
    const std::string out = (work / "out").string();
    // rs274 maps its tool table through $HOME: a HOME of its own keeps parallel runs apart.
    const std::string command = "HOME='" + work.string() + "' LD_LIBRARY_PATH='" + dir + "/usr/lib' '" + dir +
                                "/usr/bin/rs274' -t '" + table + "' -g '" + program + "' '" + out + "' > '" +
                                (work / "log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        why = "rs274 stopped";
        return false;
    }
    std::string text;
    tarnex::ReadFileBytes(out, text);
    // A clean exit is not enough: without the end mark the list of moves may be cut short.
    if (text.find("PROGRAM_END") == std::string::npos) {
        why = "rs274 did not reach the end";
        return false;
    }
    size_t at = 0;
    // rs274 gives its moves in the program's units and coordinates; ours are inches on the
    // machine, where its coordinate system's and G92's offsets are added.
    double scale = 1;
    // These hold the offsets last set, in inches, as the output is read from top to bottom. Each
    // move takes the ones in force at its line.
    double systemX = 0, systemY = 0, g92X = 0, g92Y = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.find("USE_LENGTH_UNITS(") != std::string::npos)
            scale = line.find("CANON_UNITS_MM") != std::string::npos ? 1 / 25.4 : 1;
        if (const size_t open = line.find("SET_G5X_OFFSET("); open != std::string::npos) {
            int system = 0;
            // 15 is the length of "SET_G5X_OFFSET(", and the G92 name below is as long. The
            // offsets are in the units in force at that line, so they are scaled here, once.
            if (std::sscanf(line.c_str() + open + 15, "%d, %lf, %lf", &system, &systemX, &systemY) == 3)
                systemX *= scale, systemY *= scale;
        }
        if (const size_t open = line.find("SET_G92_OFFSET("); open != std::string::npos)
            if (std::sscanf(line.c_str() + open + 15, "%lf, %lf", &g92X, &g92Y) == 2)
                g92X *= scale, g92Y *= scale;
        for (const char* word : {"STRAIGHT_TRAVERSE(", "STRAIGHT_FEED(", "ARC_FEED("}) {
            const size_t open = line.find(word);
            double x = 0, y = 0;
            if (open != std::string::npos &&
                std::sscanf(line.c_str() + open + std::strlen(word), "%lf, %lf", &x, &y) == 2) {
                // In a metric program, a move to 50.8 with a system offset of 25.4 and no G92
                // offset ends at 2 + 1 = 3 inches.
                ends.emplace_back(x * scale + systemX + g92X, y * scale + systemY + g92Y);
                // Tells the three words apart by letter: ARC_FEED does not begin with S, and the
                // tenth letter of the STRAIGHT words is T for a traverse and F for a feed.
                feeds.push_back(word[0] != 'S' || word[9] != 'T');
            }
        }
    }
    return true;
}

// Our moves against rs274's, in order: the same end points and the same feeds. Our plot draws an
// arc of more than half a turn in two pieces, so an arc's midpoint of ours may stand between two
// of rs274's moves. Empty when they agree.
std::string CompareWithRs274(const Reading& ours, const std::vector<std::pair<double, double>>& ends,
                             const std::vector<bool>& feeds)
{
    // Counts rs274's moves and goes on only when one is matched, while i goes through all of ours.
    size_t k = 0;
    for (size_t i = 0; i < ours.Moves.size(); ++i) {
        const auto& [move, cut] = ours.Moves[i];
        // Our plot's very first move from the sheet start to where the program begins may be none.
        if (k >= ends.size())
            return "ours goes on after rs274's last move at (" + std::to_string(move.x1) + ", " +
                   std::to_string(move.y1) + ")";
        const bool same = std::hypot(ends[k].first - move.x1, ends[k].second - move.y1) <= 0.001;
        // Only an arc followed by another arc may miss, as the first piece of a split one. k stays
        // put, so the next piece is held against the same end point.
        if (!same && move.arc && i + 1 < ours.Moves.size() && ours.Moves[i + 1].first.arc)
            continue;
        if (!same)
            return "move " + std::to_string(k + 1) + ": rs274 ends at (" + std::to_string(ends[k].first) + ", " +
                   std::to_string(ends[k].second) + "), ours at (" + std::to_string(move.x1) + ", " +
                   std::to_string(move.y1) + ")";
        if (feeds[k] != cut)
            return "move " + std::to_string(k + 1) + ": " +
                   (cut ? "ours cuts, rs274 traverses" : "rs274 feeds, ours traverses");
        ++k;
    }
    if (k != ends.size())
        return "rs274 has " + std::to_string(ends.size() - k) + " moves more";
    return {};
}

// The grid holds indexes into segments, so the segments must keep their places once they are
// filed.
struct ContourIndex::Filed {
    std::vector<Segment> segments;
    Grid grid{0.5};
};

ContourIndex::ContourIndex(const std::vector<Placed>& parts, const std::vector<Segment>& cutoffs)
    : filed_(std::make_unique<Filed>())
{
    for (const Placed& p : parts)
        filed_->segments.insert(filed_->segments.end(), p.Contours.begin(), p.Contours.end());
    filed_->segments.insert(filed_->segments.end(), cutoffs.begin(), cutoffs.end());
    for (size_t i = 0; i < filed_->segments.size(); ++i) {
        double x0, y0, x1, y1;
        Bounds(filed_->segments[i], x0, y0, x1, y1);
        filed_->grid.Add(i, x0, y0, x1, y1);
    }
}

// Defined here because the owning pointer can delete Filed only where that type is complete.
ContourIndex::~ContourIndex() = default;

// The distance to the nearest contour or cutoff, but never more than 0.5, which therefore means
// that far or farther. The limit equals the grid's cell size, the distance up to which Near misses
// nothing; raise both together.
double ContourIndex::Nearest(double x, double y) const
{
    double nearest = 0.5;
    filed_->grid.Near(x, y, [&](size_t i) { nearest = std::min(nearest, Distance(filed_->segments[i], x, y)); });
    return nearest;
}

} // namespace readback
