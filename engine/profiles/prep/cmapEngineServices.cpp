/*
 * Connects the part analysis to the engine: the services fetch, compose, mirror and measure
 * drawings, and free functions convert between the order's part record and the analysis values. A
 * part goes through cmapAnalysisPartOf, then the analysis, then cmapStoreAnalysis, which ends in
 * cmapStoreMeasures. The services and the conversions meet in the same record: flags and the
 * pre-rotation angle are written to it during the analysis, the rest after it.
 */
#include "engine/profiles/prep/cmapEngineServices.h"

#include <cmath>
#include <memory>

#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/profiles/prep/cluUserClusterDrawing.h"
#include "engine/profiles/prep/prepScanDrawingFlags.h"
#include "engine/profiles/prep/partPreRotation.h"

namespace zorafit {

bool cmapEngineGeometry::offsetPartDrawing(const nestDrawing& drawing, double distance, int offsetFlag,
                                           nestDrawing& grown)
{
    // The offsetter numbers the profiles of its input, so it works on a copy.
    std::unique_ptr<nestDrawing> source = cmapCopyDrawing(drawing);
    double other = distance, main = distance;
    return offOffsetDrawing(*source, other, main, offModeGrow, fitPartInPart ? 1 : 0, offsetFlag == 1 ? 1 : 0, grown) ==
           1;
}

Dpoint2 cmapEngineGeometry::profileCentroid(const nestPartProfile& profile)
{
    Dpoint2 centre;
    // A profile without entities gives a default point, which the map builders use like a measured
    // centroid.
    if (!profile.entities) return centre;
    geomProfileCentroid(*profile.entities, geomProfileArea(*profile.entities, 0), centre.x, centre.y);
    return centre;
}

// Profiles are moved one by one into the caller's drawing, which keeps its own page size and
// capacity; a failed fetch leaves it untouched.
bool cmapEngineAnalysisServices::fetchDrawing(const std::string& name, nestDrawing& drawing)
{
    std::string asked = name;
    std::unique_ptr<nestDrawing> fetched;
    if (dwgFetchDrawing(asked, dwgFetchPart, fetched) != 1 || !fetched) return false;
    for (int p = 0; p < fetched->count; ++p)
        if (nestPartProfile* profile = fetched->at(p)) drawing.append(std::move(*profile));
    return true;
}

bool cmapEngineAnalysisServices::buildClusterDrawing(nestDrawing& drawing)
{
    return record_ && cluBuildUserClusterDrawing(*record_, drawing) == 1;
}

void cmapEngineAnalysisServices::takeDrawingFlags(const nestDrawing& drawing, cmapAnalysisPart& part)
{
    if (!record_) return;
    prepScanDrawingFlags(*record_, drawing);
    // The build code reads this flag from prep, not from the record, so it is copied over after
    // the scan.
    part.prep.hasPunchProfiles = record_->hasPunchProfiles;
}

bool cmapEngineAnalysisServices::beforeMaps(nestDrawing& drawing)
{
    if (!record_) return false;
    // Cleared first, since a hook that turns nothing may leave the angle alone, and an old value
    // would then read as a turn and have the mirror made again.
    record_->preRotationAngle = 0.0;
    runHookBeforePartMaps(drawing, *record_);
    return record_->preRotationAngle != 0.0;
}

void cmapEngineAnalysisServices::mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror)
{
    cmapMirrorDrawing(drawing, mirror);
}

double cmapEngineAnalysisServices::netArea(const nestDrawing& drawing)
{
    int index = -1;
    double largest = 0.0, net = 0.0;
    dwgDrawingNetArea(drawing, index, largest, net);
    return net;
}

bool cmapEngineAnalysisServices::isSingleCircle(const nestDrawing& drawing)
{
    // A circle with a lead or a second profile is turned away here.
    if (drawing.count != 1) return false;
    const nestPartProfile* profile = drawing.at(0);
    return profile && profile->entities && profile->entities->count == 1 &&
           profile->entities->at(0)->kind == entityCircle;
}

