#pragma once

#include "engine/base/clonePtr.h"
#include "part/FloatBox.h"
#include "part/LeadInOutData.h"
#include "part/RampSEData.h"
#include "part/TextEtchData.h"
#include "part/Vector.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/NotCopied.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTransform2D;
class CXmlDoc;

// Feature flags (Opt).
namespace FeatureFlag {
inline constexpr uint32_t M67AfterLeadIn = 0x2;
inline constexpr uint32_t M36AfterPierce = 0x4;
inline constexpr uint32_t M38AfterPierce = 0x8;
inline constexpr uint32_t RampedStart = 0x10;
inline constexpr uint32_t RampedEnd = 0x20;
inline constexpr uint32_t PierceT3 = 0x40;
inline constexpr uint32_t RapidClear = 0x80;
inline constexpr uint32_t PierceT2 = 0x100;
inline constexpr uint32_t NoTransitionTarget = 0x200;
inline constexpr uint32_t M45AfterLeadIn = 0x400;
inline constexpr uint32_t M68AfterLeadIn = 0x800;
inline constexpr uint32_t Excluded = 0x1000;
// On the outline: also drawn before the features.
inline constexpr uint32_t OutlineDrawnFirst = 0x2000;
inline constexpr uint32_t Text = 0x4000;
inline constexpr uint32_t M130 = 0x8000;
inline constexpr uint32_t M36AfterLeadIn = 0x10000;
inline constexpr uint32_t M38AfterLeadIn = 0x20000;
inline constexpr uint32_t CentrePierce = 0x40000;
inline constexpr uint32_t OptionalStop = 0x80000;
inline constexpr uint32_t M37 = 0x100000;
inline constexpr uint32_t LocationHole1 = 0x200000;
inline constexpr uint32_t LocationHole2 = 0x400000;
} // namespace FeatureFlag

// Lowest and highest crossing of a path with an axis line.
struct AxisCrossingResult {
    float Lowest = 1e20f;
    CVector* LowestElement = nullptr;
    float Highest = -1e20f;
    CVector* HighestElement = nullptr;
};

// The side class of an element against the band lo <= x < hi: 0 ends low, 1 stays in the band,
// 3 ends high, 2 crosses the whole band.
int ClassifySpan(double sx, double ex, double lo, double hi);

// One contour or open path of a part: its elements in cutting order with leads and attributes.
// A record copy is the whole feature as its file holds it; what was planned for the feature where
// it lies (end-of-cut and sequencing values) stays with it.
class CPartFeature : public CObject {
    DECLARE_SERIAL(CPartFeature)
public:
    uint8_t Type = 0;
    int32_t Open = 0;
    int32_t CutterComp = 0;
    uint32_t Opt = 0;
    int32_t M38P = 0;
    int32_t CCW = 1;
    float X = 0;
    float Y = 0;
    clonePtr<CRampSEData> RampStart;
    clonePtr<CRampSEData> RampEnd;
    clonePtr<CTextEtchData> EtchText;
    CTypedPtrList<CVector> VectorList;
    CFloatBox Extents;
    int32_t Outline = 0;
    int32_t Feedrate = 0;
    float Offset = 0;
    CTypedPtrList<CPartFeature> OffsetFeatures;
    // Where cutting comes onto the path and where it leaves: the record an interruption holds too.
    CLeadInOutData Lead;
    float StartDistance = 0;
    float StartAngle = 0;
    int32_t ContainsNestedPart = 0;
    double Area = 0;
    double CutLengthValue = 0;
    int32_t ArchiveSchema = 0;

    CPartFeature() = default;
    ~CPartFeature() override;
    CPartFeature(const CPartFeature&);
    CPartFeature& operator=(const CPartFeature&);

    void Clear();
    void ClearLeadIn();
    void ClearLeadOut();
    void RemoveRampStart();
    void RemoveRampEnd();
    void ClearOffsetFeatures();
    // The path and its technology onto this feature, which keeps its own cutter compensation
    // and loses its offset features: those belong to where a feature is cut.
    void Copy(const CPartFeature& source);
    // A new feature made by Copy.
    std::unique_ptr<CPartFeature> Clone() const;
    bool HasOffsetFeatures() const;
    bool UsesPierceT2(const tarnex::part::CPartServices& services) const;
    bool UsesPierceT3(const tarnex::part::CPartServices& services) const;
    bool UsesAuxRampStart(const tarnex::part::CPartServices& services) const;
    bool IsExcluded() const { return (Opt & FeatureFlag::Excluded) != 0; }

