/*
 * Holds the data behind a nest: parameters, part and sheet entries, layouts with their placed
 * instances, cutoffs and common edges, and the summaries. Each class reads itself from the older
 * archive form, taking the fields in stored order and using the schema number to skip what older
 * files lack; storing is refused. Layouts also carry the editing side, where snapshots made
 * through `CopyFrom` move between an undo and a redo list. Placed instances come from per-thread
 * memory blocks whose atomic count lets any thread free them. `RegisterNestClasses` makes the
 * archived classes known to the class registry.
 */
#include "nest/NestModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Group.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartClasses.h"
#include "part/PartFeature.h"
#include "platform/Archive.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cmath>
#include <set>

// The number is the newest schema of the class. Where VERSIONABLE_SCHEMA is given, it matches the
// highest step its `Serialize` tests for, so a new stored field needs both changed together.
IMPLEMENT_SERIAL(CNestParms, CObject, VERSIONABLE_SCHEMA | 14)
IMPLEMENT_SERIAL(CPartEntry, CObject, 1)
IMPLEMENT_SERIAL(CGridPartEntry, CObject, 1)
IMPLEMENT_SERIAL(CSheetEntry, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CPartInstance, CObject, VERSIONABLE_SCHEMA | 6)
IMPLEMENT_SERIAL(CGridInstance, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CInstanceList, CObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CCutoff, CObject, VERSIONABLE_SCHEMA | 4)
IMPLEMENT_SERIAL(CCommonEdge, CObject, 1)
IMPLEMENT_SERIAL(CSeqInstance, CObject, 1)
IMPLEMENT_SERIAL(CNestLayout, CObject, VERSIONABLE_SCHEMA | 6)
IMPLEMENT_SERIAL(CPartSummary, CObject, 1)
IMPLEMENT_SERIAL(CSheetSummary, CObject, 1)
IMPLEMENT_SERIAL(CNestSummary, CObject, 1)

namespace {

// The schema stored with the object being read; the current one when read without a tag.
uint32_t StoredSchema(CArchive& ar, const CRuntimeClass* cls)
{
    // All bits set is the mark for an object that was read without a tag.
    const uint32_t schema = ar.GetObjectSchema();
    return schema == 0xFFFFFFFFu ? cls->StoredSchema() : schema;
}

// The nest files are read only: every class refuses to be stored.
[[noreturn]] void RefuseStoring(CArchive& ar) { ar.Fail(CArchiveException::generic); }

// Smallest tagged object: a class reference tag.
constexpr size_t kMinObjectBytes = 2;

std::unique_ptr<CRampSEData> ReadRamp(CArchive& ar) { return ReadRequiredObject<CRampSEData>(ar); }

// Each ramp follows its own status in the archive and is present only if that status is nonzero.
// The old ramp is dropped first, so that status and pointer agree afterwards even when the object
// had a ramp before.
void ReadSlugCutParms(CArchive& ar, CSlugCutParms& s)
{
    ar >> s.Status >> s.ParallelX >> s.MinY >> s.MaxY >> s.ParallelY >> s.MinX >> s.MaxX >> s.PierceDist >> s.EndDist >>
        s.Process;
    ar >> s.RampStartStatus;
    s.RampStart.reset();
    if (s.RampStartStatus)
        s.RampStart = ReadRamp(ar);
    ar >> s.RampEndStatus;
    s.RampEnd.reset();
    if (s.RampEndStatus)
        s.RampEnd = ReadRamp(ar);
    ar >> s.OptGas >> s.OptStandoff;
}

} // namespace

// --- CNestParms -------------------------------------------------------------------------------

void CNestParms::EnableCutoffRampStart(const CRampSEData& defaultRamp)
{
    // Status and ramp are changed together, which is what `RampsAgree` checks. An existing ramp
    // object is kept, but its values are overwritten with the defaults.
    CutoffRampStatus = 1;
    if (!CutoffRampStart)
        CutoffRampStart = std::make_unique<CRampSEData>();
    CutoffRampStart->Copy(defaultRamp);
}

void CNestParms::EnableCutoffRampEnd(const CRampSEData& defaultRamp)
{
    CutoffRampEndStatus = 1;
    if (!CutoffRampEnd)
        CutoffRampEnd = std::make_unique<CRampSEData>();
    CutoffRampEnd->Copy(defaultRamp);
}

void CNestParms::DisableCutoffRampStart()
{
    CutoffRampStatus = 0;
    CutoffRampStart.reset();
}

