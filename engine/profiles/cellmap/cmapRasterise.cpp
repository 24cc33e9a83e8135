#include "engine/profiles/cellmap/cmapRasterise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

constexpr double tol = cmapGridTolerance;
constexpr double flatLine = 1e-5; // a line this flat is scanned as horizontal

// Direction classes at a vertex: how the entity before it arrives, how the one after leaves.
constexpr int fromAbove = 1, fromBelow = 2, flat = 3; // arriving
constexpr int goesUp = 1, goesDown = 2;               // leaving (3: flat)

double radians(double degrees) { return degrees * geomPi / 180.0; }

// One entity of the working copy: a line, a circle, or an arc piece that is monotone in y.
struct piece {
    std::uint8_t kind = entityLine;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;              // ends in the order of the profile
    double cx = 0, cy = 0, r = 0, start = 0, sweep = 0; // arc and circle
    bool rightHalf = true;                              // arc: the side of its centre it lies on
    bool reachesSide = false;                           // arc: it passes its circle's leftmost or rightmost point
    double sideX = 0;

    // The side and the side point of an arc piece, once its angles are final.
    void settle()
    {
        rightHalf = std::cos(radians(start + sweep / 2.0)) >= 0.0;
        reachesSide = false;
        double lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        for (double k = std::ceil((lo - tol) / 180.0); k * 180.0 <= hi + tol; k += 1.0) {
            double a = k * 180.0;
            if (a > lo + tol && a < hi - tol) {
                sideX = std::fmod(std::fabs(k), 2.0) < 0.5 ? cx + r : cx - r;
                reachesSide = true;
                return;
            }
        }
    }

    bool isArc() const { return kind == entityArc; }
    double yLow() const { return kind == entityCircle ? cy - r : std::min(y1, y2); }
    double yHigh() const { return kind == entityCircle ? cy + r : std::max(y1, y2); }
    bool horizontal() const { return std::fabs(y2 - y1) <= (isArc() ? tol : flatLine); }
    int leaving() const { return horizontal() ? flat : y2 > y1 ? goesUp : goesDown; }
    int arriving() const { return horizontal() ? flat : y2 > y1 ? fromBelow : fromAbove; }
    bool runsDown() const { return y2 < y1; }

    // Where the piece meets the height y (inside its y range).
    double xAt(double y) const
    {
        if (!isArc()) {
            if (std::fabs(y2 - y1) <= tol) return x1;
            return x1 + (y - y1) * (x2 - x1) / (y2 - y1);
        }
        double d = r * r - (y - cy) * (y - cy);
        double s = d > 0.0 ? std::sqrt(d) : 0.0;
        return rightHalf ? cx + s : cx - s;
    }
    // Whether the piece passes its circle's leftmost or rightmost point.
    bool passesSide(double& x) const
    {
        if (!isArc() || !reachesSide) return false;
        x = sideX;
        return true;
    }
    // The x range of the piece between the heights ya and yb.
    void xRange(double ya, double yb, double& xmin, double& xmax) const
    {
        if (kind == entityCircle) {
            double a = std::max(ya, cy - r), b = std::min(yb, cy + r);
            double m = cy >= a && cy <= b ? 0.0 : std::min(std::fabs(a - cy), std::fabs(b - cy));
            double d = r * r - m * m;
            double s = d > 0.0 ? std::sqrt(d) : 0.0;
            xmin = cx - s;
            xmax = cx + s;
            return;
        }
        if (horizontal()) {
            xmin = std::min(x1, x2);
            xmax = std::max(x1, x2);
            return;
        }
        double a = std::max(ya, yLow()), b = std::min(yb, yHigh());
        double xa = xAt(a), xb = xAt(b);
        xmin = std::min(xa, xb);
        xmax = std::max(xa, xb);
        double side;
        if (passesSide(side) && cy >= a - tol && cy <= b + tol) {
            xmin = std::min(xmin, side);
            xmax = std::max(xmax, side);
        }
    }
};

bool samePoint(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol;
}

