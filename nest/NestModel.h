#pragma once

#include "common/Grain.h"
#include "config/ClampZone.h"
#include "engine/base/clonePtr.h"
#include "part/RampSEData.h"
#include "platform/Archive.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FieldRow.h"
#include "platform/NotCopied.h"
#include "platform/Object.h"
#include "process/records/SlugCutParms.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPart;
class CPartFeature;
class CSheet;
class CLaserReg;
class CConfigData;
class CPartImage;
class CNest;

// The nest job's records: what is to be nested, the parameters, and the layouts a run produced.
// Lengths are inches, angles degrees. Owned children are list elements or unique pointers; the
// archive reader creates every class by name and reads it with the schema stored in the file.
// Records copy with their defaulted copy (undo snapshots, run copies, duplicated layouts); the
// members a copy leaves out say so in their type, with the reason beside them.

// Nesting and cutting parameters of one job.
class CNestParms : public CObject {
    DECLARE_SERIAL(CNestParms)
public:
    float Resolution = 0.039f;
    float CutterDiameter = 0.03f;
    float Spacing = 0.125f;
    int32_t FlatEnd = 0;
    float FlatEndFraction = 70.0f;
    int32_t SeqMethod = 0;
    int32_t FillerOnLast = 0;
    int32_t PartInSlug = 1;
    int32_t SlugFirst = 0;
    int32_t ExactDistance = 0;
    float ConnectingDistance = 0.001f;
    float ClusterCutoffUtil = 50.0f;
    float CL_Length = 1.0f;
    int32_t CommonLineProx = 1;
    int32_t MasterPlate = 0;
    int32_t SingleProg = 0;
    float MasterUtil = 65.0f;
    int32_t CircleGridType = 0;
    int32_t CommonLine = 1;
    int32_t Method = 0;
    int32_t NestCorner = 0;
    int32_t NestDirection = 2;
    float LegacyValue1 = 0; // kept from the archive form only
    int32_t CreateRemnant = 0;
    float MinRemnantSize = 12.0f;
    int32_t CutDirection = 0;
    int32_t CutCorner = 0;
    int32_t CutStyle = 0;
    int32_t LegacyValue2 = 0; // kept from the archive form only
    int32_t DivideSkeleton = 0;
    int32_t ParXAxis = 0;
    int32_t ParYAxis = 1;
    int32_t DivideFirst = 0;
    float MaxX = 30.0f;
    float MaxY = 30.0f;
    float SheetEdgeDist = 0.06f;
    float PartEdgeDist = 0;
    int32_t SkeletonSeq = 3;
    int32_t SkeletonProc = 0;
    int32_t CutoffRampStatus = 0;
    int32_t CutoffRampFirst = 1;
    int32_t CutoffRampEndStatus = 0;
    int32_t CutoffOptionalGas = 0;
    int32_t CutoffAntidive = 0;
    int32_t CutoffMinEdge = 0;
    int32_t CutoffM67Dwell = 0;
    float CutoffM67DwellValue = 0.3f;
    int32_t CutoffOptionalStandoff = 0;
    clonePtr<CRampSEData> CutoffRampStart; // present exactly while CutoffRampStatus is set
    clonePtr<CRampSEData> CutoffRampEnd;   // present exactly while CutoffRampEndStatus is set
    CSlugCutParms SlugCutParms;
    SheetEtchIdSettings EtchIDParms;
    int32_t PvcEtch = 0;
    int32_t EtchHole = 0;
    float EtchHoleDia = 0.25f;
    int32_t PvcProc = 1;
    int32_t PvcHeadRaise = 1;
    int32_t PierceFirst = 0;
    int32_t PierceFirstPart = 0;
    int32_t PierceFirstRaise = 0;
    int32_t PierceFirstRapid = 0;
    int32_t PierceFirstM0 = 0;
    int32_t VisionSystem = 0;
    int32_t IgnoreTabs = 0;
    int32_t EtchFirst = 0;

    // Turning a ramp on makes its record when missing and fills it with the settings' default.
    void EnableCutoffRampStart(const CRampSEData& defaultRamp);
    void EnableCutoffRampEnd(const CRampSEData& defaultRamp);
    void DisableCutoffRampStart();
    void DisableCutoffRampEnd();
    // The ramp flags agree with the records.
    bool RampsAgree() const;

