#pragma once

// The per-part analysis of a run: the part's drawing is fetched, mirrored when its mirror mode
// asks for it, and built into its map families (part maps, part-hole maps, common-cut maps).

#include <string>

#include "engine/geometry/nestPartProfile.h"
#include "engine/profiles/cmapPartBuild.h"

namespace zorafit {

// What the analysis needs from the drawing input and the geometry layer; faked in tests.
class cmapAnalysisServices {
public:
    virtual ~cmapAnalysisServices() = default;
    // The drawing of the part under the name (the cluster drawing for clusters); false when none.
    virtual bool fetchDrawing(const std::string& name, nestDrawing& drawing) = 0;
    // The drawing mirrored about a vertical line, counter-clockwise again.
    virtual void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) = 0;
    virtual double netArea(const nestDrawing& drawing) = 0;
    virtual bool isSingleCircle(const nestDrawing& drawing) = 0;
};

struct cmapAnalysisPart {
    cmapPrepPart prep;
    std::string secondName;     // the drawing of a mirror twin of mode 1 or 2
    std::string mirrorShortId;  // mode 4: stem of the mirror's work files (empty: the stem + "M")
    std::string fileName;       // for progress texts
    int status = 0;             // 1: build no maps
    int mirrorMode = 0;
    int singleCircleOption = 1;
    int halfOffset = 0;
    double netArea = 0.0;
};

struct cmapAnalysisParams {
    cmapPrepParams prep;
    int partInPartMaps = 0; // the second part-in-part flag
    int commonTool = 0;
    double baseAngle = 0.0; // of the nesting corner and direction
};

// Part-distance type 1: every profile's own offset is raised (lead profiles take the lead offset
// when it is set), the drawing takes in its own outline offset by the distance, and keeps no
// offset values of its own (-1). False when the offset or the merge fails.
bool cmapPreOffsetDrawing(nestDrawing& drawing, double raise, double distance, double leadOffset, cmapPrepGeometry& geometry);

// Mirror modes 1 and 2 nest the mirror of the drawing named by the second name; mode 4 builds
// every map family for the drawing and for its mirror, the mirror's under its own stem. With
// part-distance type 1 the drawing first takes in its own offset outline (half the clearance
// plus the part offset) and is nested with common punch and no further offset.
// The answer of the final progress report when the part is done, 1 after a stop, 0 when the
// drawing cannot be had or the part maps cannot be built.
int cmapAnalysePart(cmapAnalysisPart& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry);

} // namespace zorafit