void CNestParms::DisableCutoffRampEnd()
{
    CutoffRampEndStatus = 0;
    CutoffRampEnd.reset();
}

// True when each of the four statuses matches its pointer: nonzero with a ramp, zero without one.
// A status of 1 with a null ramp gives false.
bool CNestParms::RampsAgree() const
{
    auto agree = [](int32_t status, const auto& ramp) { return (status != 0) == static_cast<bool>(ramp); };
    return agree(CutoffRampStatus, CutoffRampStart) && agree(CutoffRampEndStatus, CutoffRampEnd) &&
           agree(SlugCutParms.RampStartStatus, SlugCutParms.RampStart) &&
           agree(SlugCutParms.RampEndStatus, SlugCutParms.RampEnd);
}

void CNestParms::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    // Receives a stored value that is no longer kept; leaving out the read would shift all fields
    // after it.
    float dropped = 0;
    ar >> Resolution >> CutterDiameter >> Spacing >> FlatEnd >> FlatEndFraction >> SeqMethod >> FillerOnLast >>
        PartInSlug >> ExactDistance >> ConnectingDistance >> ClusterCutoffUtil >> CL_Length >> dropped >> MasterPlate >>
        SingleProg >> MasterUtil >> CircleGridType >> CommonLine >> Method >> NestCorner >> NestDirection >>
        LegacyValue1 >> CreateRemnant >> CutDirection >> CutCorner >> CutStyle;
    // The steps build on each other: an archive of schema 5 passes the tests down to `PvcEtch` and
    // its neighbours, and the later fields keep the values they had.
    if (schema > 1)
        ar >> SlugFirst >> LegacyValue2;
    if (schema > 2)
        ar >> DivideSkeleton >> ParXAxis >> ParYAxis >> DivideFirst >> MaxX >> MaxY >> SheetEdgeDist >> SkeletonSeq;
    if (schema > 3)
        ar >> SkeletonProc;
    if (schema > 4)
        ar >> PvcEtch >> EtchHole >> EtchHoleDia >> PvcProc;
    if (schema > 5)
        ar >> PierceFirst;
    if (schema > 6) {
        // Here both statuses are stored ahead of the ramps, unlike in `ReadSlugCutParms`, so the
        // reads must not be paired up.
        ar >> CutoffRampStatus >> CutoffRampEndStatus >> CutoffOptionalGas;
        if (CutoffRampStatus)
            CutoffRampStart = ReadRamp(ar);
        if (CutoffRampEndStatus)
            CutoffRampEnd = ReadRamp(ar);
    }
    if (schema > 7)
        ar >> CommonLineProx;
    if (schema > 8)
        ReadSlugCutParms(ar, SlugCutParms);
    if (schema > 9)
        ar >> PierceFirstRaise >> IgnoreTabs;
    if (schema > 10)
        ar >> CutoffOptionalStandoff;
    if (schema > 11)
        ar >> PierceFirstPart;
    if (schema > 12)
        ar >> PierceFirstRapid;
    if (schema > 13)
        ar >> CutoffM67Dwell >> CutoffM67DwellValue;
}

// --- entries ----------------------------------------------------------------------------------

void CPartEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    ar >> Name >> Quantity >> Filler >> Priority >> IsGroup;
}

void CGridPartEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    ar >> Name >> XLoc >> YLoc >> Angle >> Rows >> Cols >> XInc >> YInc;
}

CSheetEntry::CSheetEntry() = default;

// Either pointer may be null; the members it would have filled then keep their defaults.
CSheetEntry::CSheetEntry(const CConfigData* config, const CLaserReg* settings)
{
    if (config)
        for (int i = 0; i < kClampZoneCount; ++i)
            ClampZones[size_t(i)].Copy(config->ClampZones[i]);
    if (settings) {
        XMin = settings->SheetEdgeXMin;
        YMin = settings->SheetEdgeYMin;
        XMax = settings->SheetEdgeXMax;
        YMax = settings->SheetEdgeYMax;
    }
}

CSheetEntry::~CSheetEntry() = default;
CSheetEntry::CSheetEntry(const CSheetEntry&) = default;
CSheetEntry& CSheetEntry::operator=(const CSheetEntry&) = default;