piece arcPiece(double cx, double cy, double r, double from, double to)
{
    piece p;
    p.kind = entityArc;
    p.cx = cx;
    p.cy = cy;
    p.r = r;
    p.start = from;
    p.sweep = to - from;
    p.x1 = cx + r * std::cos(radians(from));
    p.y1 = cy + r * std::sin(radians(from));
    p.x2 = cx + r * std::cos(radians(to));
    p.y2 = cy + r * std::sin(radians(to));
    p.settle();
    return p;
}

template <typename Emit> void splitArcMonotone(const profileEntity& arc, Emit emit)
{
    double cx = arc.centre().x, cy = arc.centre().y, r = arc.radius(), s = arc.startAngle(), w = arc.sweep();
    // A damaged arc must not make the cuts endless: more than a turn draws the whole circle.
    if (!std::isfinite(s) || !std::isfinite(w)) return;
    s = std::fmod(s, 360.0);
    w = std::clamp(w, -360.0, 360.0);
    double e = s + w;
    double sx = cx + r * std::cos(radians(s)), sy = cy + r * std::sin(radians(s));
    double ex = cx + r * std::cos(radians(e)), ey = cy + r * std::sin(radians(e));
    double from = s;
    double step = w >= 0.0 ? 180.0 : -180.0;
    // The first angle 90 + 180 k past the start in the sweep's direction.
    double k = w >= 0.0 ? std::floor((s - 90.0) / 180.0) + 1.0 : std::ceil((s - 90.0) / 180.0) - 1.0;
    for (double cut = 90.0 + 180.0 * k; w >= 0.0 ? cut < e : cut > e; cut += step) {
        double px = cx + r * std::cos(radians(cut)), py = cy + r * std::sin(radians(cut));
        if (samePoint(px, py, sx, sy) || samePoint(px, py, ex, ey)) continue; // an end is not cut again
        if (std::fabs(cut - from) <= tol) continue;
        emit(from, cut);
        from = cut;
    }
    emit(from, e);
}

// The working copy of one profile: arcs split into monotone pieces, and read counter-clockwise.
void profilePieces(const profileEntityList& entities, bool reversed, std::vector<piece>& out)
{
    out.clear();
    for (int i = 0; i < entities.count; ++i) {
        const profileEntity* entity = entities.at(i);
        if (!entity) continue;
        if (entity->kind == entityLine) {
            piece p;
            p.x1 = entity->lineStart().x;
            p.y1 = entity->lineStart().y;
            p.x2 = entity->lineEnd().x;
            p.y2 = entity->lineEnd().y;
            out.push_back(p);
        } else if (entity->kind == entityCircle) {
            piece p;
            p.kind = entityCircle;
            p.cx = entity->centre().x;
            p.cy = entity->centre().y;
            p.r = std::fabs(entity->radius());
            out.push_back(p);
        } else if (entity->kind == entityArc) {
            Dpoint2 c = entity->centre();
            double r = entity->radius();
            splitArcMonotone(*entity, [&](double from, double to) { out.push_back(arcPiece(c.x, c.y, r, from, to)); });
        }
    }
    if (!reversed) return;
    // A clockwise profile is walked backwards, each piece from its end to its start.
    std::reverse(out.begin(), out.end());
    for (piece& p : out) {
        if (p.kind == entityCircle) continue;
        std::swap(p.x1, p.x2);
        std::swap(p.y1, p.y2);
        p.start += p.sweep;
        p.sweep = -p.sweep;
        if (p.isArc()) p.settle();
    }
}

double signedArea(const profileEntityList& entities)
{
    double area = 0.0;
    for (int e = 0; e < entities.count; ++e) {
        const profileEntity* entity = entities.at(e);
        if (!entity) continue;
        if (entity->kind == entityLine) {
            Dpoint2 a = entity->lineStart(), b = entity->lineEnd();
            area += (a.x * b.y - b.x * a.y) / 2.0;
        } else if (entity->kind == entityCircle) {
            double r = entity->radius();
            area += geomPi * r * r;
        } else if (entity->kind == entityArc) {
            Dpoint2 c = entity->centre();
            double r = entity->radius();
            double s = radians(entity->startAngle());
            double t = radians(entity->endAngle());
            double x1 = c.x + r * std::cos(s), y1 = c.y + r * std::sin(s);
            double x2 = c.x + r * std::cos(t), y2 = c.y + r * std::sin(t);
            double sweep = radians(entity->sweep());
            area += (x1 * y2 - x2 * y1) / 2.0 + r * r / 2.0 * (sweep - std::sin(sweep));
        }
    }
    return area;
}

