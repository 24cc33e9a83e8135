#pragma once

#include "common/Grain.h"
#include "engine/base/clonePtr.h"
#include "part/ICutProcess.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/NotCopied.h"
#include "platform/Object.h"
#include "platform/Time.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXmlDoc;
class CPartImage;
class CTransform2D;
namespace tarnex::draw {
class CDrawSurface;
}
namespace tarnex::part {
struct CMotionRecord;
struct CPartServices;
} // namespace tarnex::part

// Status codes of the part file.
inline constexpr int kPartFileCannotOpen = 171;
inline constexpr int kPartFileReadError = 210;
inline constexpr int kPartFileWriteError = 750;

// One cut part: the outline, the other features in cutting order, and the part's cutting
// attributes. Lengths in inches.
class CPart : public CObject {
    DECLARE_SERIAL(CPart)
public:
    static constexpr int kSetupLineCount = 10;
    static constexpr std::array<int32_t, 9> kRotations = {360, 5, 10, 30, 45, 60, 90, 120, 180};

    int32_t Version = 0;
    uint8_t HeaderByte = 0;
    CString FileName;
    CString CadFile;
    CTime CadDate;
    CString Material;
    int32_t Grain = tarnex::kGrainNone;
    int32_t Mirror = 0;
    int32_t CommonLine = 0;
    int32_t AutoPair = 0;
    int32_t Rotation = 360;
    int32_t RotationIndex = 0;
    float ArcTol = 0;
    int32_t BlendMode = 0;
    int32_t G123S = 0;
    int32_t G123A = 0;
    int32_t ESUseAngle = 0;
    int32_t ESAngle = 0;
    int32_t CornerRampUseAngle = 0;
    int32_t CornerRampAngle = 0;
    float CRRadius = 0;
    int32_t CRAngle = 0;
    float CRLength = 0;
    int32_t M38 = 100;
    int32_t DoM67Dwell = 0;
    float M67Dwell = 0;
    float CLRadius = 0.1f;
    int32_t CLAngle = 0;
    int32_t SelfIntersect = 0;
    int32_t Location1 = 0;
    float LocCenter1X = 0;
    float LocCenter1Y = 0;
    float LocDiaArea1 = 0;
    int32_t LocHole1 = 1;
    int32_t Location2 = 0;
    float LocCenter2X = 0;
    float LocCenter2Y = 0;
    float LocDiaArea2 = 0;
    int32_t LocHole2 = 1;
    float LocTolerance = 0.05f;
    float MinX = 0;
    float MinY = 0;
    float MaxX = 0;
    float MaxY = 0;
    double Area = 0;
    double RawArea = 0;
    float SizeX = 0;
    float SizeY = 0;
    float CentroidX = 0;
    float CentroidY = 0;
    std::array<CString, kSetupLineCount> SetupLines;
    int32_t PrecutEdge = 0;
    float PrecutExtend = 0;
    float PrecutOffset = 0.25f;
    float OffsetX = 0;
    float OffsetY = 0;
    int32_t IsXmlFile = 0;
    CTypedPtrList<CPartFeature> Features;
    CTypedPtrList<CPartFeature> PreProcessed;
    CTypedPtrList<CPartFeature> Ignore;
    clonePtr<CPartFeature> Outline;
    int32_t HasOrderNumberText = 0;
    CString OrderText = CString(u"$#@~");
    CTypedPtrList<CVector> LeadInTemplate;
    // Built for the clearance of one run; a copy builds its own.
    ClearedOnCopy<std::unique_ptr<CPart>> OffsetPart;
    double OffsetDistance = 0;
    // Seconds one copy takes on the machine, as the last NC program run measured it; memory only.
    double RunTime = 0;
    // Cutting-process records of slots 0 to 11, loaded for the end-of-cut planning; memory only.
    // Loaded again by a copy when it plans.
    ClearedOnCopy<std::array<std::unique_ptr<tarnex::part::ICutProcess>, tarnex::part::kProcessSlotCount>> ProcessCache;

