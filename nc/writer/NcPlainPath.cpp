// A path as plain moves, as the generic post and the V.E. dialect write it.
#include "nc/writer/NcPlainPath.h"

#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcWriterContext.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/Transform2D.h"

namespace tarnex::nc {

// Writes a path's lead-in, body and lead-out as straight, arc and rapid moves, each point placed
// by the transform. WritePlainPathMoves first asks the path how its cut ends, then walks the lists
// in cutting order and fits the last body element to that end. WritePlainLeadMoves merges and
// mirrors arcs the same way for a single lead list, and PlacedStart gives the point where the cut
// begins.
void PlacedStart(const CPartFeature& path, const CTransform2D& t, double& x, double& y)
{
    double sx = path.Lead.LeadIn.IsEmpty() ? path.X : path.Lead.LeadInStartX;
    double sy = path.Lead.LeadIn.IsEmpty() ? path.Y : path.Lead.LeadInStartY;
    // The flag overrides both the lead point and the path's own start: extents of 0 to 40 and 10
    // to 30 give (20, 20) before placing.
    if (path.Opt & FeatureFlag::CentrePierce) {
        sx = (path.Extents.MinX + path.Extents.MaxX) / 2;
        sy = (path.Extents.MinY + path.Extents.MaxY) / 2;
    }
    t.Apply(sx, sy, x, y);
}

void WritePlainPathMoves(INcWriterContext& context, const CPart* part, const CPartFeature& path, const CTransform2D& t,
                         const std::function<void()>& label, const std::function<void(double, double)>& rapid,
                         const std::function<void()>& afterLeadIn, const PlainInterruption& interruption)
{
    const auto& services = part ? part->Services() : tarnex::part::NeutralPartServices();
    CNcLineEmitter& emitter = context.Emitter();
    auto open = [&]() {
        if (label)
            label();
    };
    auto writeList = [&](const CTypedPtrList<CVector>& list, bool body, float endX, float endY, int endCode) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CVector& source = *list.GetNext(pos);
            const CVector* next = pos ? list.GetAt(pos) : nullptr;
            // A gap given to the callback writes no move here and skips the end rule below;
            // without a callback it goes on as an ordinary element.
            if (body && interruption && (source.Opts & VectorFlag::Interruption) && source.LeadData) {
                interruption(source, next != nullptr);
                continue;
            }
            // Only the last arc of a run is written, as an arc move starts where the head stands:
            // quarters from 0 to 90 and 90 to 180 degrees become one arc ending at 180. The copy
            // lets the end be changed while the path stays as it is.
            CVector element = source;
            // A run of continued arcs is one arc.
            if (next && element.IsContinuationOf(*next))
                continue;
            // The end code touches only the last body element: -2 drops it, -1 ends it at the cut
            // end point, 2 at the lead-out's start. With 1 it stays whole, and a straight cut to
            // the end point follows the list.
            if (body && !next) {
                if (endCode == -2)
                    break;
                if (endCode == -1)
                    element.X = endX, element.Y = endY;
                else if (endCode == 2)
                    element.X = path.Lead.LeadOutStartX, element.Y = path.Lead.LeadOutStartY;
            }
            double x = 0, y = 0;
            t.Apply(element.X, element.Y, x, y);
            if (element.G == kMoveElement) {
                rapid(x, y);
                continue;
            }
            open();
            if (element.IsArc()) {
                double cx = 0, cy = 0;
                t.Apply(element.CX, element.CY, cx, cy);
                // A mirrored placement reverses the turn, so a clockwise arc is written as 3 and
                // the other as 2.
                const int kind = t.Mirror() ? (element.G == kClockwiseArc ? 3 : 2) : element.G;
                context.Arc(kind, x, y, cx, cy);
            } else {
                context.Move(1, x, y);
            }
            emitter.Flush();
        }
    };
    float ex = 0, ey = 0;
    const int endCode = path.GetCutEndPoint(services, ex, ey, true);
    writeList(path.Lead.LeadIn, false, 0, 0, 0);
    if (!path.Lead.LeadIn.IsEmpty() && afterLeadIn)
        afterLeadIn();
    writeList(path.VectorList, true, ex, ey, endCode);
    if (endCode == 1) {
        double x = 0, y = 0;
        t.Apply(ex, ey, x, y);
        open();
        context.Move(1, x, y);
        emitter.Flush();
    } else if (endCode == 2) {
        writeList(path.Lead.LeadOut, false, 0, 0, 0);
    }
}

void WritePlainLeadMoves(INcWriterContext& context, const CTypedPtrList<CVector>& list, const CTransform2D& t,
                         const std::function<void(const CVector&)>& after)
{
    CNcLineEmitter& emitter = context.Emitter();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CVector& element = *list.GetNext(pos);
        const CVector* next = pos ? list.GetAt(pos) : nullptr;
        if (next && element.IsContinuationOf(*next))
            continue;
        double x = 0, y = 0;
        t.Apply(element.X, element.Y, x, y);
        if (element.IsArc()) {
            double cx = 0, cy = 0;
            t.Apply(element.CX, element.CY, cx, cy);
            context.Arc(t.Mirror() ? (element.G == kClockwiseArc ? 3 : 2) : element.G, x, y, cx, cy);
        } else {
            context.Move(element.G == kMoveElement ? 0 : 1, x, y);
        }
        emitter.Flush();
        // An arc merged into the next one has already been skipped, so it gets no call of its own.
        if (after)
            after(element);
    }
}

} // namespace tarnex::nc