    // Part file form: one "Feature" child of the current element.
    void WriteXml(CXmlDoc& doc) const;
    // False when no further "Feature" child exists.
    bool ReadXml(CXmlDoc& doc, const tarnex::part::CPartServices& services);
    // Archive form of older part files.
    void Serialize(CArchive& ar) override;
    // The lead-in length, angle, feed and exact stop from the lead-in elements, for files that
    // did not store them.
    void DeriveLeadInParameters();

    // Geometry of the whole path.
    bool UpdateExtents(const tarnex::part::CPartServices& services, bool splitArcs, bool includeLeads);
    void SplitArcsAtQuadrants();
    void ComputeArea();
    // The area a closed path encloses, from its elements; 0 for an open one.
    double EnclosedArea() const;
    void ComputeCutLength();
    double CutLength() const;
    float LeadDistance() const;
    // 0 path end, 1 straight lead-out, 2 custom lead-out, -1 short of the end, -2 start of the last element.
    int GetCutEndPoint(const tarnex::part::CPartServices& services, float& x, float& y, bool mergeArcs) const;
    // `best` is a squared distance; the nearest element at most that far, or null.
    CVector* FindNearestPoint(float x, float y, double& best, bool includeLeads, bool includeArcs, float& nearX,
                              float& nearY) const;
    // Degrees: 180 straight on, 90 a right angle, 0 a reversal; -1 for the last element or a stranger.
    float CornerAngleAt(const CVector* element) const;
    bool IsArcJointAt(const CVector* element) const;
    bool ContainsPoint(float x, float y, const CTransform2D& transform) const;
    bool ContainsLeadPointOf(const CPartFeature& other) const;
    int InterferenceWith(const CPartFeature& other) const;
    bool PathCrossesElement(const CVector& element, float sx, float sy) const;
    bool IsInBox(const CFloatBox& box) const;
    bool IsCircle(const tarnex::part::CPartServices& services) const;
    bool HasInterruptions() const;
    bool HasCornerLoops() const;
    bool ContainsPrecutEdge() const;
    bool LeadInStartsWithArc() const;
    bool IsEtchProcess(const tarnex::part::CPartServices& services) const;
    CVector* GetFirstCutElement() const;
    int GetProcessIndex() const;
    int GetEndProcessIndex() const;
    int GetRawProcessIndex(const tarnex::part::CPartServices& services) const;
    bool UsesSecondProcessBank(const tarnex::part::CPartServices& services) const;
    bool AxisCrossings(int axis, float value, AxisCrossingResult& out, float tol, bool includeLeads, float floor) const;
    int CollectAxisCrossings(int axis, float value, float* out, int count) const;
    // Where the line y = position (axis 0) or x = position (axis 1) meets the path's elements,
    // arcs at both of their crossings: the lowest and highest coordinate along the line. False
    // when the line misses the path.
    bool LineCrossingInterval(int axis, double position, double& low, double& high) const;
    void SetFeedInBox(int16_t feed, const CFloatBox& box);
    void SetArcTolInBox(const CFloatBox& box, float tol);
    // Start point of each element of the path, in order: the callback gets (element, sx, sy).
    template <class F> void ForEachElement(F&& f) const
    {
        float sx = X, sy = Y;
        for (CVector* v : VectorList) {
            f(*v, sx, sy);
            sx = v->X;
            sy = v->Y;
        }
    }

    // Cutting technology: leads, start point, direction, corners, transforms and offsets.
    int ApplyLeadIn(const tarnex::part::CPartServices& services, double length, int angle, int16_t feed, int exact);
    void ApplyLeadOut(const tarnex::part::CPartServices& services, float length, int angle);
    int ApplyCustomLeadIn(const tarnex::part::CPartServices& services, const CString& name, int quiet);
    int ApplyCustomLeadOut(const tarnex::part::CPartServices& services, const CString& name, int quiet);
    void SetLeadInSegments(const CTypedPtrList<CVector>& segments, double length, double angle, int fresh);
    void SetLeadOutSegments(const CTypedPtrList<CVector>& segments, float startDistance);
    void PlaceCustomLeadOut();
    void TransformLeadIn(double dx, double dy, double angle);
    void TransformLeadOut(double dx, double dy, double angle);
    // Clears the lead-in; the former first lead-in element's flags without the process change.
    uint16_t TakeLeadIn();
    // Clears the lead-out; a custom lead-out leaves the arcs split at the quadrants.
    void RemoveLeadOut();
    void RebuildLeads(const tarnex::part::CPartServices& services);
    int ApplyDefaultLead(const tarnex::part::CPartServices& services, const struct CLeadSettings& lead);
    void CopyLeadSettings(struct CLeadSettings& lead) const;
    void GetLeadSettings(CLeadInOutData& data) const;
    int UpdateInterruptionLeads(const tarnex::part::CPartServices& services);
    int SetCenterPierce(const tarnex::part::CPartServices& services);
    int ClearCenterPierce();
    void ShortenCrossingLeadIn();
    // Leads that would pierce the part: a hole's leads must stay in the hole, the outline's out of
    // the part. Where they would not, straight leads are shortened where they are when most of
    // them fits there, else the path starts at the nearest place where they fit whole, else where
    // the most of them fits, shortened. Custom leads are only moved.
    enum class LeadFit { kept, shortened, moved };
    LeadFit FitLeads(const tarnex::part::CPartServices& services);
    bool QualifiesForLeads(const tarnex::part::CPartServices& services, bool testExcluded = true) const;