    // The methods in blocks, each headed by the file that defines it.
    // Making, copying and measuring the part: part/Part.cpp.
    // A part asks its services for settings, machine values and everything its operations need;
    // without a record it gets the neutral one.
    CPart();
    explicit CPart(const tarnex::part::CPartServices& services);
    ~CPart() override;
    // The whole part, asking the services of the part it copies.
    CPart(const CPart&);
    CPart& operator=(const CPart&);
    CPart(CPart&&);
    CPart& operator=(CPart&&);
    const tarnex::part::CPartServices& Services() const { return *services_; }
    void Reset();
    // The attributes of a new part, from the settings.
    void SetDefaults();
    // Exchanges the whole content of two parts; each keeps its services.
    void Swap(CPart& other);
    float GetSizeX(bool fromExtents) const;
    float GetSizeY(bool fromExtents) const;
    bool IsOffsetNonZero() const { return OffsetX != 0 || OffsetY != 0; }
    void ComputeAreas();
    // Index of the rotation step in kRotations, or -1.
    static int RotationIndexOf(int32_t rotation);
    // The outline when it takes part in part-wide queries (not excluded), else null.
    CPartFeature* ActiveOutline() const;
    void ClearProcessCache();
    // Defined here: features, then the outline unless it is excluded.
    template <class F> void ForEachPath(F&& f)
    {
        for (CPartFeature* p : Features)
            f(*p);
        if (Outline && !Outline->IsExcluded())
            f(*Outline);
    }

    // The archive form: part/PartArchive.cpp.
    // Archive form of older part files; reading only. Raises the archive's exception on failure.
    void Serialize(CArchive& ar) override;

    // The part file: part/PartFile.cpp.
    // Part file. Load reads either form; on any failure the part keeps what it held before. The
    // result tells where a damaged file stopped, its encoding and the part's version.
    tarnex::CFileResult Load(const CString& path, bool skipLeadRefresh = false, CPartImage* image = nullptr);
    int Save(const CString& path);
    int WriteXmlDocument(const CString& path) const;
    void WriteXml(CXmlDoc& doc) const;
    bool ReadXml(CXmlDoc& doc, CPartImage* image = nullptr);
    // Appends the Base64 text of the thumbnail GIF.
    void MakeThumbnail(std::string& out) const;

    // Drawing: part/PartDrawing.cpp.
    // The part drawn into a new image (see MakeImageContext); null while nothing can draw it.
    std::unique_ptr<CPartImage> RenderToImage(int size, int margin, uint32_t colour) const;
    // Drawing in the settings' "Graphics Type": 0 lines with the surface's pen and brush, 1 shaded
    // with filled contours, 2 anti-aliased. Colour 1 fills the body, colour 2 the holes (0x00BBGGRR).
    void Draw(tarnex::draw::CDrawSurface& dc, double scale, double x, double y, double angle, uint32_t colour1,
              uint32_t colour2, int mirror, bool outlineOnly, bool byProcess) const;
    void DrawShaded(tarnex::draw::CDrawSurface& dc, uint32_t colour1, uint32_t colour2, const CTransform2D& t,
                    bool outlineOnly, bool byProcess) const;
    void DrawAntialiased(tarnex::draw::CDrawSurface& dc, uint32_t colour1, uint32_t colour2, const CTransform2D& t,
                         bool outlineOnly, bool byProcess) const;
    // Grain 0 along x, 1 along y; 2 draws nothing.
    void DrawGrainArrow(tarnex::draw::CDrawSurface& dc, double scale, double x, double y, double angle,
                        int grain) const;

    // Geometry of the whole part: part/PartGeometry.cpp.
    void UpdateSizeFromOutline();
    CString FormatSize(bool inches) const;
    void AdjustArea(const CPartFeature& feature, bool add);
    // The area the file stores, else the outline's from its geometry less its holes' (square inches).
    double NetArea() const;
    double Weight(const CString& entryName) const;
    CVector* FindVectorAt(float x, float y, float tol, int maxAngle, CPartFeature** outFeature, int offsetMode) const;
    CPartFeature* FindFeatureAt(float x, float y, float tol, CVector** outElement, float* outX, float* outY,
                                int offsetMode, bool includeIgnored) const;
    bool SnapPoint(float x, float y, float tol, float& outX, float& outY, int offsetMode) const;
    bool OutlineHasCornerLoops() const;
    bool HasEtchFeature() const;
    void SetArcTolInBox(const CFloatBox& box, float tol);
    CVector* FindArcInBox(const CFloatBox& box) const;
    CPartFeature* GetFirstFeature() const;
    void CountFeaturesAndElements(int& features, int& elements) const;
    bool HasNestedPartInside() const;
    int CountSetupLines() const;
    void GetSetupLine(int n, CString& defaultLine, CString& partLine) const;

    // Leads of every path: part/ops/Leads.cpp.
    void ApplyLeadInToAll(double length, int angle, int16_t feed, int exact, int outline);
    void ApplyLeadOutToAll(float length, int angle, int outline);
    int ApplyCustomLeadInToAll(const CString& name, int outline);
    int ApplyCustomLeadOutToAll(const CString& name, int outline);
    void ReloadCustomLeads();
    void SetCenterPierceAll();
    void ClearCenterPierceAll();
    void CollectCustomLeadNames(std::vector<CString>& names) const;
    void ShortenCrossingLeadIns();
    // CPartFeature::FitLeads for every path with leads: one line per path changed, naming it.
    std::vector<CString> FitLeads();

