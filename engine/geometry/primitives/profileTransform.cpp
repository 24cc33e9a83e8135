/*
 * Moves entities, entity lists and whole drawings by a rotation, a shift, a matrix or a mirror.
 * The first three are written as small point maps, which mapEntity applies to the points of one
 * entity; mapList repeats this over a list, and mapDrawing does so for the list of each profile.
 * Mirroring has its own path through entityMirror, because it must also reverse the sweep of an
 * arc. List functions return a new list, and drawing functions fill a destination supplied by the
 * caller. Angles are in degrees and turn counter-clockwise when positive.
 */
#include "engine/geometry/primitives/profileTransform.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// Every point of the entity through the map; an arc's start angle follows its mapped start point.
// The map is a template argument, not a std::function: an entity moved costs no allocation.
template <class PointMap> void mapEntity(const profileEntity& e, const PointMap& map, profileEntity& out)
{
    // Copying first carries over the kind, the flags and the other values that no map touches.
    // Radius and sweep are among them, so a map must keep lengths and orientation for circles and
    // arcs to come out true.
    out = e;
    // The result is a bounded entity even when the source stood for an infinite line or a full
    // circle.
    out.unbounded = 0;
    // The twist and dwell points are mapped only while their flag is 1; otherwise the copied
    // coordinates stay.
    if (e.twistFlag == 1) {
        Dpoint2 t{e.twistX, e.twistY};
        map(t);
        out.twistX = t.x;
        out.twistY = t.y;
    }
    if (e.dwellFlag == 1) {
        Dpoint2 d{e.dwellX, e.dwellY};
        map(d);
        out.dwellX = d.x;
        out.dwellY = d.y;
    }
    if (e.kind == entityLine) {
        Dpoint2 a = e.lineStart(), b = e.lineEnd();
        map(a);
        map(b);
        out.setLineStart(a);
        out.setLineEnd(b);
    } else if (e.kind == entityCircle || e.kind == entityArc) {
        Dpoint2 c = e.centre();
        Dpoint2 start;
        // The start point has to be found before the centre is mapped, since it is measured from
        // the old centre. For centre (0,0), radius 2 and start 0, a quarter turn about the origin
        // takes (2,0) to (0,2), and the new start angle is 90.
        if (e.kind == entityArc) geomPointOnCircle(c, e.radius(), e.startAngle(), start);
        map(c);
        out.setCentre(c);
        if (e.kind == entityArc) {
            map(start);
            out.setStartAngle(geomLineAngle(c, start));
        }
    }
}

// Builds a separate list with the source's page size and capacity. Each entity keeps its index, so
// the order of the contour is unchanged.
template <class PointMap> std::unique_ptr<profileEntityList> mapList(const profileEntityList& list, const PointMap& map)
{
    auto out = dwgNewEntityList(list.pageSize(), list.capacity());
    for (int i = 0; i < list.count; ++i) {
        profileEntity e;
        mapEntity(*list.at(i), map, e);
        out->setAt(i, e);
    }
    out->count = list.count;
    return out;
}

// The profile values are copied one by one, so a field added to nestPartProfile reaches the
// destination only if it is named here. The std::function is called once per profile, not per
// entity, which keeps its cost small.
void mapDrawing(const nestDrawing& drawing, nestDrawing& destination,
                const std::function<std::unique_ptr<profileEntityList>(const profileEntityList&)>& each)
{
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile& p = *drawing.at(i);
        nestPartProfile q;
        q.kind = p.kind;
        q.punch = p.punch;
        q.offset = p.offset;
        q.memberNo = p.memberNo;
        q.instanceNo = p.instanceNo;
        // A profile without an entity list stays without one in the destination.
        if (p.entities) q.entities = each(*p.entities);
        // The profile owns its list through a unique_ptr, so it can only be moved in, not copied.
        destination.setAt(i, std::move(q));
    }
    destination.count = drawing.count;
}

