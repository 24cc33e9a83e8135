// The geometry read-back calls: a part's drawing fetched once per name and read field by field.

#include "engine/api/zorafit.h"

#include <cmath>

#include "engine/api/nestCallFrame.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/drawing/dwgPrimitivePrep.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/profiles/parts/dwgPartListFacts.h"

using namespace zorafit;

namespace {

// Gives the profile at a zero-based index of the drawing that NDwgStartGetGeomProfile made
// current. Null covers both an index out of range and no current drawing, so the read calls need
// just one test.
const nestPartProfile* profileAt(nestEngine& e, int i)
{
    const nestDrawing* d = dwgInput(e).readBackCurrent;
    if (!d || i < 0 || i >= d->count) return nullptr;
    return d->at(i);
}

// Builds on profileAt and adds the entity's own zero-based range. A profile without an entity list
// gives null for each j.
const profileEntity* entityAt(nestEngine& e, int i, int j)
{
    const nestPartProfile* p = profileAt(e, i);
    if (!p || !p->entities || j < 0 || j >= p->entities->count) return nullptr;
    return p->entities->at(j);
}

void forgetDrawing(dwgInputState& s)
{
    // readBackCurrent only points into the drawing that readBackDrawing owns, so it is cleared
    // before the owner lets go. The name goes too, since it is the key under which the drawing is
    // kept.
    s.readBackCurrent = nullptr;
    s.readBackDrawing.reset();
    s.readBackName.clear();
}

} // namespace

extern "C" int NDwgStartGetGeom(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgStartGetGeom();");
        dwgInputState& s = dwgInput(e);
        // Saved before the state is changed below; NDwgEndGetGeom puts it back.
        s.savedState = e.state;
        // Needed only when the read-back starts from the open state. NDwgEndGetGeom frees the
        // buffer on the matching condition, once the state is restored.
        if (e.state == nestStateOpen) dwgEnsureAssemblyBuffer();
        // Rectangles, mirrored twins and the parts' own cutter diameters come from the part list.
        dwgConnectPartList(e);
        // The read-back runs in the order state, which NDwgStartGetGeomProfile insists on, so this
        // call has to come before it.
        e.state = nestStateOrder;
        // A drawing kept from an earlier read-back is dropped, so the first profile call fetches
        // afresh.
        forgetDrawing(s);
        return NRESULT_DONE;
    });
}