    void Serialize(CArchive& ar) override;
};

// One line of the part list.
class CPartEntry : public CObject {
    DECLARE_SERIAL(CPartEntry)
public:
    CString Name; // the part file, or the group file when IsGroup
    CString Order;
    CString ID;
    CString EngineName; // set on the run copies
    int32_t Quantity = 1;
    int32_t Filler = 0;
    int32_t Priority = 5;
    int32_t IsGroup = 0;

    void Serialize(CArchive& ar) override;
};

// One part of a grid nest.
class CGridPartEntry : public CObject {
    DECLARE_SERIAL(CGridPartEntry)
public:
    CString Name;
    float XLoc = 0, YLoc = 0;
    int32_t Angle = 0;
    int32_t Rows = 1, Cols = 1;
    float XInc = 0, YInc = 0;

    void Serialize(CArchive& ar) override;
};

// A sheet or remnant to nest on.
class CSheetEntry : public CObject {
    DECLARE_SERIAL(CSheetEntry)
public:
    static constexpr int kClampZoneCount = 25;

    CString Name; // for a remnant, its sheet file
    int32_t Quantity = 1;
    int32_t Remaining = 0; // during a run
    int32_t Remnant = 0;
    float Length = 96.0f, Width = 48.0f;
    int32_t NeedsReposition = 0;
    float XMin = 0, YMin = 0, XMax = 0, YMax = 0; // trim margins
    int32_t Grain = tarnex::kGrainNone;
    ClearedOnCopy<std::unique_ptr<CPart>> FramePart; // built for the overlap check, never stored
    double FrameOffset = 0;
    ClearedOnCopy<std::unique_ptr<CSheet>> Sheet; // the outline built before a run, made again for a copy
    std::array<CClampZone, kClampZoneCount> ClampZones;
    int32_t ClampsEnabled = 1;

    CSheetEntry();
    // A new entry takes the configuration's clamp zones and the settings' sheet-edge margins.
    CSheetEntry(const CConfigData* config, const CLaserReg* settings);
    ~CSheetEntry() override;
    CSheetEntry(const CSheetEntry&);
    CSheetEntry& operator=(const CSheetEntry&);

    // The name without a trailing copy number "[n]".
    CString GetBaseName() const;
    bool HasActiveClamps() const;
    void FreeSheet();

    void Serialize(CArchive& ar) override;
};

// One placed part.
class CPartInstance : public CObject {
    DECLARE_SERIAL(CPartInstance)
public:
    int32_t Id = -1;
    int32_t Sequence = 0;
    int32_t Sequence2 = -1;
    double XMatrix = 0, YMatrix = 0;
    double XLoc = 0, YLoc = 0;
    double Angle = 0;
    double Length = 0, Height = 0;
    int32_t RunValue = 0; // run state; cleared in undo copies
    int32_t Manual = 0;
    int32_t UsedInRun = 0;
    int32_t Mirror = 0;
    int32_t CheckMark = 0; // run state; cleared after a layout copy and by overlap checks
    // The pieces of a part split for the program being written: made and dropped by the NC writer.
    ClearedOnCopy<std::unique_ptr<CPart>> SplitBefore, SplitAfter;
    // Links to the other instances of the layout it was built for.
    ClearedOnCopy<CTypedPtrList<class CPartInstInfo>> InfoList;

    CPartInstance();
    ~CPartInstance() override;
    CPartInstance(const CPartInstance&);
    CPartInstance& operator=(const CPartInstance&);
    // A nest read makes its instances by the thousand and a closed nest drops them together: they
    // are carved from shared blocks instead of one heap allocation each.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    // The box of the part's outline placed by this instance into XLoc, YLoc, Length, Height.
    void ComputeExtents(const CPart& part);
    void Serialize(CArchive& ar) override;
};

// A run of equally spaced instances of one part along X, largest X first; built for sequencing,
// never stored. The instances belong to their list.
class CRunInstance : public CObject {
public:
    std::vector<CPartInstance*> Instances;
    double Position = 0; // the first instance's YLoc
};

// A rectangular pattern of one part.
class CGridInstance : public CObject {
    DECLARE_SERIAL(CGridInstance)
public:
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    double FirstX = 0, FirstY = 0, Rotation = 0, FirstLocX = 0, FirstLocY = 0;
    double Height = 0, Width = 0, HorzSpace = 0, VertSpace = 0;
    int32_t Rows = 0, Cols = 0, Sequence = 0, Mirror = 0;
    // Links to the instances of the list the runs were built from.
    ClearedOnCopy<CTypedPtrList<CRunInstance>> Runs;