    void MoveStartForward(double distance);
    void MoveStartBackward(double distance);
    int SetStartPoint(CVector* element, float x, float y);
    void RotateStartTo(const CVector* element);
    void Reverse(const tarnex::part::CPartServices& services);
    bool StartSplitsElement() const;
    CVector* NextElementCyclic(const CVector* element) const;
    bool ContainsElement(const CVector* element) const;
    void PointAtDistanceFromStart(double distance, float& x, float& y) const;
    void PointAtDistanceFromEnd(double distance, float& x, float& y) const;
    // The end-of-cut point from the cut feed (length units per minute), cycle and delay (ms).
    void ComputeEndOfCutPoint(int feed, int cycleMs, int delayMs);
    // The same with the feed of the part's process record and the configuration's timing.
    void ComputeEndOfCutPoint(const class CPart& part);
    // Plans the transition from the previous path (null for none) into this one.
    void UpdateEndOfCut(class CPart& part, CPartFeature* previous);
    void ResetEndOfCut(const tarnex::part::CPartServices& services);
    // The end-of-cut plan of the feature where it lies, against its neighbours there: not copied.
    NotCopied<int> EndOfCutPlanned = 0;
    NotCopied<float> CutEndPointX = 0, CutEndPointY = 0;
    NotCopied<float> EndOfCutPointX = 0, EndOfCutPointY = 0;
    NotCopied<std::array<float, 4>> BeamOnPoints;
    NotCopied<std::array<float, 10>> TransitionPoints;
    NotCopied<std::array<int, 2>> NextMoveValues;

    void SetCornerFlags(uint16_t bits, int maxAngle);
    void ClearCornerFlags(uint16_t bits, int maxAngle);
    bool ToggleCornerFlagsOnPath(uint16_t bits, int maxAngle);
    // Toggles the bits on the element and clears them on every other path element.
    bool ToggleCornerFlagAt(uint16_t bits, CVector* element);
    bool ToggleCornerFlagsInBox(uint16_t bits, const CFloatBox& box, int maxAngle);
    bool UsesM67() const;
    // A custom lead-in that carries the code on one of its elements, which no click may change.
    bool HasCustomLeadM67() const;
    bool HasCustomLeadM45() const;
    // Corner radii: an arc after the element, keeping the replaced corner for its removal.
    bool AddCornerRadius(CVector* element, float radius, float minLength, CFloatBox* box);
    bool RemoveCornerRadius(const tarnex::part::CPartServices& services, CVector* arc, CFloatBox* box);
    bool ToggleCornerRadiiOnPath(const tarnex::part::CPartServices& services, int maxAngle, float radius,
                                 float minLength);
    bool RemoveAllCornerRadii(const tarnex::part::CPartServices& services);
    // Corner loops around outer corners; string-table status codes.
    int AddCornerLoop(const tarnex::part::CPartServices& services, CVector* element, float radius, CFloatBox* box);
    int RemoveCornerLoop(const tarnex::part::CPartServices& services, CVector* arc, CFloatBox* box);
    bool RemoveAllCornerLoops(const tarnex::part::CPartServices& services);
    bool AddCornerLoops(const tarnex::part::CPartServices& services, int maxAngle, float radius);
    bool ToggleCornerLoopsOnPath(const tarnex::part::CPartServices& services, int maxAngle, float radius);

