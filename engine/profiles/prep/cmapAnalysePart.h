#pragma once

// The per-part analysis of a run: the part's drawing is fetched, mirrored when its mirror mode
// asks for it, and built into its map families (part maps, part-hole maps, common-cut maps).

#include <string>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

struct cmapAnalysisPart;

// What the analysis needs from the drawing input and the geometry layer; faked in tests.
class cmapAnalysisServices {
public:
    virtual ~cmapAnalysisServices() = default;
    // The drawing of the part under the name; false when none.
    virtual bool fetchDrawing(const std::string& name, nestDrawing& drawing) = 0;
    // The drawing of a user cluster made from its members; false when a member's is missing.
    virtual bool buildClusterDrawing(nestDrawing&) { return false; }
    // The part takes its punch, lead and hole flags from the drawing.
    virtual void takeDrawingFlags(const nestDrawing&, cmapAnalysisPart&) {}
    // The run's steps before the maps are built (the pre-rotation when installed); true when they
    // turned the drawing.
    virtual bool beforeMaps(nestDrawing&) { return false; }
    // The drawing mirrored about a vertical line, counter-clockwise again.
    virtual void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) = 0;
    virtual double netArea(const nestDrawing& drawing) = 0;
    virtual bool isSingleCircle(const nestDrawing& drawing) = 0;
};

struct cmapAnalysisPart {
    cmapPrepPart prep;
    std::string secondName;    // the drawing of a mirror twin of mode 1 or 2
    std::string mirrorShortId; // mode 4: stem of the mirror's work files (empty: the stem + "M")
    std::string fileName;      // for progress texts
    int status = 0;            // 1: build no maps
    int userCluster = 0;       // a cluster of kind 4: its drawing is made from its members
    int mirrorMode = 0;
    int singleCircleOption = 1;
    int halfOffset = 0;
    double netArea = 0.0;
    // A user cluster of fit type 3 nested in quarter turns without an angle list: the box of its
    // drawing as analysed, its origin the minimum corner, which the grid fit and the exact modes
    // place the cluster by; a size of -1 when it was not measured.
    double clusterBoxOrigin[2] = {0.0, 0.0};
    double clusterBoxSize[2] = {-1.0, -1.0};
};

struct cmapAnalysisParams {
    cmapPrepParams prep;
    int partInPartMaps = 0; // the second part-in-part flag
    int commonTool = 0;
};

// Part-distance type 1: every profile's own offset is raised (lead profiles take the lead offset
// when it is set), the drawing takes in its own outline offset by the distance, and keeps no
// offset values of its own (-1). False when the offset or the merge fails.
bool cmapPreOffsetDrawing(nestDrawing& drawing, double raise, double distance, double leadOffset,
                          cmapPrepGeometry& geometry);

// A user cluster of fit type 3 nested in quarter turns without an angle list keeps the box of its
// drawing; its outlines for the exact modes are those its part maps are written with. Nested at
// other angles its maps are those of its own angles, built like any part's. True when the box was
// measured.
bool partPrepareProfileSets(cmapAnalysisPart& part, const nestDrawing& drawing);

// A user cluster's drawing is made from its members. Mirror modes 1 and 2 nest the mirror of the drawing named by the second name; mode 4 builds
// every map family for the drawing and for its mirror, the mirror's under its own stem. With
// part-distance type 1 the drawing first takes in its own offset outline (half the clearance
// plus the part offset) and is nested with common punch and no further offset. Every drawing
// then feeds the run's negative collar and goes through the steps before the maps; a mirror of
// mode 4 is made again from a drawing those steps turned.
// The answer of the final progress report when the part is done, 1 after a stop, 0 when the
// drawing cannot be had or the part maps cannot be built.
int cmapAnalysePart(cmapAnalysisPart& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry);

} // namespace zorafit
