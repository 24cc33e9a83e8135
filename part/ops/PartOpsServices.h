#pragma once

#include "part/PartServices.h"
#include "part/Vector.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"

class CPartFeature;

namespace tarnex {
class IInteraction;
}

// What the cutting-technology operations ask of the subsystems above the part model: the part
// editor's custom lead files, the nesting engine's offset service, the process values of tabs,
// the feature-avoidance sequencer and the machine configuration. Each comes in the part's
// services record (CPartServices); where one is not given the operations behave as when the
// service cannot be reached.
namespace tarnex::part {

// Status codes of a custom lead load.
inline constexpr int kLeadFileCannotOpen = 333;
inline constexpr int kLeadFileReadError = 334;

// One custom lead as the operations use it: the segments start at the origin; Length and Angle
// describe the way from the lead's end back to the origin.
struct CLeadStruct {
    CTypedPtrList<CVector> Segments;
    double Length = 0;
    double Angle = 0;
    float StartDistance = 0;
};

// The custom lead files: loads the named lead's segments (starting at the origin) and its start
// distance. Answers kStatusSuccess or a status code of the lead file.
class ICustomLeadFiles {
public:
    virtual ~ICustomLeadFiles() = default;
    virtual int Load(const CString& name, CTypedPtrList<CVector>& segments, float& startDistance) = 0;
};

// The offset service of the nesting engine, opened for one call.
class IOffsetService {
public:
    virtual ~IOffsetService() = default;
    virtual bool Open(const CString& workFolder) = 0;
    virtual void Close() = 0;
    virtual void OffsetStart() = 0;
    virtual void OffsetEnd() = 0;
    // Direction 3 shrinks, 4 enlarges.
    virtual void ProfileStart(int closed, double distance, int direction, int cornerType, int removeLoops) = 0;
    virtual void ProfileEnd() = 0;
    virtual void AddLine(double sx, double sy, double ex, double ey) = 0;
    // Sweep in radians, positive counter-clockwise.
    virtual void AddArc(double cx, double cy, double sx, double sy, double sweep) = 0;
    virtual void SingleProfile() = 0;
    virtual int ProfileCount() = 0;
    virtual int EntityCount(int profile) = 0;
    // 4 line, 5 circle, 6 arc.
    virtual int EntityType(int profile, int entity) = 0;
    virtual void EntityLine(int profile, int entity, double& sx, double& sy, double& ex, double& ey) = 0;
    virtual void EntityArc(int profile, int entity, double& cx, double& cy, double& sx, double& sy, double& sweep) = 0;
    // Area, length and centroid of the entered contour; false when the service has none.
    virtual bool ProfileProperties(double& area, double& length, double& cx, double& cy) = 0;
};

// The process values the tab operations read.
class ITabServices {
public:
    virtual ~ITabServices() = default;
    // Kerf width of the micro-weld process for the process slot and material; 0 when none.
    virtual double MicroWeldKerf(int processSlot, const CString& material) const = 0;
};

// The feature-avoidance sequencer, created for one run over a part.
class IFeatureAvoidance {
public:
    virtual ~IFeatureAvoidance() = default;
    // Hands the part over and computes its mean feature size.
    virtual void Begin(CPart& part) = 0;
    virtual void EnterFeature(int index, CPartFeature& feature) = 0;
    // 1 when no cut feature blocks the rapid move from (x1, y1) to (x2, y2).
    virtual int TestClearance(double x1, double y1, double x2, double y2, int index, int option) = 0;
    // Places the lead-ins of the part anew, as the automatic lead location does.
    virtual void RelocateLeads(CPart& part, int option) = 0;
    virtual void End() = 0;
};

// The arc feed values of the machine configuration.
struct CArcFeedSettings {
    double MinArcTolerance = 0;
    double FeedFactor = 18000;
    double ToleranceOffset = 0;
    int MinArcFeed = 30;
    // Machine type 13 and the fiber and RV40 controls also read the feed table.
    bool UseFeedTable = false;
    struct Row {
        double Tolerance = 0;
        double RadiusLimit = 0;
        int Feed = 0;
        double Extra = 0;
    } Rows[4];
};

// The feed v that solves the arc feed model a v^2 + b v + c = 0 for a tolerance and a radius; 0
// when it has no finite solution.
double ArcFeedFromPolynomial(double tolerance, double radius);

// The machine configuration as the cutting-technology operations read it.
class ICutMachineConfig {
public:
    virtual ~ICutMachineConfig() = default;
    virtual CArcFeedSettings ArcFeed() const = 0;
    virtual bool IsFullFeatureControl() const = 0;
    // The post options "Use smart rapids (G121)" and "Rapid pierce".
    virtual bool SmartRapids() const = 0;
    virtual bool RapidPierce() const = 0;
    // The control's cycle time and the delay before the beam is off, in milliseconds.
    virtual int CycleTimeMs() const = 0;
    virtual int EndOfCutDelayMs() const = 0;
};

inline constexpr int kEntityLine = 4;
inline constexpr int kEntityCircle = 5;
inline constexpr int kEntityArc = 6;

// Status codes of the part-editing operations.
inline constexpr int kNoPrecutEdge = 707;
inline constexpr int kMultiplePrecutEdges = 708;
inline constexpr int kSegmentTooShortForTab = 399;
inline constexpr int kTabTooClose = 402;

// Shows the string-table text of the status code as a warning, when the record has an interaction.
void WarnPartOps(const CPartServices& services, int status);

// The record's machine configuration, else one with the defaults (no full-feature control, no
// smart rapids, a 10 ms cycle and a 15 ms delay).
const ICutMachineConfig& CutMachineConfig(const CPartServices& services);
// The arc feed values of that configuration.
CArcFeedSettings ArcFeedSettings(const CPartServices& services);

// Fetches the custom leads of a part again after its file was read; put it in the record's
// CustomLeads so that loading a part file rebuilds them from the current lead files.
ICustomLeads& PartLeadReloader();

// Loads a custom lead for a path of the given kind and direction: mirrored in x when `outline`
// equals `ccw`, with its length and angle. Names that are not plain file names are refused, and
// without the record's lead files nothing can be opened.
int LoadCustomLead(const CPartServices& services, const CString& name, int outline, int ccw, CLeadStruct& out);

} // namespace tarnex::part
