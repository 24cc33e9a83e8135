// tarnex-tool part-pair A.prt X Y ANGLE B.prt X Y ANGLE: two part files placed on one sheet (each
// turned by ANGLE degrees about its origin, then moved by X, Y) and handed to the nesting engine's
// part utility, which tells how they relate and how far apart they are.
#include "engine/api/zorafit.h"
#include "part/Part.h"
#include "part/ops/PartOpsServices.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace tarnex::tool {
namespace {

// Points to a part it does not own, with its place on the sheet; the angle is in degrees.
struct placedPart {
    CPart* part = nullptr;
    double x = 0, y = 0, angle = 0;
};
// Kept at file level because the engine's geometry callback receives a part name and no pointer to
// the caller's data.
placedPart placed[2];

// Rotation by cosine c and sine s about the origin, then a shift. With c = 0, s = 1, x = 10 and y
// = 0, the point (2, 0) becomes (10, 2).
struct turn {
    double c, s, x, y;
    void apply(double& px, double& py) const
    {
        // Both results are worked out before either is stored, since the second still needs the
        // old px.
        const double qx = px * c - py * s + x, qy = px * s + py * c + y;
        px = qx;
        py = qy;
    }
};

// One path of the part as a closed profile of the engine's drawing input.
void sendPath(const CPartFeature& path, int kind, const turn& t)
{
    NDwgClosedProfStart(kind);
    path.ForEachElement([&](const CVector& e, float fsx, float fsy) {
        if (e.G == kMoveElement)
            return;
        double sx = fsx, sy = fsy, ex = e.X, ey = e.Y;
        t.apply(sx, sy);
        t.apply(ex, ey);
        // With the sweep in radians, radius times sweep is the arc's length. Below 0.005 the arc
        // is sent as a straight line: radius 0.01 and sweep 0.3 give 0.003.
        if (e.IsArc() && e.Radius() * e.Sweep(fsx, fsy) >= 0.005f) {
            double cx = e.CX, cy = e.CY;
            t.apply(cx, cy);
            // Taken from the unplaced points, which is sound because turning and shifting do not
            // change a sweep. The sign passed on carries the direction, negative for clockwise.
            const double sweep = e.Sweep(fsx, fsy);
            NDwgAddArc(cx, cy, sx, sy, e.G == kClockwiseArc ? -sweep : sweep);
            return;
        }
        NDwgAddLine(sx, sy, ex, ey);
    });
    NDwgClosedProfEnd();
}

// The names must match those given to NPartSetPartNames. An unknown or null name, or a part
// without an outline, returns 0 before any drawing is begun.
int drawPlaced(const char* name, nestErrorCB)
{
    const std::string n = name ? name : "";
    const placedPart* p = n == "first" ? &placed[0] : n == "second" ? &placed[1] : nullptr;
    if (!p || !p->part || !p->part->Outline)
        return 0;
    const double a = p->angle * std::numbers::pi / 180.0;
    const turn t{std::cos(a), std::sin(a), p->x, p->y};
    NDwgGeomStart();
    NDwgProfsStart(0);
    // The outline goes first with kind 1, then the closed features with kind 0. Open paths are
    // left out, as they do not form a closed profile.
    sendPath(*p->part->Outline, 1, t);
    for (const CPartFeature* f : p->part->Features)
        if (!f->Open)
            sendPath(*f, 0, t);
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

// Returns 0 for severity 3 and 1 otherwise. Null text is printed as empty, since %s needs a valid
// string.
int printError(int number, int severity, int, const char* text)
{
    std::fprintf(stderr, "engine message %d: %s\n", number, text ? text : "");
    return severity == 3 ? 0 : 1;
}

} // namespace

int PartPairCommand(int argc, char** argv)
{
    // Program name, command and two groups of four arguments make 10.
    if (argc != 10)
        return 1;
    part::CPartServices services;
    services.CustomLeads = &part::PartLeadReloader();
    CPart parts[2] = {CPart(services), CPart(services)};
    for (int i = 0; i < 2; ++i) {
        // The groups begin at argv[2] and argv[6], so the second part's X is argv[7].
        const int at = 2 + 4 * i;
        parts[i].SetDefaults();
        if (!ParseDouble(argv[at + 1], placed[i].x) || !ParseDouble(argv[at + 2], placed[i].y) ||
            !ParseDouble(argv[at + 3], placed[i].angle))
            return 1;
        // A part without an outline is refused here, because drawPlaced could draw nothing for it.
        if (parts[i].Load(CString(argv[at])).status != kStatusSuccess || !parts[i].Outline) {
            std::fprintf(stderr, "%s: the part file could not be read.\n", argv[at]);
            return 2;
        }
        placed[i].part = &parts[i];
    }
    const std::string work = TempFolder().ToUtf8();
    if (NOpenZorafit(work.c_str(), 1, printError) != NRESULT_DONE)
        return 2;
    // The callbacks are set before the part utility starts, so drawPlaced is in place when
    // geometry is asked for by name.
    NStartSettingCallBacks();
    NSetErrorHandlerCB(printError);
    NSetNewPartGeomHandleCB(drawPlaced);
    NEndSettingCallBacks();
    // Stays 2 until overlap and relation have both been answered. Later inquiries that fail do not
    // change it.
    int rc = 2;
    if (NPartUtilityStart() == NRESULT_DONE && NPartSetPartNames("first", "second") == NRESULT_DONE) {
        int overlap = 0, relation = 0;
        if (NPartInqOverlap(&overlap) == NRESULT_DONE && NPartInqRelation(&relation) == NRESULT_DONE) {
            rc = 0;
            std::printf("overlap = %d\nrelation = %d\n", overlap, relation);
            // The blank first entry lets kinds 1 to 3 index the names directly.
            const char* names[] = {"", "gap x", "gap y", "distance"};
            for (int kind = 1; kind <= 3; ++kind) {
                double d = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                int r = NPartInqClosestPoints(kind, &d, &x1, &y1, &x2, &y2);
                if (r == NRESULT_DONE)
                    std::printf("%s = %.6f (%.6f, %.6f) (%.6f, %.6f)\n", names[kind], d, x1, y1, x2, y2);
                else
                    std::printf("%s = none\n", names[kind]);
            }
            const char* which[] = {"first", "second"};
            for (const char* w : which) {
                double largest = 0, net = 0, length = 0;
                if (NPartInqProperties(w, &largest, &net, &length) == NRESULT_DONE)
                    std::printf("%s: largest area = %.6f, net area = %.6f, first profile length = %.6f\n", w, largest,
                                net, length);
            }
        }
        NPartUtilityEnd();
    }
    // Reached after every successful open, also when the inquiries failed.
    NCloseZorafit();
    // The pointers lead into the local parts array, which ends with this function.
    placed[0] = placed[1] = {};
    return rc;
}

} // namespace tarnex::tool