    // Rows, columns, first placement, steps and covered area from its runs.
    void ComputeFromRuns();
    void Serialize(CArchive& ar) override;
};

// The instances of one part on one layout.
class CInstanceList : public CObject {
    DECLARE_SERIAL(CInstanceList)
public:
    CString Part;
    CString SecondText;
    CString Order;
    CString ID;
    CTypedPtrList<CPartInstance> Instances;
    CTypedPtrList<CGridInstance> GridInstances;
    int32_t RunInt1 = 0, RunInt2 = 0;
    CString RunText;
    // Links to the instances of this list, built for sequencing.
    ClearedOnCopy<CTypedPtrList<CRunInstance>> Runs;
    int32_t RunInt3 = -1;
    int32_t HasEtchFeature = 0; // set by the process preparation before sequencing and output
    // The run copy of its part entry, valid only during the run that set it.
    ClearedOnCopy<CPartEntry*> RunEntry = nullptr;

    void Serialize(CArchive& ar) override;
};

// One straight cut across the sheet skeleton.
class CCutoff : public CObject {
    DECLARE_SERIAL(CCutoff)
public:
    float StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    int32_t Id1 = 0, Id2 = 0;
    int32_t Process = -1;
    int32_t StartCut = 0;
    int32_t Sequence = 0;
    int32_t SecondSeq = -1;
    int32_t Numbered = 0;

    // Swaps the ends and what they meet.
    void Reverse();
    void Serialize(CArchive& ar) override;
};

// An edge shared by two placed parts.
class CCommonEdge : public CObject {
    DECLARE_SERIAL(CCommonEdge)
public:
    int32_t Id1 = 0, Id2 = 0;
    double Edge1x1 = 0, Edge1y1 = 0, Edge2x1 = 0, Edge2y1 = 0;
    double Edge1x2 = 0, Edge1y2 = 0, Edge2x2 = 0, Edge2y2 = 0;

    // The fields in file order with their names: the archive and the XML forms walk these rows.
    static const std::array<CFieldRow<CCommonEdge>, 10> kFields;

    void Serialize(CArchive& ar) override;
};

// A cut-order entry of the oldest layouts: the id of a placed instance.
class CSeqInstance : public CObject {
    DECLARE_SERIAL(CSeqInstance)
public:
    int32_t InstanceId = 0;
    void Serialize(CArchive& ar) override;
};

// A placed instance lying inside another one's extents.
class CPartInstInfo : public CObject {
public:
    const CPart* Part = nullptr;
    const CInstanceList* List = nullptr;
    const CPartInstance* Instance = nullptr;
};

// Common-line groups derived from the common edges; the cut sequencer fills them.
class CCommonLineGroups {
public:
    virtual ~CCommonLineGroups() = default;
    // The group of a placed instance (any value that tells the groups apart) and its number of
    // members; null when the instance belongs to none.
    virtual const void* GroupOf(const CPartInstance& instance, int& members) const = 0;
};

// One nested sheet pattern, cut Copies times.
class CNestLayout : public CObject {
    DECLARE_SERIAL(CNestLayout)
public:
    static constexpr int kMaxUndo = 30;

    // The layout's own history: a copy starts without one, and undoing keeps it.
    NotCopied<CTypedPtrList<CNestLayout>> UndoList; // newest first
    NotCopied<CTypedPtrList<CNestLayout>> RedoList;
    double Utilization = 0;
    int32_t IsValid = 1;
    int32_t Num = 0;
    int32_t Copies = 1;
    double PartArea = 0, CutArea = 0, RectArea = 0;
    double SheetArea = 1.0; // 1 rather than 0 keeps the quotients defined
    CString Sheet;
    int32_t RectSheet = 0;
    double SheetLength = 0, SheetWidth = 0;
    double NestedLength = 0, NestedWidth = 0;
    double VoidArea = 0;
    int32_t GridNest = 0;
    CTypedPtrList<CInstanceList> InstanceLists;
    CTypedPtrList<CCommonEdge> CommonEdges;
    CTypedPtrList<CPartFeature> Remnants;
    double RapidDistance = 0, CutDistance = 0, RunTime = 0;
    int32_t RunValue = 0; // copied with the layout
    CTypedPtrList<CCutoff> Cutoffs;
    int32_t FirstPosCutoffs = 0, SecondPosCutoffs = 0;
    int32_t Reposition = 0;
    int32_t FirstPosParts = 0, SecondPosParts = 0;
    int32_t BeginAtIndex = 0;
    float IndexDistance = 0;
    int32_t RunState = -1;
    // Derived from the common edges by the cut sequencer, for this layout's instances only.
    ClearedOnCopy<std::unique_ptr<CCommonLineGroups>> CommonLineGroups;
    int32_t RepositionedDuringOutput = 0;
    std::vector<CString> ProgramPaths;