// Takes the cosine and sine ready made, so that one pair can serve many entities. The lambda holds
// copies and may outlive the arguments. Both differences are taken before p is written: (3,1)
// about (1,1) by 90 degrees has dx = 2, dy = 0 and lands on (1,3).
auto rotationBy(const Dpoint2& centre, double c, double s)
{
    return [=](Dpoint2& p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        p = {dx * c - dy * s + centre.x, dx * s + dy * c + centre.y};
    };
}

auto rotation(const Dpoint2& centre, double angle)
{
    return rotationBy(centre, std::cos(angle * degree), std::sin(angle * degree));
}

// Shifts by p - q, so q itself lands on p: with p = (10,5) and q = (2,1), the point (3,3) goes to
// (11,7).
auto translation(const Dpoint2& p, const Dpoint2& q)
{
    return [=](Dpoint2& point) { point = {point.x + p.x - q.x, point.y + p.y - q.y}; };
}

auto matrixMap(const affineMatrix& matrix)
{
    return [=](Dpoint2& p) { geoTransformPoint(matrix, p); };
}

} // namespace

int geoRotatePoint(double x, double y, const Dpoint2& centre, double angle, Dpoint2& out)
{
    out = {x, y};
    rotation(centre, angle)(out);
    return 1;
}

int geoRotateTwoPoints(double x1, double y1, double x2, double y2, const Dpoint2& centre, double angle, Dpoint2& out1,
                       Dpoint2& out2)
{
    geoRotatePoint(x1, y1, centre, angle, out1);
    return geoRotatePoint(x2, y2, centre, angle, out2);
}

int geoTranslatePoint(double x, double y, const Dpoint2& p, const Dpoint2& q, Dpoint2& out)
{
    out = {x + p.x - q.x, y + p.y - q.y};
    return 1;
}

int geoTranslateTwoPoints(double x1, double y1, double x2, double y2, const Dpoint2& p, const Dpoint2& q, Dpoint2& out1,
                          Dpoint2& out2)
{
    geoTranslatePoint(x1, y1, p, q, out1);
    return geoTranslatePoint(x2, y2, p, q, out2);
}

void geoTransformPoint(const affineMatrix& matrix, Dpoint2& point)
{
    // Both coordinates are saved because each new one needs the two old ones. Column 3 is the
    // shift; column 2 takes no part, as for a point with z = 0.
    const double x = point.x;
    const double y = point.y;
    point = {matrix.m[0][0] * x + matrix.m[0][1] * y + matrix.m[0][3],
             matrix.m[1][0] * x + matrix.m[1][1] * y + matrix.m[1][3]};
}

// Works out the cosine and sine once, so that turning many entities through the same angle does
// not repeat them.
entityRotation::entityRotation(const Dpoint2& centre, double angle)
    : centre_(centre), cos_(std::cos(angle * degree)), sin_(std::sin(angle * degree))
{}

void entityRotation::operator()(const profileEntity& e, profileEntity& out) const
{
    mapEntity(e, rotationBy(centre_, cos_, sin_), out);
}

void entityRotate(const profileEntity& e, const Dpoint2& centre, double angle, profileEntity& out)
{
    entityRotation(centre, angle)(e, out);
}

void entityTranslate(const profileEntity& e, const Dpoint2& p, const Dpoint2& q, profileEntity& out)
{
    mapEntity(e, translation(p, q), out);
}

void entityTransform(const affineMatrix& matrix, const profileEntity& e, profileEntity& out)
{
    mapEntity(e, matrixMap(matrix), out);
}