struct grid {
    double x0 = 0, y0 = 0, c = 1;
    int rows = 0, columns = 0;

    double lineY(int j) const { return y0 + j * c; }
    int clampLine(double j) const { return j >= 0.0 ? int(std::min(j, double(rows))) : 0; }
    int clampColumn(double k) const { return k >= 0.0 ? int(std::min(k, double(columns))) : 0; }
    bool onGridLine(double x) const
    {
        double d = x - x0;
        return std::fabs(d - std::trunc(d / c) * c) <= tol; // the remainder of d by c
    }
    bool onScanLine(double y) const
    {
        double rest = std::fmod(y - y0, c);
        if (rest < 0.0) rest += c;
        return rest <= tol || rest >= c - tol;
    }
    int floorColumn(double x) const { return clampColumn(std::floor((x - x0) / c + tol)); }
    int ceilColumn(double x) const { return clampColumn(std::ceil((x - x0) / c - tol)); }
    // The grid line of an event: the nearest one when x lies on a line, else the side that makes
    // material grow.
    int column(double x, bool opensMaterial) const
    {
        if (onGridLine(x)) return clampColumn(std::floor((x - x0 + c / 2.0) / c + tol));
        return opensMaterial ? floorColumn(x) : ceilColumn(x);
    }
};

bool opensMaterial(std::uint8_t state) { return state == cmapEnterMaterial || state == cmapLeaveVoid; }

struct profileScan {
    const grid& g;
    cmapEventSet& events;
    bool material;
    std::uint16_t id;
    std::uint8_t enter() const { return material ? cmapEnterMaterial : cmapEnterVoid; }
    std::uint8_t leave() const { return material ? cmapLeaveMaterial : cmapLeaveVoid; }

    void append(int line, double x, std::uint8_t side, std::uint8_t state)
    {
        cmapEventAppend(events, line, cmapEvent{std::uint16_t(g.column(x, opensMaterial(state))), side, state, id});
    }
    void appendAt(int line, int column, std::uint8_t side, std::uint8_t state)
    {
        cmapEventAppend(events, line, cmapEvent{std::uint16_t(column), side, state, id});
    }

    // A profile vertex on scan line j, between an entity arriving and one leaving.
    void vertex(int j, double x, int previous, int current)
    {
        auto both = [&](std::uint8_t side) {
            append(j, x, side, enter());
            append(j, x, side, leave());
        };
        if (previous == fromAbove) {
            if (current == goesUp) both(cmapSideAbove); // a local minimum
            else if (current == goesDown) append(j, x, cmapSideBoth, enter());
            else append(j, x, cmapSideAbove, enter());
        } else if (previous == fromBelow) {
            if (current == goesUp) append(j, x, cmapSideBoth, leave());
            else if (current == goesDown) both(cmapSideBelow); // a local maximum
            else append(j, x, cmapSideBelow, leave());
        } else {
            if (current == goesUp) append(j, x, cmapSideAbove, leave());
            else if (current == goesDown) append(j, x, cmapSideBelow, enter());
        }
    }

    // The stretch of band b that a piece covers, as material: every cell on the outline belongs
    // to the part (and never to a sheet's free cells).
    void extent(int line, std::uint8_t side, double xmin, double xmax)
    {
        appendAt(line, g.floorColumn(xmin), side, cmapEnterMaterial);
        appendAt(line, g.ceilColumn(xmax), side, cmapLeaveMaterial);
    }