    // The precut edge: part/ops/StartPoint.cpp.
    int ApplyPrecutEdge();
    void ClearPrecutEdge();

    // End of cut and the process records it plans with: part/ops/EndOfCut.cpp.
    void ResetEndOfCut();
    // The end-of-cut values of every path, planned through the motion planner where the control
    // uses smart rapids.
    void UpdateEndOfCut();
    bool LoadProcessRecords();
    bool LoadFeatureProcessRecords(const CPartFeature& feature, const CString& partText);
    void FillMotionRecord(tarnex::part::CMotionRecord& record, const CVector& element,
                          const CPartFeature& feature) const;

    // Corner codes, dwells, feed rates, stops and deletions: part/ops/Corners.cpp.
    void AddExactStopsToAll(uint16_t bits, int maxAngle);
    void ClearCornerFlagsAll(uint16_t bits, int maxAngle);
    bool ToggleCornerFlagsInBox(uint16_t bits, const CFloatBox& box, int maxAngle);
    // The "After All Lead-Ins" and "After All Pierces" buttons of the corner modes.
    void SetM45AfterAllLeadIns();
    void SetM67AfterAllLeadIns();
    void SetM68AfterAllLeadIns();
    void SetServoHoldAll(bool m38, bool afterLeadIn, int p);
    // The dwell after M67 when any path uses it, else 0.
    float GetM67Dwell() const;
    // The "Remove All" commands of the element modes.
    void RemoveAllDwells();
    void RemoveAllFeedrates();
    bool RemoveAllOptionalStops();
    void DeleteAllText();
    bool DeleteFeature(const CPartFeature* feature);

    // Corner radii and corner loops: part/ops/CornerArcs.cpp.
    bool AddCornerRadiusToAll(int maxAngle, float radius, float minLength);
    bool ToggleCornerRadiiInBox(const CFloatBox& box, int maxAngle, float radius, float minLength);
    bool RemoveAllCornerRadii();
    // Clicks in the corner-radius mode (1 when something changed) and the corner-loop mode (status).
    int ToggleCornerRadiusAt(float x, float y, float tol, int maxAngle, float radius, float minLength, CFloatBox* box);
    int ToggleCornerLoopAt(float x, float y, float tol, int maxAngle, float radius, CFloatBox* box);

    // Placement, offsets, mirroring and rotation: part/ops/Transforms.cpp.
    void CopyTransformed(const CPart& source, const class CTransform2D& t);
    static int ComparePlacements(const CPart& a, const CTransform2D& ta, const CPart& b, const CTransform2D& tb);
    void ClearAllOffsets();
    void BuildOffsetCopy(double distance);
    bool ComputeCentroid();
    void MirrorImage();
    void Rotate(double angleDegrees);
    void AlignToEdge(const CVector* element);
    void MergeCollinearArcsAll();

    // Path codes, ramps and location holes: part/ops/PathOptions.cpp.
    void SetAllPathsG84T1();
    void SetAllPathsG84T2();
    void SetAllPathsG84T3();
    void SetAllPathsM130();
    void SetAllPathsM131();
    void SetAllPathsM37();
    void SetAllPathsM35();
    bool OutlineUsesM37() const;
    void SetRampAll(const CRampSEData& ramp, int start);
    void AddCornerRampsToAll(const CRampSEData& in, const CRampSEData& out, int useAngle, int maxAngle);
    void SetLocationHole(int which, CPartFeature& feature);
    bool PreprocessedHasFlag(int which) const;

    // Tabs: part/ops/Tabs.cpp.
    bool ApplyAutoTabs(const struct CTabSettings& settings);
    void RemoveAllTabs();

    // Text features and the order number: part/ops/TextEtch.cpp.
    CPartFeature* AddTextFeature(const CTextEtchData& text, int process);
    bool HasTextFeatures() const;
    // Preprocessed features (the second feature list) keep a part out of automatic nesting.
    bool HasAuxFeatures() const { return !PreProcessed.IsEmpty(); }
    bool HasCounterText() const;
    void UpdateOrderTextFlag();
    void SetOrderNumber(const CString& text);

    // Cutting order: part/ops/Sequencing.cpp.
    int UpdateRapidClearances();
    void ClearFeatureMarks();
    // Refuses a negative count.
    bool SkipFeatures(int count);
    // The feature order of SkipFeatures alone, without placing the leads again.
    bool SkipFeatureOrder(int count);

private:
    // The upgrades of an older archive reading, after the whole part was read.
    void UpgradeArchiveReading();
    // Stays with the part through Swap.
    const tarnex::part::CPartServices* services_;
};