extern "C" int NDwgStartGetGeomProfile(const char* name, int flag, int* profileCount, double* xMin, double* yMin,
                                       double* xMax, double* yMax)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        if (e.state != nestStateOrder)
            throw nestErrorGenBuild(nestMsgGeometryState, nestSeverity::fatal, nestOutput::hidden);
        if (!name) return NRESULT_NOTHING;
        dwgInputState& s = dwgInput(e);
        // The drawing is fetched once per name: asking for the same name again reuses the one in
        // hand, while another name replaces it. Pointers into the old drawing end here.
        if (!s.readBackDrawing || s.readBackName != name) {
            forgetDrawing(s);
            std::string asked = name;
            std::unique_ptr<nestDrawing> fetched;
            // The old drawing is already gone at this point, so after a failed fetch the read
            // calls find no current drawing and answer NRESULT_NOTHING.
            if (!dwgFetchDrawing(asked, dwgFetchPart, fetched)) return NRESULT_NOTHING;
            s.readBackDrawing = std::move(fetched);
            s.readBackName = name;
        }
        s.readBackCurrent = s.readBackDrawing.get();
        const nestDrawing& d = *s.readBackCurrent;
        // Written before the empty test, so a caller learns of a count of 0 even though the answer
        // is NRESULT_NOTHING. The extents are then left as they were.
        if (profileCount) *profileCount = d.count;
        if (d.count == 0) return NRESULT_NOTHING;
        geomBox box;
        dwgDrawingExtents(d, box);
        if (xMin) *xMin = box.xmin;
        if (yMin) *yMin = box.ymin;
        if (xMax) *xMax = box.xmax;
        if (yMax) *yMax = box.ymax;
        e.journal.call(e.state, "\nNDwgStartGetGeomProfile(%s, %d, %d, %lf, %lf, %lf, %lf);", name, flag, d.count,
                       box.xmin, box.ymin, box.xmax, box.ymax);
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGetGeomProfileEntities(int i, int* kind, int* entityCount)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        const nestPartProfile* p = profileAt(e, i);
        if (!p) return NRESULT_NOTHING;
        // The punch mark outranks the stored kind: a punch profile is reported as profilePunch
        // whatever its kind says.
        int k = p->punch ? profilePunch : p->kind;
        // A profile without an entity list counts as 0 entities and still answers NRESULT_DONE.
        int n = p->entities ? p->entities->count : 0;
        if (kind) *kind = k;
        if (entityCount) *entityCount = n;
        e.journal.call(e.state, "\nNDwgGetGeomProfileEntities(%d, %d, %d);", i, k, n);
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGetGeomProfileEntityType(int i, int j, int* type)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        const profileEntity* x = entityAt(e, i, j);
        if (!x) return NRESULT_NOTHING;
        // The entity's own kind value is handed out unconverted. A caller reads it first to choose
        // between the line, arc and circle calls, which take the kind for granted.
        if (type) *type = x->kind;
        e.journal.call(e.state, "\nNDwgGetGeomProfileEntityType(%d, %d, %d);", i, j, static_cast<int>(x->kind));
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGetGeomProfileEntityLine(int i, int j, double* x1, double* y1, double* x2, double* y2)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        const profileEntity* x = entityAt(e, i, j);
        if (!x) return NRESULT_NOTHING;
        // Both ends are taken once into locals, so the caller and the journal get the same
        // numbers. Each output pointer may be null and is then skipped.
        Dpoint2 a = x->lineStart(), b = x->lineEnd();
        if (x1) *x1 = a.x;
        if (y1) *y1 = a.y;
        if (x2) *x2 = b.x;
        if (y2) *y2 = b.y;
        e.journal.call(e.state, "\nNDwgGetGeomProfileEntityLine(%d, %d, %lf, %lf, %lf, %lf);", i, j, a.x, a.y, b.x,
                       b.y);
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGetGeomProfileEntityArc(int i, int j, double* cx, double* cy, double* sx, double* sy, double* sweep)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        const profileEntity* x = entityAt(e, i, j);
        if (!x) return NRESULT_NOTHING;
        Dpoint2 c = x->centre();
        Dpoint2 start;
        // The entity holds a centre, radius and start angle, while the caller gets a start point,
        // so the point is worked out here. The end point is not handed out; it follows from
        // turning the start about the centre by the sweep.
        geomPointOnCircle(c, x->radius(), x->startAngle(), start);
        if (cx) *cx = c.x;
        if (cy) *cy = c.y;
        if (sx) *sx = start.x;
        if (sy) *sy = start.y;
        if (sweep) *sweep = x->sweep();
        e.journal.call(e.state, "\nNDwgGetGeomProfileEntityArc(%d, %d, %lf, %lf, %lf, %lf, %lf);", i, j, c.x, c.y,
                       start.x, start.y, x->sweep());
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGetGeomProfileEntityCircle(int i, int j, double* cx, double* cy, double* r)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        const profileEntity* x = entityAt(e, i, j);
        if (!x) return NRESULT_NOTHING;
        Dpoint2 c = x->centre();
        if (cx) *cx = c.x;
        if (cy) *cy = c.y;
        // No start point or sweep is given for a circle: centre and radius describe it fully.
        if (r) *r = x->radius();
        e.journal.call(e.state, "\nNDwgGetGeomProfileEntityCircle(%d, %d, %lf, %lf, %lf);", i, j, c.x, c.y,
                       x->radius());
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGetLeadProfileAngle(int i, double* angle)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        const nestPartProfile* p = profileAt(e, i);
        // Only profiles entered as angle leads carry an angle to report. For the others the answer
        // is NRESULT_NOTHING and angle stays untouched.
        if (!p || p->inputType != profileAngleLeads) return NRESULT_NOTHING;
        if (angle) *angle = p->leadAngle;
        e.journal.call(e.state, "\nNDwgGetLeadProfileAngle(%d, %lf);", i, p->leadAngle);
        return NRESULT_DONE;
    });
}

extern "C" int NDwgEndGetGeomProfile(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        // Only the journal is written. The drawing stays in hand, so a following
        // NDwgStartGetGeomProfile with the same name needs no new fetch.
        e.journal.call(e.state, "\nNDwgEndGetGeomProfile();");
        return NRESULT_DONE;
    });
}

extern "C" int NDwgEndGetGeom(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgEndGetGeom();");
        dwgInputState& s = dwgInput(e);
        // A saved state of 0 counts as none, and the current state then stays.
        e.state = s.savedState ? s.savedState : e.state;
        forgetDrawing(s);
        // Tests the restored state, not the order state of the read-back, so this must follow the
        // assignment above.
        if (e.state == nestStateOpen) dwgFreeAssemblyBuffer();
        return NRESULT_DONE;
    });
}

extern "C" int NDebugString(const char* text, int value, double number)
{
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) -> int {
        // With the journal off nothing is written, and the call still answers NRESULT_DONE. A null
        // text is written as an empty string.
        if (e.journal.on) {
            e.journal.write("-------------------- Debug String ----------------\n");
            e.journal.line("%s\t%d\t%lf\n", text ? text : "", value, number);
        }
        return NRESULT_DONE;
    });
}