    // A line or a monotone arc piece.
    void scanPiece(const piece& p, int& previous)
    {
        double yLow = p.yLow(), yHigh = p.yHigh();
        bool horizontal = p.horizontal();
        int jLow = g.clampLine(std::ceil((yLow - g.y0) / g.c - tol));
        int jHigh = g.clampLine(std::floor((yHigh - g.y0) / g.c + tol));
        bool crossesAny = false;
        if (horizontal) {
            // One scan line at most, and only when it lies along the line.
            double y = g.lineY(jLow);
            if (jLow > jHigh || y < yLow - tol || y > yHigh + tol) jHigh = jLow - 1;
            else jHigh = jLow;
        }
        for (int j = jLow; j <= jHigh; ++j) {
            double y = g.lineY(j);
            if (std::fabs(p.y1 - y) <= tol) {
                vertex(j, p.x1, previous, p.leaving());
            } else if (std::fabs(p.y2 - y) <= tol) {
                // the end is the next entity's vertex
            } else if (!horizontal) {
                append(j, p.xAt(y), cmapSideBoth, p.runsDown() ? enter() : leave());
                crossesAny = true;
            }
        }
        if (horizontal && material && jLow == jHigh) {
            // A flat stretch of material along a scan line covers the row below it.
            bool forward = p.x2 >= p.x1;
            double left = std::min(p.x1, p.x2), right = std::max(p.x1, p.x2);
            auto at = [&](double x) {
                return g.onGridLine(x) ? g.column(x, true) : forward ? g.floorColumn(x) : g.ceilColumn(x);
            };
            appendAt(jLow, at(left), cmapSideBelow, cmapEnterMaterial);
            appendAt(jLow, at(right), cmapSideBelow, cmapLeaveMaterial);
        }
        previous = p.arriving();
        extents(p, crossesAny, horizontal && jLow == jHigh);
    }

    // Coverage of the bands a piece passes through beyond its crossings: the bands that hold
    // its ends or its circle's side point, and any band it crosses more than one column wide.
    void extents(const piece& p, bool crossesAny, bool alongScanLine)
    {
        if (alongScanLine) return;
        double yLow = p.yLow(), yHigh = p.yHigh();
        int bLow = std::max(0, g.clampLine(std::floor((yLow - g.y0) / g.c + tol)));
        int bHigh = std::min(g.rows - 1, g.clampLine(std::ceil((yHigh - g.y0) / g.c - tol)) - 1);
        bHigh = std::max(bHigh, std::min(bLow, g.rows - 1));
        double side = 0.0;
        bool passes = p.passesSide(side);
        for (int b = bLow; b <= bHigh; ++b) {
            double ya = g.lineY(b), yb = g.lineY(b + 1);
            if (std::min(yb, yHigh) - std::max(ya, yLow) < -tol) continue;
            bool holdsEnd = (p.y1 > ya + tol && p.y1 < yb - tol) || (p.y2 > ya + tol && p.y2 < yb - tol);
            bool holdsSide = passes && p.cy >= ya - tol && p.cy <= yb + tol;
            double xmin, xmax;
            p.xRange(ya, yb, xmin, xmax);
            int from = g.floorColumn(xmin), to = g.ceilColumn(xmax);
            bool wide = to - from > 1;
            if (!(holdsEnd || holdsSide || !crossesAny) && !wide) continue;
            // The band below a crossing at its top line is side 2 of that line, else side 1 of its bottom line.
            if (holdsEnd && yHigh > yb + tol) extent(b + 1, cmapSideBelow, xmin, xmax);
            else if (holdsEnd && yLow < ya - tol) extent(b, cmapSideAbove, xmin, xmax);
            else if (!crossesAny) extent(b + 1, cmapSideBelow, xmin, xmax);
            else extent(b, cmapSideAbove, xmin, xmax);
        }
    }

