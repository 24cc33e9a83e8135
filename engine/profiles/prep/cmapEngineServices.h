#pragma once

// Map building over the engine's own geometry: the part offsetter, the drawing fetch by name,
// mirrored copies and the area measures; and the values the analysis takes from a part record of
// the order and gives back to it.

#include "engine/profiles/prep/cmapAnalysePart.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

class cmapEngineGeometry final : public cmapPrepGeometry {
public:
    // Grows the drawing by the distance (own profile offsets win when offsetFlag is 1); holes are
    // offset, and so kept, only when parts may be fitted into them.
    bool offsetPartDrawing(const nestDrawing& drawing, double distance, int offsetFlag, nestDrawing& grown) override;
    Dpoint2 profileCentroid(const nestPartProfile& profile) override;
    int fitPartInPart = 0;
};

// For the part record of the order being analysed (none: no cluster drawing, flags or steps).
class cmapEngineAnalysisServices final : public cmapAnalysisServices {
public:
    explicit cmapEngineAnalysisServices(partToBeNested* record = nullptr) : record_(record) {}

    bool fetchDrawing(const std::string& name, nestDrawing& drawing) override;
    bool buildClusterDrawing(nestDrawing& drawing) override;
    void takeDrawingFlags(const nestDrawing& drawing, cmapAnalysisPart& part) override;
    // The pre-rotation, which stores its angle in the record.
    bool beforeMaps(nestDrawing& drawing) override;
    void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) override;
    double netArea(const nestDrawing& drawing) override;
    // One profile made of one circle: every orientation looks alike.
    bool isSingleCircle(const nestDrawing& drawing) override;

private:
    partToBeNested* record_;
};

// The analysis values of a part of the order.
cmapAnalysisPart cmapAnalysisPartOf(const partToBeNested& part);
// What the analysis found, written back into the part record, the measures included.
void cmapStoreAnalysis(const cmapAnalysisPart& analysed, partToBeNested& part);
// The measures of a build written into the part record: its measured values and, for a cluster,
// its box and utilisation.
void cmapStoreMeasures(const cmapPrepPart& built, partToBeNested& part);

} // namespace zorafit