    // Drawing. Plain lines with the surface's pen: lead-in, path up to where the cut ends, lead-out,
    // then the offset features; a feature with offsets is itself dotted.
    void Draw(tarnex::draw::CDrawSurface& dc, const CTransform2D& t, const tarnex::part::CPartServices& services) const;
    void DrawTabLeads(tarnex::draw::CDrawSurface& dc, const CTransform2D& t, const CVector& element) const;
    void DrawCustomLeadOut(tarnex::draw::CDrawSurface& dc, const CTransform2D& t) const;
    // The contour as one path: stroked, and filled by the alternate rule when closed.
    void AddToPath(tarnex::draw::CDrawSurface& dc, const CTransform2D& t) const;
    // The contour as a polygon of device points in the reused buffer, filled (closed and `fill`)
    // with the surface's brush and outlined with its pen.
    void DrawAntialiased(tarnex::draw::CDrawSurface& dc, std::vector<QPoint>& buffer, const CTransform2D& t,
                         bool fill) const;
    // Replaces the path by an arrow centred in the source's box: 0 along x, 1 along y.
    void BuildGrainArrow(const CPartFeature& source, int direction);
    void Transform(const tarnex::part::CPartServices& services, const CTransform2D& t);
    void CopyAttributes(const CPartFeature& source);
    void CopyPath(const CPartFeature& source);
    void SetOffset(const tarnex::part::CPartServices& services, float distance);
    // Removes the offset contours; the feature takes the attributes of the first one.
    void DropOffsetFeatures(const tarnex::part::CPartServices& services);
    int GenerateOffsetFeatures(const tarnex::part::CPartServices& services, float distance,
                               CTypedPtrList<CPartFeature>& target, clonePtr<CPartFeature>* outlineSlot);
    void AddOffsetProfile(const tarnex::part::CPartServices& services, float distance) const;
    bool ComputeCentroid(const tarnex::part::CPartServices& services, double& x, double& y) const;
    void MirrorX(const tarnex::part::CPartServices& services);
    void MergeCollinearArcs(const tarnex::part::CPartServices& services);
    void MakeRectangle(float x1, float y1, float x2, float y2);
    void SetProcess(const tarnex::part::CPartServices& services, int process);
    void ClearFlags(uint32_t mask);
    // Sets and clears bits of Opt, here and on the offset contours.
    void ChangeFlags(uint32_t set, uint32_t clear);
    void SetPierceT1();
    void SetPierceT2();
    void SetPierceT3();
    void SetM130();
    void ClearM130();
    void SetM37();
    void ClearM37();
    void SetRampStart(const CRampSEData& ramp);
    void SetRampEnd(const CRampSEData& ramp);
    // Removes the ramp here and on the offset contours.
    void RemoveRampStartAll();
    void RemoveRampEndAll();
    void AddCornerRamps(const CRampSEData& in, const CRampSEData& out, int useAngle, int maxAngle);

    bool StartOfElement(const CVector* element, float& sx, float& sy) const;
    bool AddTab(const tarnex::part::CPartServices& services, CVector* element, float x, float y, float length,
                bool inheritLeads, const struct CLeadSettings& lead);
    bool AddMicroWeld(const class CPart& part, CVector* element, float x, float y, float offset, float length,
                      const CString& process);
    bool ApplyAutoTabs(const class CPart& part, const struct CTabSettings& settings);
    // A click in the tab mode on the element at (x, y): a new, changed or deleted tab or weld. The
    // part's interaction is asked "Add/Modify Part Tab" with the values the tab or the part
    // properties hold and chooses "OK" (its default) or "Delete"; no choice cancels. With OK the
    // values are `typed` where given, else those shown. Without an interaction nothing changes.
    bool EditTabAt(const class CPart& part, CVector* element, float x, float y,
                   const struct CTabSettings* typed = nullptr);
    // Takes a tab out: the element before it closes the gap and merges with the one after when they
    // form one line or arc again.
    void RemoveTab(CVector* tab);

    void MakeTextFeature(const tarnex::part::CPartServices& services, const CTextEtchData& text, int process);
    void BuildTextStrokes(const tarnex::part::CPartServices& services);
    void SetText(const tarnex::part::CPartServices& services, const CString& text);
    void RefreshTextCounter(const tarnex::part::CPartServices& services);
    int HasTextCounter() const;
    int HasOrderText() const;
    // A text feature whose strokes are built here (not taken from a drawing).
    bool IsEditableText() const;

    // Keeps the part below the split line (one inch inside the upper limit) and hands back the
    // part above it; null when a closed contour never changes side.
    std::unique_ptr<CPartFeature> SplitAtLine(const tarnex::part::CPartServices& services, float limitA, float limitB);

    // Marks of the part view; setting one clears the other.
    void SetMarkA(bool on);
    void SetMarkB(bool on);
    // Length of the rapid move that leaves the feature, from the sequencing of its part: not copied.
    NotCopied<float> HeadTravelDistance = 0;
    // Non-zero: treated as preprocessed while the clearance tests run; not copied.
    NotCopied<int> PreprocessMark = 0;
    // Non-zero on a piece of a common-line cut (pierced with the etch-pierce words); run-time
    // only, never stored or copied.
    NotCopied<int> CommonLinePiece = 0;
};