// Cuts the text at its last bracket if at least two characters stand before it: "Plate[2]" becomes
// "Plate", while "A[2]" stays whole. Text without a bracket gives -1 and is returned unchanged.
CString StripCopySuffix(const CString& text)
{
    const int at = text.ReverseFind(u'[');
    return at >= 2 ? text.Left(at) : text;
}

CString CSheetEntry::GetBaseName() const { return StripCopySuffix(Name); }

// A zone counts only if it is enabled and covers more than 0.001 in area; the absolute value lets
// its corners be in either order. A zone 10 long and 0 high does not count.
bool CSheetEntry::HasActiveClamps() const
{
    if (!ClampsEnabled)
        return false;
    for (const CClampZone& z : ClampZones)
        if (z.Enabled && std::fabs((z.XMax - z.XMin) * (z.YMax - z.YMin)) > 0.001)
            return true;
    return false;
}

// Only the loaded objects go; name and dimensions stay. `CNestLayout::DrawPicture` gives no
// picture while the sheet is absent.
void CSheetEntry::FreeSheet()
{
    Sheet.reset();
    FramePart.reset();
}

void CSheetEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    int32_t droppedInt = 0;
    float droppedFloat = 0;
    ar >> Name >> Quantity >> droppedInt >> Remnant >> Length >> Width >> droppedInt >> XMin >> YMin >> XMax >> YMax >>
        Grain >> droppedInt >> droppedFloat;
    // The first five zones are in every archive, and `ClampsEnabled` lies between them and the
    // rest. Schema 1 ends there, so the remaining zones are cleared, lest values copied from the
    // configuration stay in them.
    for (int i = 0; i < 5; ++i)
        ClampZones[size_t(i)].Serialize(ar);
    ar >> ClampsEnabled;
    for (int i = 5; i < kClampZoneCount; ++i) {
        if (schema >= 2)
            ClampZones[size_t(i)].Serialize(ar);
        else
            ClampZones[size_t(i)].Clear();
    }
}

// --- instances --------------------------------------------------------------------------------

namespace {

// Blocks of placed instances. A thread carves instances from its current block one after the
// other and never reuses a freed place; a block goes when the last of its instances is freed, on
// whatever thread. Its count starts at zero and every free takes one off, so it stays below zero
// while the block is being carved from; the carving thread adds what it handed out when it moves
// on, and whichever of the two brings the count to zero frees the block.
constexpr size_t kInstanceBlockBytes = 8192;

// Sits at the start of its block, with the instances behind it, so that it can be found from any
// instance's address.
struct InstanceBlock {
    std::atomic<long> count{0};
};

// Under AddressSanitizer the instances come from the heap one by one, so that a use after free is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kInstanceBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kInstanceBlocks = false;
#else
constexpr bool kInstanceBlocks = true;
#endif
#else
constexpr bool kInstanceBlocks = true;
#endif

// `fetch_sub` returns the count before the change, so equality means it has just reached zero.
// With three handed out and two freed the count is -2; moving on makes it 1, and the last free
// finds 1 and releases the block.
void DropInstances(InstanceBlock* block, long freed)
{
    // The ordering makes the work other threads did on the block's instances visible to the thread
    // that releases it.
    if (block->count.fetch_sub(freed, std::memory_order_acq_rel) == freed) {
        block->~InstanceBlock();
        std::free(block);
    }
}

// Belongs to one thread, so `handed` needs no atomic access. The two null pointers are equal,
// which makes the first allocation start a block.
struct InstanceCarver {
    InstanceBlock* block = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    long handed = 0;

    void MoveOn()
    {
        // Subtracting the negative number adds what was handed out. If all of it was freed
        // already, the count reaches zero here and the block goes at once.
        if (block)
            DropInstances(block, -handed);
        block = nullptr;
        next = end = nullptr;
        handed = 0;
    }
    // Runs when the thread ends, so that its last block can be released by whoever frees the
    // remaining instances.
    ~InstanceCarver() { MoveOn(); }
};

thread_local InstanceCarver tCarver;

constexpr size_t kInstanceSlot =
    (sizeof(CPartInstance) + alignof(CPartInstance) - 1) / alignof(CPartInstance) * alignof(CPartInstance);
// The header's size rounded up to the instance alignment: 8 bytes with an alignment of 16 would
// give 16.
constexpr size_t kInstanceStart =
    (sizeof(InstanceBlock) + alignof(CPartInstance) - 1) / alignof(CPartInstance) * alignof(CPartInstance);
static_assert(alignof(CPartInstance) <= alignof(std::max_align_t));

} // namespace

