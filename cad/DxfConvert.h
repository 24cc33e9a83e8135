#pragma once

#include "cad/BlockList.h"
#include "cad/CadConvertSettings.h"
#include "common/curves/Curve.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"
#include "platform/StatusCodes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CEntityData;
class CTextEntity;
class CPart;
class CPartFeature;
class CVector;
class CConfigData;

namespace tarnex {
class IInteraction;
namespace part {
struct CPartServices;
}
} // namespace tarnex

// Status ids of the conversion.
namespace CadStatus {
inline constexpr int Success = tarnex::kStatusSuccess;
inline constexpr int NoEntities = 136;
inline constexpr int OutOfMemory = 137;
inline constexpr int NoClosedSurfaces = 138;
inline constexpr int NoOutline = 140;
inline constexpr int CannotLocateOutline = 423;
inline constexpr int Aborted = 276;
inline constexpr int Cancel = 223;
inline constexpr int AskCreateAnyway = 709;
inline constexpr int AskPreprocessed = 371;
inline constexpr int AskMissingCharacters = 764;
inline constexpr int BuildingEntityList = 214;
inline constexpr int ConstructingPart = 217;
} // namespace CadStatus

// The order in which a converted part's features are cut. The part-editing subsystem's
// feature-avoidance sequencer connects here; the neutral one keeps the drawing's order.
class ICadFeatureOrdering {
public:
    virtual ~ICadFeatureOrdering() = default;
    // `avoidance`: sequence with feature avoidance over `sections` sections; else the features
    // keep their order with their marks reset. `straightLead` is 1 when the outline's lead-in is
    // standard with angle 0.
    virtual void Order(CPart& part, bool avoidance, int sections, int straightLead) = 0;
};
ICadFeatureOrdering& NeutralFeatureOrdering();

class CSegmentsAtVertex;

// One curve between two shared vertices.
class CSegment : public CObject {
public:
    int Used = 0;
    int Start = 0;
    int End = 0;
    CEntityData* Entity = nullptr; // not owned
};

// What a contour is to the part it becomes.
enum class PlaneKind {
    Outline,
    Closed,
    Open,
    MissingOutline, // the rectangle drawn round the features when the drawing has no outline
    PreprocessedOutline,
};

// One contour: its segments in chain order (not owned).
class CPlane : public CObject {
public:
    PlaneKind Kind = PlaneKind::Closed;
    int Reversed = 0;
    double Area = 0;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    std::vector<CSegment*> Segments;

    bool SelfIntersects(double tolerance) const;
};

// What the conversion needs from around it.
struct CadConvertContext {
    tarnex::IInteraction* Interaction = nullptr;
    const tarnex::part::CPartServices* Services = nullptr;
    const CConfigData* Config = nullptr;
    ICadFeatureOrdering* Ordering = nullptr;
    // Writes a part converted to a sheet as a sheet file, a file of the nest above the drawings;
    // without it a conversion to a sheet is aborted.
    int (*SaveSheet)(const CPart& part, const CString& path, const tarnex::part::CPartServices& services) = nullptr;
};

// Turns the selected curves and texts of a drawing into a part or a sheet file.
class CDxfConvert {
public:
    explicit CDxfConvert(const CadConvertContext& context);

    int Convert(const CBlockList<CEntityData>& entities, const CTypedPtrList<CTextEntity>& texts,
                const CString& outputPath, const CString& drawingPath, const CadConvertSettings& settings);

    // Contour chaining, in drawing units.
    int FindVertex(tarnex::curves::Point2 p);
    void AddSegment(CEntityData* entity);
    int BuildContours(bool allowOpen);
    void ComputeAreas();
    int FindOutline();
    static bool Contains(const CPlane& outer, const CPlane& inner);
    void ClearContours();
    void ClearVertices();

    const CTypedPtrList<CSegment>& SegmentList() const { return segments_; }
    const CTypedPtrList<CPlane>& Planes() const { return planes_; }
    const CPlane* Outline() const { return outline_; }

    // Set before chaining: the unit scale (1 inches, 25.4 millimetres) and the endpoint tolerance.
    void SetScale(double scale, double tolerance)
    {
        scale_ = scale;
        tolerance_ = tolerance;
    }

private:
    int BuildPart(CPart& part);
    int BuildFeature(const CPlane& plane, CPart& part);
    std::unique_ptr<CVector> MakeVector(const CSegment& segment, bool reversed) const;
    // Joins next into previous where one line or arc passes within the clean-up tolerance of every
    // point of the drawing the two stand for (covered, next's own points among them).
    bool MergeVectors(float sx, float sy, CVector& previous, CVector& next,
                      const std::vector<tarnex::curves::Point2>& covered) const;
    bool AddEtchText(CPart& part, const CTypedPtrList<CTextEntity>& texts);
    void ApplyPartProperties(CPart& part) const;
    void ApplyLeads(CPart& part, int& status) const;
    float PartX(double x) const;
    float PartY(double y) const;
    bool PreprocessedCheck(const CPartFeature& feature, const CPlane& plane);
    void IndexVertex(int index);
    // A vertex within the endpoint tolerance of v where an unused segment ends, or -1.
    int FindNearbyVertex(int v, const CSegmentsAtVertex& segments) const;

    CadConvertContext context_;
    const CadConvertSettings* settings_ = nullptr;
    double scale_ = 1.0;
    double tolerance_ = 0.005;
    int joinLines_ = 1;
    int cleanUp_ = 1;
    CTypedPtrList<CSegment> segments_;
    CTypedPtrList<CPlane> planes_;
    std::vector<tarnex::curves::Point2> vertices_;
    // The vertices by cell of the merge distance (cellLimit_), and those too far out for a cell.
    double cellLimit_ = 0;
    std::unordered_map<uint64_t, std::vector<int>> vertexCells_;
    std::vector<int> farVertices_;
    // The segments by their two vertices, lower first: where a duplicate can be.
    std::map<std::pair<int, int>, std::vector<const CSegment*>> segmentsByEnds_;
    CPlane* outline_ = nullptr;
    CPlane boundary_;
    int preprocessedAsked_ = 0;
    bool aborted_ = false;
};