// Mirrors in place, about the line y = c for mirrorAboutHorizontal and about x = c for any other
// type. With c = 10, a coordinate of 3 goes to 17.
void entityMirror(profileEntity& e, double c, int type)
{
    auto across = [&](double& x, double& y) {
        if (type == mirrorAboutHorizontal) y = 2 * c - y;
        else x = 2 * c - x;
    };
    // Unlike mapEntity, this moves the twist and dwell points whatever their flags say, and leaves
    // unbounded as it is.
    across(e.twistX, e.twistY);
    across(e.dwellX, e.dwellY);
    auto acrossPoint = [&](Dpoint2 p) {
        across(p.x, p.y);
        return p;
    };
    if (e.kind == entityLine) {
        e.setLineStart(acrossPoint(e.lineStart()));
        e.setLineEnd(acrossPoint(e.lineEnd()));
        return;
    }
    if (e.kind != entityCircle && e.kind != entityArc) return;
    e.setCentre(acrossPoint(e.centre()));
    if (e.kind != entityArc) return;
    // A mirror turns counter-clockwise into clockwise, so the sweep changes sign along with the
    // new start angle. Changing only one of them would give a different arc.
    e.setSweep(-e.sweep());
    double a = e.startAngle();
    if (type == mirrorAboutHorizontal) {
        // Direction a becomes -a, written one turn higher: 30 goes to 330, and 0 goes to 360.
        a = 360.0 - a;
    } else if (std::fabs(a - 360.0) <= 1e-4) {
        // A start of 360 is direction 0, whose mirror is 180. The last branch stops short of 360,
        // so without this case such a start would stay unmirrored.
        a = 180.0;
    } else if (a >= -0.0001 && a <= 180.0001) {
        a = 180.0 - a;
    } else if (a > 180.0 && a < 360.0) {
        // This is 180 - a with a full turn added, which keeps the lower half in range: 200 goes to
        // 340, where 180 - a would give -20.
        a = 540.0 - a;
    }
    e.setStartAngle(a);
}

std::unique_ptr<profileEntityList> entityListRotate(const profileEntityList& list, const Dpoint2& centre, double angle)
{
    return mapList(list, rotation(centre, angle));
}

std::unique_ptr<profileEntityList> entityListTranslate(const profileEntityList& list, const Dpoint2& p,
                                                       const Dpoint2& q)
{
    return mapList(list, translation(p, q));
}

std::unique_ptr<profileEntityList> entityListTransform(const profileEntityList& list, const affineMatrix& matrix)
{
    return mapList(list, matrixMap(matrix));
}

std::unique_ptr<profileEntityList> entityListMirror(const profileEntityList& list, double c, int type)
{
    auto out = dwgNewEntityList(list.pageSize(), list.capacity());
    for (int i = 0; i < list.count; ++i) {
        // entityMirror changes its argument, so it works on a copy and the source list stays as it
        // was. mapList cannot serve here, since mapEntity leaves the sweep alone.
        profileEntity e = *list.at(i);
        entityMirror(e, c, type);
        out->setAt(i, e);
    }
    out->count = list.count;
    return out;
}

void profileListRotate(const nestDrawing& drawing, const Dpoint2& centre, double angle, nestDrawing& destination)
{
    mapDrawing(drawing, destination, [&](const profileEntityList& l) { return entityListRotate(l, centre, angle); });
}

void profileListTranslate(const nestDrawing& drawing, const Dpoint2& p, const Dpoint2& q, nestDrawing& destination)
{
    mapDrawing(drawing, destination, [&](const profileEntityList& l) { return entityListTranslate(l, p, q); });
}

void profileListTransform(const nestDrawing& drawing, const affineMatrix& matrix, nestDrawing& destination)
{
    mapDrawing(drawing, destination, [&](const profileEntityList& l) { return entityListTransform(l, matrix); });
}

// The change made here is the mirror of entityListMirror, with c and type passed straight on.
void profileListTransformCopy(const nestDrawing& drawing, double c, nestDrawing& destination, int type)
{
    mapDrawing(drawing, destination, [&](const profileEntityList& l) { return entityListMirror(l, c, type); });
}

// Works on the drawing in place, with no destination. Profiles without an entity list are passed
// over, because the call needs a list to refer to.
void profileListRebuild(nestDrawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i)
        if (drawing.itemAt(i)->entities) dwgReverseProfile(*drawing.itemAt(i)->entities);
}

} // namespace zorafit