// Takes the next slot of the thread's block, starting a new block when none is left. A request of
// another size, as a derived class would make, goes to the general heap.
void* CPartInstance::operator new(size_t size)
{
    if (!kInstanceBlocks || size != sizeof(CPartInstance))
        return ::operator new(size);
    InstanceCarver& c = tCarver;
    if (c.next == c.end) {
        c.MoveOn();
        // The block is aligned to its own size, because `operator delete` finds the header by
        // clearing the low bits of an address. On failure the carver is already empty, so a later
        // request can try again.
        void* memory = std::aligned_alloc(kInstanceBlockBytes, kInstanceBlockBytes);
        if (!memory)
            throw std::bad_alloc();
        c.block = new (memory) InstanceBlock;
        c.next = static_cast<char*>(memory) + kInstanceStart;
        // The end is a whole number of slots away, so `next` meets it exactly. With 8176 bytes
        // left and slots of 120 there are 68 slots, and 16 bytes stay unused.
        c.end = c.next + (kInstanceBlockBytes - kInstanceStart) / kInstanceSlot * kInstanceSlot;
    }
    void* p = c.next;
    c.next += kInstanceSlot;
    ++c.handed;
    return p;
}

void CPartInstance::operator delete(void* p, size_t size) noexcept
{
    if (!p)
        return;
    // The same test as in `operator new`, so memory returns to where it came from; the two have to
    // be changed together.
    if (!kInstanceBlocks || size != sizeof(CPartInstance)) {
        ::operator delete(p);
        return;
    }
    // Clears the low 13 bits to get the block's start: 0x12345 gives 0x12000.
    DropInstances(reinterpret_cast<InstanceBlock*>(reinterpret_cast<uintptr_t>(p) & ~(kInstanceBlockBytes - 1)), 1);
}

CPartInstance::CPartInstance() = default;
CPartInstance::~CPartInstance() = default;
CPartInstance::CPartInstance(const CPartInstance&) = default;
CPartInstance& CPartInstance::operator=(const CPartInstance&) = default;

void CPartInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    ar >> Id;
    // Schema 1 stores no sequence; such instances get theirs later from the layout's list of ids.
    Sequence = 0;
    if (schema > 1)
        ar >> Sequence;
    ar >> XMatrix >> YMatrix >> XLoc >> YLoc >> Angle >> Length >> Height;
    if (schema > 2)
        ar >> Manual;
    if (schema > 3)
        ar >> UsedInRun;
    if (schema > 4)
        ar >> Mirror;
    if (schema > 5)
        ar >> Sequence2;
}

void CGridInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    ar >> StartX >> StartY >> EndX >> EndY >> FirstX >> FirstY >> Rotation >> FirstLocX >> FirstLocY >> Height >>
        Width >> HorzSpace >> VertSpace >> Rows >> Cols >> Sequence;
    // Schema 1 ends before this field, and `Mirror` keeps its value.
    if (schema >= 2)
        ar >> Mirror;
}

void CInstanceList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    ar >> Part;
    // The count is read apart from the instances because schema 1 has a dropped number between
    // them, which must be passed over first.
    const int32_t count = ar.ReadCount(kMinObjectBytes);
    int32_t dropped = 0;
    if (schema == 1)
        ar >> dropped;
    for (int32_t i = 0; i < count; ++i)
        Instances.AddTail(ReadRequiredObject<CPartInstance>(ar));
    // Grid instances came with schema 3 and stand behind another dropped number.
    if (schema >= 3) {
        ar >> dropped;
        ReadObjectList(ar, GridInstances);
    }
}

// --- cutoffs and edges ------------------------------------------------------------------------

void CCutoff::Reverse()
{
    // The ids change places along with the ends, so each id keeps its end. Reversing twice
    // restores the cutoff.
    std::swap(StartX, EndX);
    std::swap(StartY, EndY);
    std::swap(Id1, Id2);
}

void CCutoff::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    ar >> StartX >> StartY >> EndX >> EndY;
    // Only the two end points are in every archive; ids, process and sequence numbers come with
    // the later schemas.
    if (schema > 1)
        ar >> Id1 >> Id2 >> Process >> StartCut;
    if (schema > 2)
        ar >> Sequence;
    if (schema > 3)
        ar >> SecondSeq;
}