    CNestLayout();
    ~CNestLayout() override;
    CNestLayout(const CNestLayout&);
    CNestLayout& operator=(const CNestLayout&);

    // The value copy of undo snapshots and duplicated layouts: the layout keeps its own number and
    // validity in the nest, the remnants come as feature copies (Clone), and the common edges
    // whose instances are gone or placed by hand go.
    void CopyFrom(const CNestLayout& other);
    std::unique_ptr<CNestLayout> Snapshot() const;
    void Clear();
    void RemoveStaleCommonEdges();
    // The patterns of the cut sequencer's grid branch: each list's equally spaced runs grouped
    // into grid instances, every instance in one of them; the temporary runs are gone afterwards.
    void PrepareSequencing(const CNest& nest);
    void ClearGridFlags();
    // True when any run was built.
    bool BuildRunInstances(const CNest& nest);
    void BuildGridInstances(const CNest& nest);
    void ClearRunInstances();

    int CountInstances() const;
    // Adds (or takes away) the areas of `count` instances of a part and updates Utilization.
    void AddInstanceArea(const CPart& part, int count, bool add);
    int GetGridPartCount() const;
    int GetPartCount() const;
    // Kind 1 without internal features, 2 the extent rectangles, any other the true area; a
    // negative kind takes `defaultKind`.
    double GetUtilization(int kind, int defaultKind = 0) const;

    void SaveUndoState();
    int Undo();
    int Redo();
    void SetInstanceSequence(int id, int sequence);
    // Cut number `from` becomes `to` and the numbers between close up, in the second sheet
    // position for numbers beyond the first position's count of a repositioned layout.
    void MoveSequence(int from, int to);
    void MoveCutoffSequence(int from, int to);
    // The same on the cut order of a grid layout's grid instances.
    void MoveGridRunSequence(int from, int to);
    // Moves the derived common-line group of the instance cut as `from` as one block, so that its
    // first member is cut as `to`; a block that would land inside another group goes to that
    // group's edge, so that no group is split. An instance in no group moves alone.
    void MoveGroupSequence(int from, int to);
    // The instances in no derived group go ahead of the groups of their sheet position.
    void CompactGroupSequences();
    // Classifies an instance moved on a repositioned layout by the sheet position it fits in:
    // the first covers the machine's X travel, the second the travel shifted by IndexDistance
    // (the other way round with BeginAtIndex). Numbers it gains or loses close up.
    void MoveInstanceToEdge(const CConfigData& config, CPartInstance& instance);
    // Closes the gap a removed instance leaves in the cut order (both positions of a repositioned
    // layout); the caller removes the instance.
    void RemoveSequence(const CPartInstance& removed);
    // Closes the gap a removed cutoff leaves: numbers above `number` in the first position's
    // order, or in the second's.
    void RemoveCutoffSequence(int number, bool second);
    // The instance cut as number `number` (beyond FirstPosParts of a repositioned layout, in the
    // second position), or null.
    CPartInstance* GetInstanceBySequence(int number, CInstanceList** list = nullptr) const;
    // The instance cut as number `number` of a grid layout, counted through its grid instances in
    // their cut order, made in a record the layout keeps until the next call; null past the end.
    const CPartInstance* GetGridSequenceInstance(int number, CInstanceList** list = nullptr) const;
    CCutoff* FindCutoffBySequence(int number) const;
    // The grid instance cut as grid run `number` and its list, or null.
    CGridInstance* FindRunByNumber(int number, CInstanceList** list = nullptr) const;
    // The 1-based position of a list in the layout, 0 when it is not one of its lists.
    int GetInstanceListIndex(const CInstanceList& list) const;
    // The extents of all instances, grown from the machine's travel limits reversed (minX from
    // the largest X and so on), so that an empty layout answers them reversed.
    void GetPartExtents(const CConfigData& config, double& minX, double& maxX, double& minY, double& maxY) const;
    // The cut number an instance shows: beyond FirstPosParts for one cut only in the second
    // position of a repositioned layout. `sub`, the place inside a derived common-line group, is
    // 0: the groups are the sequencer's and are not counted here.
    int MapSequenceToPosition(const CPartInstance& instance, int& sub) const;
    // The first cutoff that passes within `distance` of the point, or null.
    CCutoff* FindCutoffNear(double x, double y, double distance) const;
    // Each instance's records of the other instances whose extents lie inside its own.
    void BuildContainmentInfo(const CNest& nest);
    CPartInstance* FindInstanceById(int id, CInstanceList** list = nullptr) const;
    int GetNextInstanceId() const;
    void SortInstanceLists();
    // The layout on its sheet, `width` pixels wide: label mode 0 numbers the instances by their
    // list, 1 by their part's summary, 2 by cut number. Null when the sheet or a part is missing.
    std::unique_ptr<CPartImage> DrawPicture(const CNest& nest, int width, int labelMode) const;
    // The list of a run's engine name, order and ID (without case), or null.
    CInstanceList* FindInstanceList(const CString& engineName, const CString& order, const CString& id) const;
    void DeleteCutoffsAndRemnants();
    bool AddRemnantRect(float x1, float y1, float x2, float y2);

