#include "engine/profiles/cmapRasterise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/api/base/nestEngine.h"
#include "engine/api/base/nestError.h"
#include "engine/geometry/geomTolerance.h"

namespace zorafit {

namespace {

// A piece of outline that is monotone in y: a line, or an arc between two of its circle's top
// and bottom points. down is true when the profile runs downwards along it.
struct piece {
    bool arc = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // ends in the order of the profile
    double cx = 0, cy = 0, r = 0, lo = 0, hi = 0; // arc: angles lo < hi in degrees
    double side = 1.0;                           // arc: +1 right half, -1 left half
    bool down = false;
    double yLow() const { return std::min(y1, y2); }
    double yHigh() const { return std::max(y1, y2); }
    double xAt(double y) const
    {
        if (!arc) {
            if (std::fabs(y2 - y1) <= cmapGridTolerance) return x1;
            return x1 + (y - y1) * (x2 - x1) / (y2 - y1);
        }
        double d = r * r - (y - cy) * (y - cy);
        return cx + side * (d > 0.0 ? std::sqrt(d) : 0.0);
    }
    // The x range of the piece where its y lies in [ya, yb].
    void xRange(double ya, double yb, double& xmin, double& xmax) const
    {
        double a = std::max(ya, yLow());
        double b = std::min(yb, yHigh());
        double xa = xAt(a);
        double xb = xAt(b);
        if (!arc && std::fabs(y2 - y1) <= cmapGridTolerance) {
            xa = x1;
            xb = x2;
        }
        xmin = std::min(xa, xb);
        xmax = std::max(xa, xb);
        if (arc && cy >= a && cy <= b) { // the piece reaches its circle's leftmost or rightmost point
            xmin = std::min(xmin, cx + side * r);
            xmax = std::max(xmax, cx + side * r);
        }
    }
};

double radians(double degrees) { return degrees * geomPi / 180.0; }

// Splits an arc (start s, signed sweep w) at the angles 90 + 180 k into monotone pieces.
void splitArc(double cx, double cy, double r, double s, double w, std::vector<piece>& out)
{
    double a = w >= 0.0 ? s : s + w;
    double b = w >= 0.0 ? s + w : s;
    bool ccw = w >= 0.0;
    double k = std::floor((a - 90.0) / 180.0) + 1.0;
    double cut = 90.0 + 180.0 * k;
    double from = a;
    for (;;) {
        double to = std::min(cut, b);
        if (to - from > 1e-9) {
            piece p;
            p.arc = true;
            p.cx = cx;
            p.cy = cy;
            p.r = r;
            p.lo = from;
            p.hi = to;
            double middle = radians((from + to) / 2.0);
            p.side = std::cos(middle) >= 0.0 ? 1.0 : -1.0;
            double ya = cy + r * std::sin(radians(from));
            double yb = cy + r * std::sin(radians(to));
            double xa = cx + r * std::cos(radians(from));
            double xb = cx + r * std::cos(radians(to));
            // Counter-clockwise the right half rises and the left half falls.
            bool rises = (p.side > 0.0) == ccw;
            p.x1 = ccw ? xa : xb;
            p.y1 = ccw ? ya : yb;
            p.x2 = ccw ? xb : xa;
            p.y2 = ccw ? yb : ya;
            p.down = !rises;
            out.push_back(p);
        }
        if (to >= b) break;
        from = to;
        cut += 180.0;
    }
}

double signedArea(const profileEntityList& entities)
{
    double area = 0.0;
    for (int e = 0; e < entities.count; ++e) {
        const profileEntity* entity = entities.at(e);
        if (!entity) continue;
        const double* g = entity->geometry;
        if (entity->kind == entityLine) {
            area += (g[0] * g[3] - g[2] * g[1]) / 2.0;
        } else if (entity->kind == entityCircle) {
            area += geomPi * g[2] * g[2];
        } else if (entity->kind == entityArc) {
            double s = radians(g[3]);
            double t = radians(g[3] + g[4]);
            double x1 = g[0] + g[2] * std::cos(s), y1 = g[1] + g[2] * std::sin(s);
            double x2 = g[0] + g[2] * std::cos(t), y2 = g[1] + g[2] * std::sin(t);
            double sweep = radians(g[4]);
            area += (x1 * y2 - x2 * y1) / 2.0 + g[2] * g[2] / 2.0 * (sweep - std::sin(sweep));
        }
    }
    return area;
}

void profilePieces(const profileEntityList& entities, std::vector<piece>& out)
{
    for (int e = 0; e < entities.count; ++e) {
        const profileEntity* entity = entities.at(e);
        if (!entity) continue;
        const double* g = entity->geometry;
        if (entity->kind == entityLine) {
            piece p;
            p.x1 = g[0];
            p.y1 = g[1];
            p.x2 = g[2];
            p.y2 = g[3];
            p.down = g[3] < g[1];
            out.push_back(p);
        } else if (entity->kind == entityCircle) {
            splitArc(g[0], g[1], g[2], 0.0, 360.0, out);
        } else if (entity->kind == entityArc) {
            splitArc(g[0], g[1], g[2], g[3], g[4], out);
        }
    }
}

struct grid {
    double x0 = 0, y0 = 0, c = 1;
    int rows = 0, columns = 0;