cmapAnalysisPart cmapAnalysisPartOf(const partToBeNested& part)
{
    cmapAnalysisPart analysed;
    analysed.prep.name = std::string(part.nameView());
    // Read up to its terminating null.
    analysed.prep.shortId = std::string(part.type.shortId.data());
    analysed.fileName = analysed.prep.name;
    analysed.secondName = std::string(part.parentView());
    analysed.mirrorMode = part.type.mirrorOption;
    analysed.userCluster = part.clusterFlag == 1 && part.cluster && part.cluster->kind == clusterKindUser;
    analysed.prep.orientation.stepAngle = part.stepAngle;
    analysed.prep.orientation.ownAngles = part.angles;
    analysed.prep.orientation.fitType = part.fitType;
    // Bit 1 of the word: 2 or 3 gives 1, while 4 gives 0.
    analysed.prep.orientation.optionBit1 = (part.options.word >> 1) & 1;
    if (part.cluster) {
        const clusterElement* first = part.cluster->members.find(0);
        if (first && first->positionCount() > 0)
            analysed.prep.orientation.firstElementAngle = first->positions[0].angle;
    }
    if (part.clusterFlag == 1 && part.cluster) {
        const partClusterInfo& cluster = *part.cluster;
        analysed.prep.clusterKind = cluster.kind;
        analysed.prep.gridCounts[0] = cluster.gridColumns;
        analysed.prep.gridCounts[1] = cluster.gridRows;
        if (const clusterElement* first = cluster.members.find(0)) {
            // Two uses are what cmapPartCentroid needs before it averages over the two placements
            // read below.
            analysed.prep.firstElementUses = first->positionCount();
            analysed.prep.gridForm = first->kind;
            if (first->positionCount() > 0)
                analysed.prep.firstPlacement = {first->positions[0].x, first->positions[0].y};
            if (first->positionCount() > 1)
                analysed.prep.secondPlacement = {first->positions[1].x, first->positions[1].y};
        }
        // A grid at its own angle list with bit 1 clear gets no box measurement, so
        // cmapStoreMeasures leaves its block width and height as they were.
        bool ownAngleGrid = part.fitType == 3 && !part.angles.empty() && ((part.options.word >> 1) & 1) == 0;
        analysed.prep.measureClusterBox = ownAngleGrid ? 0 : 1;
    }
    analysed.prep.minimumQuantity = part.minQuantity;
    analysed.prep.commonPunchFlag = part.commonPunch;
    analysed.prep.hasPunchProfiles = part.hasPunchProfiles;
    analysed.prep.commonEdgeFlag = part.commonEdge;
    // The record's limits start the search for the smallest grown box, so a smaller one already
    // stored survives the build.
    analysed.prep.grownBox[0] = part.sizeLimits[0];
    analysed.prep.grownBox[1] = part.sizeLimits[1];
    return analysed;
}

void cmapStoreAnalysis(const cmapAnalysisPart& analysed, partToBeNested& part)
{
    part.quarterTurnFlag = analysed.prep.quarterTurnFlag;
    part.stepAngle = analysed.prep.orientation.stepAngle; // a single circle needs only quarter turns
    part.sizeLimits[0] = analysed.prep.grownBox[0];
    part.sizeLimits[1] = analysed.prep.grownBox[1];
    // A size still at -1 was not measured, and the box already in the record stays.
    if (part.cluster && analysed.clusterBoxSize[0] >= 0.0) {
        for (int i = 0; i < 2; ++i) {
            part.cluster->boxOrigin[i] = analysed.clusterBoxOrigin[i];
            part.cluster->boxSize[i] = analysed.clusterBoxSize[i];
        }
    }
    cmapStoreMeasures(analysed.prep, part);
}

// The four measures are stored for any part, in the order cmapMeasurePart fills them; the cluster
// values need a cluster and a kind other than 0.
void cmapStoreMeasures(const cmapPrepPart& built, partToBeNested& part)
{
    for (int i = 0; i < 4; ++i) part.type.measures[i] = built.measures[i];
    if (!part.cluster || built.clusterKind == 0) return;
    part.cluster->utilisation = built.clusterUtilisation;
    if (built.measureClusterBox && built.clusterBox[0] >= 0.0) {
        part.cluster->blockWidth = built.clusterBox[0];
        part.cluster->blockHeight = built.clusterBox[1];
    }
}

} // namespace zorafit