    void scanCircle(const piece& p)
    {
        int jLow = g.clampLine(std::ceil((p.cy - p.r - g.y0) / g.c - tol));
        int jHigh = g.clampLine(std::floor((p.cy + p.r - g.y0) / g.c + tol));
        bool crossed = false;
        for (int j = jLow; j <= jHigh; ++j) {
            double dy = g.lineY(j) - p.cy;
            double square = p.r * p.r - dy * dy;
            double s = square > tol ? std::sqrt(square) : 0.0;
            if (2.0 * s <= tol) continue;
            crossed = true;
            if (material) {
                appendAt(j, g.column(p.cx - s, true), cmapSideBoth, cmapEnterMaterial);
                appendAt(j, g.column(p.cx + s, false), cmapSideBoth, cmapLeaveMaterial);
            } else {
                // A chord that holds no whole cell frees no cell of the rows beside the line: its
                // pair would come out reversed, which the repairs read as a void the outline
                // reaches into.
                const int from = g.column(p.cx - s, false), to = g.column(p.cx + s, true);
                if (from >= to) continue;
                appendAt(j, from, cmapSideBoth, cmapEnterVoid);
                appendAt(j, to, cmapSideBoth, cmapLeaveVoid);
            }
        }
        if (!material) return; // a void that crosses no scan line leaves the material whole
        int band = std::min(g.rows - 1, g.clampLine(std::floor((p.cy - g.y0) / g.c + tol)));
        if (!crossed) {
            // Smaller than a band: the cells its width spans in the band that holds it.
            extent(band + 1, cmapSideBelow, p.cx - p.r, p.cx + p.r);
            return;
        }
        // The band that holds the centre reaches the circle's full width between its scan lines.
        int line = band + 1;
        double dy = g.lineY(line) - p.cy;
        std::uint8_t rowSide = cmapSideBelow;
        if (std::fabs(dy) >= p.r) {
            line = band;
            dy = g.lineY(line) - p.cy;
            rowSide = cmapSideAbove;
        }
        double square = p.r * p.r - dy * dy;
        double s = square > tol ? std::sqrt(square) : 0.0;
        int left = g.floorColumn(p.cx - p.r), leftCrossing = g.column(p.cx - s, true);
        int right = g.ceilColumn(p.cx + p.r), rightCrossing = g.column(p.cx + s, false);
        if (left < leftCrossing) {
            appendAt(line, left, rowSide, cmapEnterMaterial);
            appendAt(line, leftCrossing, rowSide, cmapLeaveMaterial);
        }
        if (right > rightCrossing) {
            appendAt(line, rightCrossing, rowSide, cmapEnterMaterial);
            appendAt(line, right, rowSide, cmapLeaveMaterial);
        }
    }

    void scanProfile(const std::vector<piece>& pieces)
    {
        if (pieces.empty()) return;
        int previous = flat;
        const piece& first = pieces.front();
        if (first.kind != entityCircle && g.onScanLine(first.y1)) {
            for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
                if (it->kind != entityCircle) {
                    previous = it->arriving();
                    break;
                }
        }
        for (const piece& p : pieces) {
            if (p.kind == entityCircle) scanCircle(p);
            else scanPiece(p, previous);
        }
    }
};

piece linePiece(double x1, double y1, double x2, double y2)
{
    piece p;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    return p;
}

