/*
 * Joins each profile of a drawing with its grown copy into one closed band and appends the bands
 * to the same drawing. prepCommonPunchBand first numbers the profiles and sets their distances,
 * then has the drawing grown, and dwgAppendOffsetBands pairs the two drawings by those numbers.
 * Only after a successful growth are the part, its cluster and the run marked for common punch.
 */
#include "engine/profiles/prep/prepCommonPunchBand.h"

#include <memory>

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

namespace {

bool isLeads(const nestPartProfile& p) { return p.kind == profileLeads || p.kind == profileAngleLeads; }

// The band of P and its offset Q as one closed profile.
std::unique_ptr<profileEntityList> bandOf(const nestPartProfile& p, const nestPartProfile& q)
{
    auto band = std::make_unique<profileEntityList>(50, 40000);
    // The test looks at Q alone, so leads whose offset is a boundary also give that boundary
    // without being joined to it.
    if (q.kind == profileBoundary) {
        dwgAppendEntities(*band, *q.entities);
        return band;
    }
    profileEntityList grown(50, 40000);
    dwgAppendEntities(grown, *q.entities);
    // A hole's offset runs the other way round, so that the band closes on itself.
    if (p.kind == profileHole) dwgReverseProfile(grown);
    if (p.entities->count == 0 || grown.count == 0) return band;
    // A circle is a closed loop by itself, so the two loops follow each other without a connecting
    // line.
    if (p.entities->at(0)->kind == entityCircle) {
        dwgAppendEntities(*band, *p.entities);
        dwgAppendEntities(*band, grown);
        return band;
    }
    Dpoint2 sp, sq;
    geomEntityStartPoint(*p.entities->at(0), sp);
    geomEntityStartPoint(*grown.at(0), sq);
    // The path runs from Q's start to P's start, round P, back over the same line and round Q. It
    // closes only if P and Q each end where they begin.
    band->append(geomMakeLine(sq.x, sq.y, sp.x, sp.y));
    dwgAppendEntities(*band, *p.entities);
    band->append(geomMakeLine(sp.x, sp.y, sq.x, sq.y));
    dwgAppendEntities(*band, grown);
    return band;
}

} // namespace

int dwgAppendOffsetBands(nestDrawing& drawing, const nestDrawing& offset)
{
    // The count is fixed before bands are appended, so the loop does not make bands of bands.
    const int own = drawing.count;
    for (int i = 0; i < own; ++i) {
        const nestPartProfile* p = drawing.at(i);
        if (!p || !p->entities) continue;
        // Source, kind and the leads test are copied out, and the profile is fetched again for
        // each band, so that nothing read after an append depends on the earlier pointer.
        const std::int32_t source = p->sourceIndex;
        const std::int16_t kind = p->kind;
        const bool leads = isLeads(*p);
        for (int j = 0; j < offset.count; ++j) {
            const nestPartProfile* q = offset.at(j);
            if (!q || !q->entities || q->sourceIndex != source || (q->kind != kind && !leads)) continue;
            nestPartProfile band;
            band.kind = profileBoundary;
            band.inputType = 1;
            band.offset = -1.0;
            band.entities = bandOf(*drawing.at(i), *q);
            drawing.append(std::move(band));
        }
    }
    return 1;
}

bool prepCommonPunchBand(const cmapPrepParams& run, partToBeNested& part, nestDrawing& drawing, double distance,
                         int offsetFlag, cmapPrepGeometry& geometry)
{
    for (int p = 0; p < drawing.count; ++p) {
        nestPartProfile* profile = drawing.at(p);
        if (!profile) continue;
        // This number is what links an offset profile to the profile it was grown from.
        profile->sourceIndex = p;
        profile->offset += run.clearance / 2.0;
        // Replaces the raised value, so half the clearance is not added to a lead-in distance.
        if (part.leadInOffsetFlag == 1 && isLeads(*profile)) profile->offset = part.leadInOffsetDistance;
    }
    nestDrawing grown(100, 15000);
    const bool offset = geometry.offsetPartDrawing(drawing, distance, offsetFlag, grown);
    if (offset) {
        dwgAppendOffsetBands(drawing, grown);
        part.commonPunch = 1;
        part.hasPunchProfiles = 1;
        if (part.cluster) part.cluster->commonPunchRequest = 1;
        prmSetCommonPunchFlag(1);
    }
    // Runs after success and failure alike, and sets every distance to none whatever it held on
    // entry.
    for (int p = 0; p < drawing.count; ++p)
        if (nestPartProfile* profile = drawing.at(p)) profile->offset = -1.0;
    return offset;
}

} // namespace zorafit
