#pragma once

// What the result writers ask of the engine about the layout just finished and the order: the
// engine's inquiry calls behind one interface, so that the writers can be run over a scripted
// layout as well.

#include <memory>
#include <string>

namespace zorafit {

struct ioNestParameters {
    double resolution = 0.0;
    double cutterDiameter = 0.0;
    double clearance = 0.0;
    double partOffset = 0.0;
    double sheetOffset = 0.0;
};

struct ioNestedSheet {
    std::string name;
    int index = 0;
    int rectangular = 0;
    double length = 0.0;
    double width = 0.0;
    double collar = 0.0;
    double area = 0.0;
    int partTypes = 0;
    double partArea = 0.0;
    double cutArea = 0.0;
    double nestedLength = 0.0;
    double nestedWidth = 0.0;
};

struct ioTorch {
    int torches = 0;
    double pitch = 0.0;
    double regionStart = 0.0;
    double regionEnd = 0.0;
    int partTypes = 0;
};

struct ioInstance {
    double xll = 0.0;
    double yll = 0.0;
    double xMatrix = 0.0;
    double yMatrix = 0.0;
    double boxLength = 0.0;
    double boxWidth = 0.0;
    double angle = 0.0;
    int mirror = 0;
    int identifier = 0;
};

struct ioCommonEdge {
    int partId = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int commonPartId = 0;
    double cx1 = 0.0, cy1 = 0.0, cx2 = 0.0, cy2 = 0.0;
};

// The cut-sequencing settings of the job.
struct ioSequenceSettings {
    int on = 0;
    double maxNeighbourDistance = 10.0;
    double thermalDistance = 0.0;
    int startCorner = 1;
    int quick = 0;
    int byLeadEntities = 0;
    std::string direction = "Y";
    int style = 1;
    int autoclamping = 0;
};

class ioResultSource {
public:
    virtual ~ioResultSource() = default;

    // Each answers as the inquiry call does: 1 with the values, else 0 or -1.
    virtual int nestedParameters(ioNestParameters& p) = 0;
    virtual int connectingDistance(double& distance) = 0;
    virtual int resolution(double& resolution) = 0;
    virtual int nestedSheet(ioNestedSheet& sheet) = 0;
    virtual int nextTorch(ioTorch& torch) = 0;
    virtual int partType(int index, std::string& name, int& instances) = 0;
    virtual int instance(int partType, int index, ioInstance& instance) = 0;
    virtual int partShape(const std::string& name, int& rectangular, double& length, double& width) = 0;
    virtual int commonEdgeCount(int& count) = 0;
    virtual int commonEdge(int index, ioCommonEdge& edge) = 0;
    // The run totals, one per call until 0.
    virtual int sheetTotalNested(std::string& name, int& layouts) = 0;
    virtual int partNested(std::string& name, int& nested) = 0;
    virtual int nextSequencedPart(int& id) = 0;
    // Runs the cut sequencing of the current layout with these settings; its result callback
    // calls ioSequenceResultCB.
    virtual int sequenceLayout(const ioSequenceSettings& settings) = 0;
    // The copies of a written layout for the engine's own bookkeeping.
    virtual void countCopies(int copies) = 0;
    // The run timer's report when the timer is on, else empty.
    virtual std::string timerReport() = 0;
};

// The engine's own inquiry calls.
std::unique_ptr<ioResultSource> ioEngineResultSource();

} // namespace zorafit