// A profile of two lines back and forth has no area. A flat one is covered on its own; a
// vertical one on a grid line and one near 45 degrees become a strip one cell wide (returned in
// pieces, not taken); any other goes through the general walk as it is.
bool scanSlit(std::vector<piece>& pieces, const grid& g, double boxLeft, double boxRight, profileScan& scan)
{
    if (pieces.size() != 2 || pieces[0].kind != entityLine || pieces[1].kind != entityLine) return false;
    const piece& a = pieces[0];
    const piece& b = pieces[1];
    if (!samePoint(a.x1, a.y1, b.x2, b.y2) || !samePoint(a.x2, a.y2, b.x1, b.y1)) return false;
    double dx = a.x2 - a.x1, dy = a.y2 - a.y1;
    if (std::fabs(dy) <= tol) {
        int from = g.floorColumn(std::min(a.x1, a.x2)), to = g.ceilColumn(std::max(a.x1, a.x2));
        int line = 0;
        std::uint8_t side = cmapSideAbove;
        if (std::fabs(a.y1 - g.y0) > tol) {
            line = g.clampLine(std::ceil((a.y1 - g.y0) / g.c - tol));
            side = cmapSideBoth;
        }
        scan.appendAt(line, from, side, cmapEnterMaterial);
        scan.appendAt(line, to, side, cmapLeaveMaterial);
        return true;
    }
    piece line = a;
    if (std::fabs(dx) <= tol) {
        // Off the grid lines its crossings cover the one column that holds it.
        double rest = std::fmod(a.x1 - g.x0, g.c);
        if (rest < 0.0) rest += g.c;
        if (!(rest <= tol || rest >= g.c - tol)) return false;
    } else {
        if (std::fabs(std::fabs(dx) - std::fabs(dy)) > g.c) return false;
        if (line.x1 > line.x2) line = b;
    }
    bool fromLeft = std::fabs(line.x1 - boxLeft) <= tol;
    if (fromLeft && std::fabs(std::max(line.x1, line.x2) - boxRight) <= tol) return false;
    double shift = fromLeft ? g.c : -g.c;
    std::vector<piece> strip{line, linePiece(line.x2, line.y2, line.x2 + shift, line.y2),
                             linePiece(line.x2 + shift, line.y2, line.x1 + shift, line.y1),
                             linePiece(line.x1 + shift, line.y1, line.x1, line.y1)};
    double area = 0.0;
    for (const piece& p : strip) area += (p.x1 * p.y2 - p.x2 * p.y1) / 2.0;
    if (area < tol) {
        std::reverse(strip.begin(), strip.end());
        for (piece& p : strip) {
            std::swap(p.x1, p.x2);
            std::swap(p.y1, p.y2);
        }
    }
    pieces = std::move(strip);
    return false;
}

void growBox(double box[4], bool& any, double xmin, double ymin, double xmax, double ymax)
{
    if (!any) {
        box[0] = xmin;
        box[1] = ymin;
        box[2] = xmax;
        box[3] = ymax;
        any = true;
        return;
    }
    if (xmin < box[0] + tol) box[0] = std::min(box[0], xmin);
    if (ymin < box[1] + tol) box[1] = std::min(box[1], ymin);
    if (xmax > box[2] - tol) box[2] = std::max(box[2], xmax);
    if (ymax > box[3] - tol) box[3] = std::max(box[3], ymax);
}

void piecesBox(const std::vector<piece>& pieces, double box[4], bool& any)
{
    for (const piece& q : pieces) {
        double xmin, xmax;
        if (q.kind == entityCircle) {
            growBox(box, any, q.cx - q.r, q.cy - q.r, q.cx + q.r, q.cy + q.r);
            continue;
        }
        q.xRange(q.yLow(), q.yHigh(), xmin, xmax);
        growBox(box, any, xmin, q.yLow(), xmax, q.yHigh());
    }
}

} // namespace

void profileSplitArcMonotone(const profileEntity& entity, std::vector<profileEntity>& pieces)
{
    pieces.clear();
    if (entity.kind != entityArc) {
        pieces.push_back(entity);
        return;
    }
    splitArcMonotone(entity, [&](double from, double to) {
        profileEntity piece = entity;
        piece.setStartAngle(from);
        piece.setSweep(to - from);
        pieces.push_back(piece);
    });
}

bool cmapProfileBox(const nestPartProfile& profile, double box[4])
{
    bool any = false;
    if (!profile.entities) return false;
    std::vector<piece> pieces;
    profilePieces(*profile.entities, false, pieces);
    piecesBox(pieces, box, any);
    return any;
}

bool cmapProfilesBox(const nestDrawing& profiles, double box[4])
{
    bool any = false;
    std::vector<piece> pieces;
    for (int p = 0; p < profiles.count; ++p) {
        const nestPartProfile* profile = profiles.at(p);
        if (!profile || !profile->entities) continue;
        profilePieces(*profile->entities, false, pieces);
        piecesBox(pieces, box, any);
    }
    return any;
}