// One table for both file forms: the names are the XML attributes, and the order of rows is the
// order in which the archive is read. Moving a row would make existing archives read into the
// wrong fields.
const std::array<CFieldRow<CCommonEdge>, 10> CCommonEdge::kFields{{
    {"Id1", &CCommonEdge::Id1},
    {"Id2", &CCommonEdge::Id2},
    {"Edge1x1", &CCommonEdge::Edge1x1},
    {"Edge1y1", &CCommonEdge::Edge1y1},
    {"Edge2x1", &CCommonEdge::Edge2x1},
    {"Edge2y1", &CCommonEdge::Edge2y1},
    {"Edge1x2", &CCommonEdge::Edge1x2},
    {"Edge1y2", &CCommonEdge::Edge1y2},
    {"Edge2x2", &CCommonEdge::Edge2x2},
    {"Edge2y2", &CCommonEdge::Edge2y2},
}};

void CCommonEdge::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    ForEachFieldRow(*this, kFields, [&](const char*, auto& field) { ar >> field; });
}

void CSeqInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    ar >> InstanceId;
}

// --- layout -----------------------------------------------------------------------------------

CNestLayout::CNestLayout() = default;
CNestLayout::~CNestLayout() = default;

CNestLayout::CNestLayout(const CNestLayout&) = default;
CNestLayout& CNestLayout::operator=(const CNestLayout&) = default;

// Takes over the content of another layout but keeps this one's `Num` and `IsValid`. Common edges
// that no longer fit the instances are removed at the end.
void CNestLayout::CopyFrom(const CNestLayout& o)
{
    // Copying onto itself has to stop here: the remnants would be removed before they could be
    // cloned.
    if (&o == this)
        return;
    const int32_t num = Num, valid = IsValid;
    *this = o;
    Num = num;
    IsValid = valid;
    // The remnants as the part model copies a feature: without cutter compensation or offsets.
    Remnants.RemoveAll();
    for (const CPartFeature* r : o.Remnants)
        Remnants.AddTail(r->Clone());
    RemoveStaleCommonEdges();
}

// The copy does not carry `Num` or `IsValid`, since `CopyFrom` leaves those of the new layout as
// they are.
std::unique_ptr<CNestLayout> CNestLayout::Snapshot() const
{
    auto copy = std::make_unique<CNestLayout>();
    copy->CopyFrom(*this);
    return copy;
}

// Empties the lists and the undo history and resets the run state; number, sheet and stored areas
// are not touched.
void CNestLayout::Clear()
{
    InstanceLists.RemoveAll();
    CommonEdges.RemoveAll();
    UndoList.RemoveAll();
    RedoList.RemoveAll();
    Cutoffs.RemoveAll();
    Remnants.RemoveAll();
    CommonLineGroups.reset();
    FirstPosCutoffs = SecondPosCutoffs = 0;
    Reposition = 0;
    RunState = -1;
}

// Keeps a common edge only if both its instances still exist and neither is marked `Manual`. The
// check marks and the common line groups are reset in any case.
void CNestLayout::RemoveStaleCommonEdges()
{
    for (CInstanceList* l : InstanceLists)
        for (CPartInstance* i : l->Instances)
            i->CheckMark = 0;
    CommonLineGroups.reset();
    auto usable = [this](int id) {
        const CPartInstance* inst = FindInstanceById(id);
        return inst && !inst->Manual;
    };
    // `GetNext` moves `pos` on before the entry at `at` may be removed, so the walk does not
    // depend on a deleted entry.
    for (POSITION pos = CommonEdges.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const CCommonEdge* e = CommonEdges.GetNext(pos);
        if (!usable(e->Id1) || !usable(e->Id2))
            CommonEdges.RemoveAt(at);
    }
}

// Counts the single instances only; grid instances are counted by `GetGridPartCount`.
int CNestLayout::CountInstances() const
{
    int n = 0;
    for (const CInstanceList* l : InstanceLists)
        n += l->Instances.GetCount();
    return n;
}

int CNestLayout::GetGridPartCount() const
{
    if (!GridNest)
        return 0;
    int n = 0;
    for (const CInstanceList* l : InstanceLists)
        n += l->GridInstances.GetCount();
    return n;
}

// A repositioned layout answers from the counts stored for its two positions instead of counting.
int CNestLayout::GetPartCount() const { return Reposition ? FirstPosParts + SecondPosParts : CountInstances(); }

