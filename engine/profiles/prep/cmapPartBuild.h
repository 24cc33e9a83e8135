#pragma once

// Part preparation into cell maps: for every orientation of a part, the offset drawing is turned,
// rasterised at the run's resolution, filled into its map record with the values that turn a
// cell position back into a part position, and appended to the part's work files.

#include <memory>
#include <string>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/cellmap/cmapOrientation.h"

namespace zorafit {

// The geometry that preparation needs from the geometry layer, registered by it and faked in tests.
class cmapPrepGeometry {
public:
    virtual ~cmapPrepGeometry() = default;
    // The drawing grown by the distance (the part offsetter); false when it cannot be offset.
    virtual bool offsetPartDrawing(const nestDrawing& drawing, double distance, int offsetFlag, nestDrawing& grown) = 0;
    // The centroid point of a profile.
    virtual Dpoint2 profileCentroid(const nestPartProfile& profile) = 0;
};

// The run values preparation reads.
struct cmapPrepParams {
    double resolution = 1.0;
    int exactDistance = 0;
    int commonPunch = 0;
    int commonEdge = 0;
    double clearance = 0.0;
    double cutterDiameter = 0.0;
    double partOffset = 0.0; // the derived part offset distance of the run
    int partDistanceType = 0;
    std::string workFolder;
};

// The part values preparation reads and writes.
struct cmapPrepPart {
    std::string shortId;      // stem of the work files
    std::string name;         // for messages
    std::string progressText; // the text of each progress report
    cmapOrientationInput orientation;
    int minimumQuantity = 1;
    int commonPunchFlag = 0;
    int clusterCommonPunchFlag = 0;
    int hasPunchProfiles = 0;
    int commonEdgeFlag = 0;
    int quarterTurnFlag = 0;             // set by the orientation rule
    double perimeter = 0.0;              // the first profile's length
    int preOffset = 0;                   // the drawing already holds its offset outline
    double baseCorner[2] = {0.0, 0.0};   // minimum corner of the ungrown outline at angle 0
    int grownBoxSwitch = 1;              // 0: the smallest grown box below is kept up to date
    double grownBox[2] = {100.0, 100.0}; // width and height of the grown outline with the smallest side

    // The measures the build writes (the part record keeps them): the net area of the drawing,
    // its area centre (the centroid point before any turn), and the four measured values: the
    // grown drawing's net area, its largest profile's area, the net area and the perimeter.
    double netArea = 0.0;
    Dpoint2 areaCentre;
    double measures[4] = {0.0, 0.0, 0.0, 0.0};
    // A cluster's values: what the build reads of its record, and what it measures.
    int clusterKind = 0;      // 0: not a cluster
    int firstElementUses = 0; // placements of element 0
    Dpoint2 firstPlacement;   // element 0's first two placements
    Dpoint2 secondPlacement;
    int gridCounts[2] = {0, 0}; // a grid cluster's copies along both sides
    int gridForm = 2;           // element 0's grid form: 2 single copies, 3 pairs
    int measureClusterBox = 0;  // 1: the cluster's box is the grown drawing's
    double clusterBox[2] = {-1.0, -1.0};
    double clusterUtilisation = -1.0; // percent
};

// A copy of a drawing that shares nothing with it.
std::unique_ptr<nestDrawing> cmapCopyDrawing(const nestDrawing& drawing);
// A copy turned about the origin by the angle in degrees.
std::unique_ptr<nestDrawing> cmapRotateDrawing(const nestDrawing& drawing, double angle);
// Moves every entity of the drawing by (dx, dy), in place.
void cmapMoveDrawing(nestDrawing& drawing, double dx, double dy);
// A copy turned about the origin by the angle, then moved; a member number above 0 tags its
// profiles as that copy of a cluster.
std::unique_ptr<nestDrawing> cmapPlacedCopy(const nestDrawing& drawing, double angle, double dx, double dy, int member);
// The drawing mirrored about the vertical line through the origin, appended to mirror, its
// profiles reversed so that they keep their running direction.
void cmapMirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror);
// The part-in-part set of a drawing, appended to out: the outer boundary dropped; holes (not
// punches) and lead profiles kept; boundaries inside the outer boundary's box kept, without their
// own offset (-1).
void dwgPartInPartSet(nestDrawing& out, const nestDrawing& source);
// Removes lines no longer than 1e-4 and arcs whose length is at most 1e-4; circles stay.
void dwgDropDegenerateEntities(nestDrawing& drawing);

// The centroid point of the part: the first profile's, or for a pair-like cluster whose element 0
// is used twice, the middle of the two placements (by the step angle's rule).
Dpoint2 cmapPartCentroid(const cmapPrepPart& part, Dpoint2 firstProfileCentroid);
// Writes the part's measures from its drawing and its grown drawing: areas, area centre,
// perimeter, and for clusters the perimeter of all their copies, the box and the utilisation.
// The perimeter is the first profile's of the drawing, or of the grown drawing when grownPerimeter.
void cmapMeasurePart(cmapPrepPart& part, const nestDrawing& drawing, const nestDrawing& grown, Dpoint2 centroid,
                     bool grownPerimeter);

// The offset distance and flag the part is grown with, by common punch and common edge.
void cmapChooseOffset(const cmapPrepPart& part, const nestDrawing& drawing, const cmapPrepParams& params, int kind,
                      double& offsetDistance, int& offsetFlag);

// Rasterises one orientation's grown drawing into the record (map and, in the exact modes, the
// border record); 0 with message 607 when no map can be made.
int cmapBuildMapRecord(const nestDrawing& grown, double cellSize, int exactDistance, int commonPunch,
                       angularCmap& record, angularCmap* border);

// Writes the part's map file of the kind (1 part maps, 2 common-cut maps) with its companions;
// 1 on success, 0 on failure or a stop from the progress callback.
int cmapBuildPartWorkFile(cmapPrepPart& part, const nestDrawing& drawing, const cmapPrepParams& params,
                          cmapPrepGeometry& geometry, double offsetDistance, int kind, int offsetFlag,
                          const std::string& mainExtension, const std::string& companionExtension);

// The map cache's builder of one map family (1 part maps, 2 common-cut maps, 4 part-hole maps):
// the orientations of the cached list, in whole degrees from the base angle of the run's nesting
// corner (nestCornerBaseAngle), with progress before and after each. A profile bound to one
// orientation joins only the maps of that orientation, moved with the turned part's box.
// 1 on success or after a stop, 0 on failure.
int cmapBuildAndCachePartMaps(cmapPrepPart& part, const nestDrawing& drawing, const cmapPrepParams& params,
                              cmapPrepGeometry& geometry, double offsetDistance, int family, int offsetFlag,
                              const std::string& mainExtension, const std::string& borderExtension);

} // namespace zorafit