std::vector<int> profileListSortByArea(const std::vector<double>& areas)
{
    std::vector<int> order(areas.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::size_t best = i;
        double bestArea = -1.0;
        // Among areas within the tolerance the later profile wins.
        for (std::size_t k = i; k < order.size(); ++k)
            if (areas[std::size_t(order[k])] + 1e-4 > bestArea) {
                best = k;
                bestArea = areas[std::size_t(order[k])];
            }
        std::swap(order[i], order[best]);
    }
    return order;
}

cmapMapSet cmapCreateFromProfiles(const nestDrawing& profiles, double cellSize, cmapKind kind, int mapMode,
                                  int partDistanceType)
{
    cmapMapSet set;
    nestEngine& engine = nestCurrentEngine();
    bool sheet = kind == cmapKind::working;
    double box[4] = {0, 0, 0, 0};
    cmapProfilesBox(profiles, box);
    double rows = std::ceil((box[3] - box[1]) / cellSize - cmapGridTolerance);
    double columns = std::ceil((box[2] - box[0]) / cellSize - cmapGridTolerance);
    if (sheet) {
        rows = std::max(rows, 0.0);
        columns = std::max(columns, 0.0);
        if (!(rows >= 1.0) || !(columns >= 1.0)) {
            nestReportMessage(nestMsgSheetTooSmall, nestSeverity::error, nestOutput::shown, engine.currentSheetName);
            return set;
        }
    } else {
        rows = std::max(rows, 1.0);
        columns = std::max(columns, 1.0);
    }
    if (!(rows <= cmapMaxCells) || !(columns <= cmapMaxCells)) {
        if (sheet)
            nestReportMessage(nestMsgSheetTooBig, nestSeverity::error, nestOutput::shown, engine.currentSheetName);
        else nestReportMessage(nestMsgPartTooBig, nestSeverity::error, nestOutput::shown, engine.currentPartName);
        return set;
    }
    cmapEventSet events;
    if (!cmapEventSetInit(events, int(rows), int(columns), sheet ? cmapSheetEventCapacity : cmapPartEventCapacity))
        return set;
    events.cellSize = cellSize;
    cmapRasteriseProfiles(profiles, box, events);

    if (sheet) {
        set.map = cmapCreate(int(rows), int(columns), cmapWorkPageSize, cmapWorkCapacity);
    } else {
        set.map = cmapCreate(int(rows), int(columns), cmapCompactPageSize, cmapPartEventCapacity);
        if (mapMode == 2 || mapMode == 3)
            set.borderMap = cmapCreate(int(rows) + 2, int(columns) + 2, cmapCompactPageSize, cmapPartEventCapacity);
    }
    cmapFillMapRows(events, set, kind, mapMode, partDistanceType);
    return set;
}

void cmapRasteriseProfiles(const nestDrawing& profiles, const double box[4], cmapEventSet& events)
{
    grid g{box[0], box[1], events.cellSize, int(events.lists.size()) - 1, events.columns};
    // Largest profile first, numbered from 1 in that order: the outer boundary is normally 1.
    std::vector<const nestPartProfile*> used;
    std::vector<double> signedAreas, areas;
    for (int p = 0; p < profiles.count; ++p) {
        const nestPartProfile* profile = profiles.at(p);
        if (!profile || !profile->entities || profile->entities->count == 0) continue;
        used.push_back(profile);
        signedAreas.push_back(signedArea(*profile->entities));
        areas.push_back(std::fabs(signedAreas.back()));
    }
    std::vector<int> order = profileListSortByArea(areas);
    std::vector<piece> pieces;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const nestPartProfile* profile = used[std::size_t(order[rank])];
        cmapRaiseRowFixupDistance(profile->offset);
        // Punch and lead profiles count as material like boundaries.
        bool material = profile->kind != profileHole;
        profilePieces(*profile->entities, signedAreas[std::size_t(order[rank])] < 0.0, pieces);
        profileScan scan{g, events, material, std::uint16_t(rank + 1)};
        if (material && scanSlit(pieces, g, box[0], box[2], scan)) continue;
        scan.scanProfile(pieces);
    }
}

} // namespace zorafit