// A negative `kind` selects `defaultKind`. Kind 1 uses the cut area and kind 2 the rectangular
// area, both in percent: 30 of 120 gives 25. Any other kind returns the stored value.
double CNestLayout::GetUtilization(int kind, int defaultKind) const
{
    if (kind < 0)
        kind = defaultKind;
    if (kind == 1)
        return CutArea / SheetArea * 100.0;
    if (kind == 2)
        return RectArea / SheetArea * 100.0;
    return Utilization;
}

// To be called before a change. The newest state is at the head, so the oldest are dropped from
// the tail until one more fits within `kMaxUndo`. The redo list is emptied, because its states no
// longer follow from what comes next.
void CNestLayout::SaveUndoState()
{
    while (UndoList.GetCount() >= kMaxUndo)
        UndoList.RemoveAt(UndoList.GetTailPosition());
    RedoList.RemoveAll();
    std::unique_ptr<CNestLayout> snap = Snapshot();
    // Only the snapshot's run values are cleared, not those of the layout itself.
    for (CInstanceList* l : snap->InstanceLists)
        for (CPartInstance* i : l->Instances)
            i->RunValue = 0;
    UndoList.AddHead(std::move(snap));
}

int CNestLayout::Undo()
{
    if (UndoList.IsEmpty())
        return 0;
    // The state is taken out of the list and held here, and the present one is saved for `Redo`
    // before `CopyFrom` overwrites it. Returns 0 when there is nothing to undo.
    std::unique_ptr<CNestLayout> snap = UndoList.RemoveAt(UndoList.GetHeadPosition());
    RedoList.AddHead(Snapshot());
    CopyFrom(*snap);
    return 1;
}

// The mirror of `Undo`: one state leaves the redo list and the present one joins the undo list, so
// no trimming is needed here.
int CNestLayout::Redo()
{
    if (RedoList.IsEmpty())
        return 0;
    std::unique_ptr<CNestLayout> snap = RedoList.RemoveAt(RedoList.GetHeadPosition());
    UndoList.AddHead(Snapshot());
    CopyFrom(*snap);
    return 1;
}

// An id that is not in the layout is ignored.
void CNestLayout::SetInstanceSequence(int id, int sequence)
{
    if (CPartInstance* i = FindInstanceById(id))
        i->Sequence = sequence;
}

// Searches list by list and returns the first match. `list` may be null, and it is left unchanged
// when nothing is found.
CPartInstance* CNestLayout::FindInstanceById(int id, CInstanceList** list) const
{
    for (CInstanceList* l : InstanceLists)
        for (CPartInstance* i : l->Instances)
            if (i->Id == id) {
                if (list)
                    *list = l;
                return i;
            }
    return nullptr;
}

// One above the highest id, or 1 for an empty layout. Gaps are not filled: ids 2 and 5 give 6.
int CNestLayout::GetNextInstanceId() const
{
    int next = 1;
    for (const CInstanceList* l : InstanceLists)
        for (const CPartInstance* i : l->Instances)
            next = std::max(next, i->Id + 1);
    return next;
}

void CNestLayout::SortInstanceLists()
{
    auto key = [](const CInstanceList* l) {
        // Compares the name behind the last slash of either kind; with no slash the position is -1
        // and the whole text is used.
        const int at = std::max(l->Part.ReverseFind(u'/'), l->Part.ReverseFind(u'\\'));
        return l->Part.Mid(at + 1);
    };
    // The lists are moved out, sorted as owners and moved back, so pointers to them stay valid.
    std::vector<std::unique_ptr<CInstanceList>> items;
    while (!InstanceLists.IsEmpty())
        items.push_back(InstanceLists.RemoveAt(InstanceLists.GetHeadPosition()));
    // A stable sort gives the exchange sort's order: equal names keep their places.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return key(a.get()).CompareNoCase(key(b.get())) < 0; });
    for (auto& item : items)
        InstanceLists.AddTail(std::move(item));
}

// Compares `SecondText`, not `Part`, with the given name. All three texts must match, without
// regard to case.
CInstanceList* CNestLayout::FindInstanceList(const CString& engineName, const CString& order, const CString& id) const
{
    for (CInstanceList* l : InstanceLists)
        if (l->SecondText.EqualsNoCase(engineName) && l->Order.EqualsNoCase(order) && l->ID.EqualsNoCase(id))
            return l;
    return nullptr;
}

void CNestLayout::DeleteCutoffsAndRemnants()
{
    Cutoffs.RemoveAll();
    Remnants.RemoveAll();
    // The counts describe the list just emptied, so they go to zero with it.
    FirstPosCutoffs = SecondPosCutoffs = 0;
}