    // The grid line of an event: the nearest one when x lies on a line, else the one that
    // makes material grow.
    int column(double x, bool opensMaterial) const
    {
        double u = (x - x0) / c;
        double nearest = std::floor(u + 0.5);
        double k;
        if (std::fabs(u - nearest) * c <= cmapGridTolerance) k = nearest;
        else k = opensMaterial ? std::floor(u + cmapGridTolerance) : std::ceil(u - cmapGridTolerance);
        return int(std::clamp(k, 0.0, double(columns)));
    }
};

cmapEvent makeEvent(int column, std::uint8_t side, std::uint8_t state, int id)
{
    return cmapEvent{std::uint16_t(column), side, state, std::uint16_t(id)};
}

void rasteriseProfile(const std::vector<piece>& pieces, bool material, bool reversed, int id, const grid& g, cmapEventSet& events)
{
    std::uint8_t enter = material ? cmapEnterMaterial : cmapEnterVoid;
    std::uint8_t leave = material ? cmapLeaveMaterial : cmapLeaveVoid;
    auto opens = [&](std::uint8_t state) { return state == cmapEnterMaterial || state == cmapLeaveVoid; };
    for (const piece& p : pieces) {
        // Crossings: the row above a scan line sees the pieces that leave it upwards, the row
        // below those that leave it downwards, so that a vertex on a scan line is crossed once
        // on each side and an outline lying along the line borders neither row.
        double lowLine = std::ceil((p.yLow() - g.y0) / g.c - cmapGridTolerance);
        double highLine = std::floor((p.yHigh() - g.y0) / g.c + cmapGridTolerance);
        bool down = p.down != reversed;
        std::uint8_t state = down ? enter : leave;
        if (p.yHigh() - p.yLow() > cmapGridTolerance) {
            for (double j = std::max(lowLine, 0.0); j <= std::min(highLine, double(g.rows)); j += 1.0) {
                double y = g.y0 + j * g.c;
                bool above = y >= p.yLow() - cmapGridTolerance && y < p.yHigh() - cmapGridTolerance;
                bool below = y > p.yLow() + cmapGridTolerance && y <= p.yHigh() + cmapGridTolerance;
                if (!above && !below) continue;
                std::uint8_t side = above && below ? cmapSideBoth : above ? cmapSideAbove : cmapSideBelow;
                double x = p.xAt(std::clamp(y, p.yLow(), p.yHigh()));
                cmapEventAppend(events, int(j), makeEvent(g.column(x, opens(state)), side, state, id));
            }
        }
        // Extents: the columns the piece itself touches in each band it passes through, as
        // material whatever the profile, since cells on the outline belong to the material.
        int firstBand = int(std::max(0.0, std::floor((p.yLow() - g.y0) / g.c + cmapGridTolerance)));
        int lastBand = int(std::min(double(g.rows - 1), std::ceil((p.yHigh() - g.y0) / g.c - cmapGridTolerance) - 1.0));
        bool flat = p.yHigh() - p.yLow() <= cmapGridTolerance;
        for (int band = firstBand; band <= std::max(lastBand, firstBand); ++band) {
            double ya = g.y0 + band * g.c;
            double yb = ya + g.c;
            if (band >= g.rows) break;
            if (flat) {
                // A flat piece on a scan line only borders the bands beside it.
                if (!(p.yLow() > ya + cmapGridTolerance && p.yLow() < yb - cmapGridTolerance)) continue;
            } else if (std::min(yb, p.yHigh()) - std::max(ya, p.yLow()) <= cmapGridTolerance) {
                continue;
            }
            double xmin, xmax;
            p.xRange(ya, yb, xmin, xmax);
            int from = g.column(xmin, true);
            int to = g.column(xmax, false);
            if (to > from) {
                cmapEventAppend(events, band, makeEvent(from, cmapSideAbove, cmapEnterMaterial, id));
                cmapEventAppend(events, band, makeEvent(to, cmapSideAbove, cmapLeaveMaterial, id));
            }
        }
    }
}

} // namespace

bool cmapProfilesBox(const nestDrawing& profiles, double box[4])
{
    bool any = false;
    std::vector<piece> pieces;
    for (int p = 0; p < profiles.count; ++p) {
        const nestPartProfile* profile = profiles.at(p);
        if (!profile || !profile->entities) continue;
        pieces.clear();
        profilePieces(*profile->entities, pieces);
        for (const piece& q : pieces) {
            double xmin, xmax;
            q.xRange(q.yLow(), q.yHigh(), xmin, xmax);
            if (!any) {
                box[0] = xmin;
                box[1] = q.yLow();
                box[2] = xmax;
                box[3] = q.yHigh();
                any = true;
            }
            box[0] = std::min(box[0], xmin);
            box[1] = std::min(box[1], q.yLow());
            box[2] = std::max(box[2], xmax);
            box[3] = std::max(box[3], q.yHigh());
        }
    }
    return any;
}

cmapMapSet cmapCreateFromProfiles(const nestDrawing& profiles, double cellSize, int kind, int mapMode, int partDistanceType)
{
    cmapMapSet set;
    nestEngine& engine = nestCurrentEngine();
    bool sheet = kind == cmapKindWorking;
    double box[4] = {0, 0, 0, 0};
    cmapProfilesBox(profiles, box);
    double rows = std::ceil((box[3] - box[1]) / cellSize - cmapGridTolerance);
    double columns = std::ceil((box[2] - box[0]) / cellSize - cmapGridTolerance);
    if (sheet) {
        rows = std::max(rows, 0.0);
        columns = std::max(columns, 0.0);
        if (!(rows >= 1.0) || !(columns >= 1.0)) {
            nestReportMessage(705, 1, 3, engine.currentSheetName);
            return set;
        }
    } else {
        rows = std::max(rows, 1.0);
        columns = std::max(columns, 1.0);
    }
    if (!(rows <= cmapMaxCells) || !(columns <= cmapMaxCells)) {
        if (sheet) nestReportMessage(704, 1, 3, engine.currentSheetName);
        else nestReportMessage(604, 1, 3, engine.currentPartName);
        return set;
    }
    grid g{box[0], box[1], cellSize, int(rows), int(columns)};
    cmapEventSet events;
    if (!cmapEventSetInit(events, g.rows, g.columns, sheet ? cmapSheetEventCapacity : cmapPartEventCapacity)) return set;

    std::vector<piece> pieces;
    for (int p = 0; p < profiles.count; ++p) {
        const nestPartProfile* profile = profiles.at(p);
        if (!profile || !profile->entities || profile->entities->count == 0) continue;
        pieces.clear();
        profilePieces(*profile->entities, pieces);
        // Profiles are stored counter-clockwise; one that is not is read the other way round.
        bool reversed = signedArea(*profile->entities) < 0.0;
        rasteriseProfile(pieces, profile->kind != profileHole, reversed, p + 1, g, events);
    }

    if (sheet) {
        set.map = cmapCreate(g.rows, g.columns, cmapWorkPageSize, cmapWorkCapacity);
    } else {
        set.map = cmapCreate(g.rows, g.columns, cmapCompactPageSize, cmapPartEventCapacity);
        if (mapMode == 2 || mapMode == 3) set.borderMap = cmapCreate(g.rows + 2, g.columns + 2, cmapCompactPageSize, cmapPartEventCapacity);
    }
    cmapFillMapRows(events, set, kind, mapMode, partDistanceType);
    return set;
}

} // namespace zorafit