    void Serialize(CArchive& ar) override;

    // The instance GetGridSequenceInstance answers with; made again on the next call.
    mutable ClearedOnCopy<std::unique_ptr<CPartInstance>> GridRecord;

    // Set by the archive reader for a layout of the oldest schema: ids in cut order.
    std::vector<int32_t> LegacySequence;
};

class CPartSummary : public CObject {
    DECLARE_SERIAL(CPartSummary)
public:
    CString Name;
    CString Order;
    int32_t Total = 0;
    int32_t Fillers = 0;
    int32_t Nested = 0;
    int32_t Color = 0;
    void Serialize(CArchive& ar) override;
};

// Read from the oldest files and discarded.
class CSheetSummary : public CObject {
    DECLARE_SERIAL(CSheetSummary)
public:
    CString Name;
    int32_t Count = 0;
    void Serialize(CArchive& ar) override;
};

// Totals of the last run.
class CNestSummary : public CObject {
    DECLARE_SERIAL(CNestSummary)
public:
    std::array<float, 5> Totals{};
    int32_t Count = 0;
    CTypedPtrList<CPartSummary> PartSummaries;
    void Serialize(CArchive& ar) override;
};

// The result of one sheet size tried by automatic sheet selection.
class CNestedSheetInfo : public CObject {
public:
    CString Sheet;
    int32_t Complete = 0, Required = 0, Surplus = 0;
    double AvgUtil = 0, BestUtil = 0, WorstUtil = 0;
};

// A sheet with the number of sheets used, for reports.
class CSheetQuantity : public CObject {
public:
    CString Name;
    int32_t Count = 0;
    int32_t Grain = tarnex::kGrainNone;
};

class CZftPartInfo : public CObject {
public:
    CString Text1, Text2;
};

// One tagged object of the archive that must be there: a null tag is an error.
template <class T> std::unique_ptr<T> ReadRequiredObject(CArchive& ar)
{
    std::unique_ptr<T> obj = ar.ReadObjectAs<T>();
    if (!obj)
        ar.Fail(CArchiveException::badClass);
    return obj;
}

// Reads "an int count, then that many tagged objects" into a list.
template <class T> void ReadObjectList(CArchive& ar, CTypedPtrList<T>& into)
{
    constexpr size_t kMinObjectBytes = 2; // a class reference tag
    const int32_t count = ar.ReadCount(kMinObjectBytes);
    for (int32_t i = 0; i < count; ++i)
        into.AddTail(ReadRequiredObject<T>(ar));
}

// The text before its last "[" when that "[" is not among the first two characters.
CString StripCopySuffix(const CString& text);

// Makes the nest model's classes known to the archive reader. Safe to call more than once.
void RegisterNestClasses();