// Refuses a rectangle narrower than 0.001 in either direction and adds nothing then. The corners
// may come in any order.
bool CNestLayout::AddRemnantRect(float x1, float y1, float x2, float y2)
{
    if (std::fabs(x2 - x1) < 0.001f || std::fabs(y2 - y1) < 0.001f)
        return false;
    auto rect = std::make_unique<CPartFeature>();
    rect->MakeRectangle(x1, y1, x2, y2);
    rect->Type = 2;
    rect->ComputeArea();
    Remnants.AddTail(std::move(rect));
    return true;
}

void CNestLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    const uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    int32_t dropped = 0;
    ar >> Num >> Copies >> dropped >> PartArea >> CutArea >> SheetArea >> Sheet >> RectSheet >> SheetLength >>
        SheetWidth >> NestedLength >> NestedWidth >> Utilization;
    ReadObjectList(ar, InstanceLists);
    ReadObjectList(ar, CommonEdges);
    // The oldest layouts store the cut order as a separate list of ids. It is kept aside here, and
    // `CNest::ReadArchive` puts the numbers on the instances.
    if (schema == 1) {
        CTypedPtrList<CSeqInstance> sequence;
        ReadObjectList(ar, sequence);
        for (const CSeqInstance* s : sequence)
            LegacySequence.push_back(s->InstanceId);
    }
    if (schema > 2)
        ar >> GridNest;
    if (schema > 3)
        ReadObjectList(ar, Cutoffs);
    if (schema > 4)
        ar >> Reposition >> FirstPosParts >> SecondPosParts >> BeginAtIndex >> IndexDistance;
    // Older layouts do not split their cutoffs, so all count for the first position. The cutoffs
    // must have been read by now.
    if (schema >= 6)
        ar >> FirstPosCutoffs >> SecondPosCutoffs;
    else
        FirstPosCutoffs = Cutoffs.GetCount();
}

// --- summaries --------------------------------------------------------------------------------

void CPartSummary::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    ar >> Name >> Total;
}

void CSheetSummary::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    ar >> Name >> Count;
}

void CNestSummary::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        RefuseStoring(ar);
    int32_t dropped = 0;
    for (float& t : Totals)
        ar >> t;
    // Three stored numbers are passed over by reading them into the same variable.
    ar >> dropped >> dropped >> dropped >> Count;
    CTypedPtrList<CSheetSummary> sheets; // read and discarded
    // The sheet summaries are not kept, but they stand in front of the part summaries and have to
    // be read past.
    ReadObjectList(ar, sheets);
    ReadObjectList(ar, PartSummaries);
}

// Registers the part classes first, then those of the nest, including `CSeqInstance`, which only
// layouts of schema 1 contain. A new archived class needs a line here besides its
// IMPLEMENT_SERIAL.
void RegisterNestClasses()
{
    RegisterPartClasses();
    CClassRegistry::Register(RUNTIME_CLASS(CClampZone));
    CClassRegistry::Register(RUNTIME_CLASS(CNestParms));
    CClassRegistry::Register(RUNTIME_CLASS(CPartEntry));
    CClassRegistry::Register(RUNTIME_CLASS(CGridPartEntry));
    CClassRegistry::Register(RUNTIME_CLASS(CSheetEntry));
    CClassRegistry::Register(RUNTIME_CLASS(CPartInstance));
    CClassRegistry::Register(RUNTIME_CLASS(CGridInstance));
    CClassRegistry::Register(RUNTIME_CLASS(CInstanceList));
    CClassRegistry::Register(RUNTIME_CLASS(CCutoff));
    CClassRegistry::Register(RUNTIME_CLASS(CCommonEdge));
    CClassRegistry::Register(RUNTIME_CLASS(CSeqInstance));
    CClassRegistry::Register(RUNTIME_CLASS(CNestLayout));
    CClassRegistry::Register(RUNTIME_CLASS(CPartSummary));
    CClassRegistry::Register(RUNTIME_CLASS(CSheetSummary));
    CClassRegistry::Register(RUNTIME_CLASS(CNestSummary));
    CClassRegistry::Register(RUNTIME_CLASS(CSheet));
    CClassRegistry::Register(RUNTIME_CLASS(CGroupEntry));
    CClassRegistry::Register(RUNTIME_CLASS(CGroup));
}
