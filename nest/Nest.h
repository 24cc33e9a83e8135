#pragma once

#include "engine/base/clonePtr.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/PartConstants.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/NotCopied.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGroup;
class CPart;
namespace tarnex {
class IInteraction;
enum class MessageKind;
} // namespace tarnex
namespace tarnex::nest {
class INestRunView;
}
class CPartFeature;
class CPartImage;
class CXmlDoc;
namespace tarnex::nest {
class CLayoutChoice;
class INcProgramWriter;
struct CNcProgramResult;
} // namespace tarnex::nest

// One cutting job: the parts and groups to nest, the sheets, the parameters, and the layouts a
// run made. Stored as a nest file (".nst", ".grd"): written as XML, read as XML or in the older
// archive form.
class CNest : public CObject {
public:
    static constexpr int32_t kFileVersion = 14;
    static constexpr int kProcessSlotCount = tarnex::part::kProcessSlotCount;

    int32_t Version = 0;
    int32_t IDNum = 1;
    CTypedPtrList<CPartEntry> PartList;
    CTypedPtrList<CPartEntry> RunPartList;
    CTypedPtrList<CSheetEntry> SheetList;
    // Caches of the part and group files, filled again before each run and after loading.
    ClearedOnCopy<CTypedPtrList<CPart>> LoadedParts;
    ClearedOnCopy<CTypedPtrList<CGroup>> LoadedGroups;
    clonePtr<CNestParms> NestParms;
    CTypedPtrList<CNestLayout> LayoutList;
    // One of this nest's own layouts, chosen in its window.
    ClearedOnCopy<CNestLayout*> CurrentLayout = nullptr;
    clonePtr<CNestSummary> Summary;
    CString WorkFolder;
    CString Material;
    CString Report;
    CString NCName;
    // The processes of the run under way, loaded for it.
    ClearedOnCopy<std::array<std::shared_ptr<CCutProcess>, kProcessSlotCount>> ProcessSlots;
    int32_t BestSize = 0;
    int32_t BestSizePerLayout = 0;
    int32_t UnlimitedSheets = 0;
    int32_t NestValid = 0;
    int32_t SequenceValid = 0;
    int32_t CNCValid = 0;
    int32_t SilentRun = 0;
    int32_t CancelRequested = 0;
    int32_t SheetReceived = 0;
    int32_t IsXmlFile = 0;
    int32_t XmaxYmax = 0;
    float SheetXMax = 0, SheetYMax = 0;
    CTypedPtrList<CZftPartInfo> EnginePartInfoList;
    // The sheet sizes automatic sheet selection tried in the last run, and the index of the one it
    // kept (-1 for none); never saved.
    CTypedPtrList<CNestedSheetInfo> SheetTrialResults;
    int SheetTrialChosen = -1;
    CTypedPtrList<CNestLayout> TrialLayouts;
    CString TooLargePartsText;
    // The last layout loop of the run ended with parts left and no sheet left for them.
    bool SheetsRanOut = false;
    int32_t GridNest = 0;
    CTypedPtrList<CGridPartEntry> GridPartList;
    float SheetXDim = 0, SheetYDim = 0;
    int32_t NumCopies = 1;
    std::vector<CString> NCProgramList;
    std::array<int32_t, kProcessSlotCount> UsedProcessTypes{};
    int32_t NextEnginePartNum = 1;
    int32_t NextSheetNum = 1;
    CString FilePath; // the file the nest was loaded from or saved to

    explicit CNest(const tarnex::nest::CNestServices& services = tarnex::nest::NeutralNestServices());
    ~CNest() override;
    // The job, its layouts and run results; not the loaded files and processes (see above).
    CNest(const CNest&);
    CNest& operator=(const CNest&);
    CNest(CNest&&);
    CNest& operator=(CNest&&);

    const tarnex::nest::CNestServices& Services() const { return *services_; }
    // A sheet entry with this nest's configuration defaults.
    std::unique_ptr<CSheetEntry> NewSheetEntry() const;

    // Empties the nest, parameters and summary included.
    void Clear();
    void ClearRunData();
    void Swap(CNest& other);

    // --- nest file ---
    // kStatusSuccess, 235, 230, 266, or the first failing status of the parts, groups and sheets loaded
    // afterwards (unless `skipLoading`). A failed read leaves the nest as it was.
    tarnex::CFileResult Load(const CString& path, bool skipLoading = false, CPartImage* image = nullptr);
    // Writes the XML form atomically: kStatusSuccess, or 751 with the old file kept.
    int Save(const CString& path);
    int WriteXmlDocument(const CString& path) const;
    std::string XmlText() const;
    // The two readers, into an empty nest: kStatusSuccess, 230 or 266. The XML reader parses the text in
    // place and leaves it changed.
    tarnex::CFileResult ReadXmlText(std::string& text, CPartImage* image);
    int ReadArchive(const std::string& bytes);

    // --- model operations ---
    void NumberLayouts();
    void NumberUnnamedEntries();
    // The totals of the valid layouts, or of the layouts one program covers.
    double GetAverageUtilization(int kind) const;
    double GetAverageUtilization(int kind, const tarnex::nest::CLayoutChoice& layouts) const;
    int GetTotalSheetCount() const;
    int GetTotalSheetCount(const tarnex::nest::CLayoutChoice& layouts) const;
    bool HasGridLayouts() const;
    bool HasCommonEdges() const;
    bool AnyLayoutRepositioned() const;
    void CollectReferencedFiles(std::vector<CString>& files) const;
    void CollectUsedProcesses();

    // --- job services ---
    int LoadAllParts();
    int LoadPart(const CString& file, bool reload);
    int LoadGroupOfEntry(CPartEntry& entry, bool reload);
    // Builds the process of process type `index` (0 to 11) for the nest's material into its slot;
    // `label` names the user of the process when one must be chosen. False, with the slot left
    // as it was, when there is none.
    bool LoadProcessSlot(int index, const CString& label);
    // Sets `WorkFolder` ("NestTempA" in the temporary folder for a silent run, else "NestTemp")
    // and makes it. The temporary folder is shared by every user, so the work folder is private
    // to this one: false when it cannot be made, or when the one there is not a folder of this
    // user's that only this user can enter (someone else's, or a link leading elsewhere).
    bool PrepareTempFolder();
    // Offers a missing part (`group` false) or group file for replacement; true with the entry's
    // Name replaced when one was found.
    bool PromptMissingFile(CString& name, bool group, bool& asked);
    int PrepareSheets();
    int LoadSheet(CSheetEntry& entry);
    CPart* FindPart(const CString& file) const;
    CPart* FindPartEx(const CString& file, bool inGroups) const;
    CSheetEntry* FindSheetEntry(const CString& name) const;
    CGroup* FindGroup(const CPartEntry& entry) const;
    bool IsPartUsed(const CString& file) const;
    void RenamePartOrder(const CString& file, const CString& order, const CString& newOrder);
    void RenamePartFile(const CString& oldName, const CString& newName);
    void GetTotalRunTime(int& hours, int& minutes, int& seconds) const;
    void GetTotalRunTime(int& hours, int& minutes, int& seconds, const tarnex::nest::CLayoutChoice& layouts) const;
    // The part check before a run, sequencing and NC output: every feature's process slots (and
    // those of elements with a process of their own) are filled, asking with the label "Part:
    // [file]" where needed; false at the first slot that cannot be filled.
    bool CheckPartForNesting(const CPart& part);
    bool CheckFeatureForNesting(const CPartFeature& feature, const CString& label);
    // Refills the process slots for every layout's parts, cutoffs, reference lines, PVC etching,
    // slug cuts and the sheet ID etch; `cutoffProcessLoaded` tells whether a cutoff or slug-cut
    // process had to be loaded. False at the first process that cannot be had.
    bool PrepareProcessSlots(int& cutoffProcessLoaded);
    // One part summary per part and order of the part list (group members under the group's
    // order), with the wanted totals, fillers and what the valid layouts nest, sorted by file name.
    void BuildSummary();
    // The same, with what the chosen layouts nest.
    void BuildSummary(const tarnex::nest::CLayoutChoice& layouts);
    void SortPartSummaries();
    CPartSummary* SummaryFor(const CString& part, const CString& order) const;
    // The overlapping instance pairs of a layout as "[a:b], [c:d]" of their cut numbers; true when
    // there is one. Clears and sets the instances' check marks.
    bool CheckLayoutOverlaps(CNestLayout& layout, CString& text) const;
    bool TestPartOverlap(const CPart& a, const CPartInstance& ia, const CPart& b, const CPartInstance& ib) const;
    // The step by which each further copy of a layout is shifted on its sheet, into the larger
    // free margin, at most the configuration's largest shift; with clamps, cut back before the
    // first copy that would meet them (through the services' overlap check).
    void ComputeCopyOffsets(CNestLayout& layout, double& dx, double& dy);
    // Whether an instance moved by hand meets another instance (those with their run mark set left
    // out when `skipMarked`) or what is not usable sheet.
    // The snap point of the layout view nearest (x, y) within the tolerance: 1 an element's end
    // point (mode bit 1), 2 a point on a placed part's or the sheet's contour (mode bit 2), 0 none.
    int FindSnapPoint(int modes, double tolerance, const CNestLayout& layout, double x, double y, double& px,
                      double& py) const;
    bool TestInstanceMove(const CNestLayout& layout, const CPartInstance& moved, const CPart& part, double tolerance,
                          bool skipMarked) const;
    void CollectSheetQuantities(CTypedPtrList<CSheetQuantity>& list) const;
    void CollectSheetQuantities(CTypedPtrList<CSheetQuantity>& list, const tarnex::nest::CLayoutChoice& layouts) const;

    // --- layout cutoffs, remnants and layout list ---
    void AddSheetCutoffs(CNestLayout& layout);
    int AddCutoffLine(CNestLayout& layout, int axis, double position);
    int CreateRemnant(CNestLayout& layout);
    // Numbers the cutoffs in cutting order.
    void UpdateAfterEdit(CNestLayout& layout) const;
    double GetOutlineKerf() const;
    CNestLayout* AddLayoutForSheet(const CString& name);
    CNestLayout* DuplicateLayout(int index);
    bool DeleteLayout(int index);
    bool MoveLayout(int from, int to);
    void DeleteAllCutoffs();
    void RefreshCutoffStartCut();

    // --- the nesting run (linked from the run's own library) ---
    // Nests the job: kRunNested with at least one layout, else the result of the check that
    // stopped it, or kRunRefusedBusy when a run is already under way (the kRun results of
    // nest/run/NestRun.h). Progress, the stop and the layout view go through `wait` and `view`,
    // either of which may be null.
    int RunNesting(tarnex::nest::INestRunView* view, tarnex::IInteraction* wait);
    // The parts of the last run's summary that were not nested as often as wanted, each with
    // how many are missing and why.
    enum class LeftOutReason { Grain, Size, Stopped, NoSheetLeft, NoRoom };
    struct CLeftOutPart {
        CString Name;
        int Missing = 0, Total = 0;
        LeftOutReason Reason = LeftOutReason::NoRoom;
    };
    std::vector<CLeftOutPart> LeftOutParts() const;
    // What the run left out as lines, "" when it left out nothing: a heading with the count, then
    // one line per part with its name, how many and why.
    CString LeftOutText() const;
    // The same in one line, for a status bar.
    CString LeftOutLine() const;
    // "Nesting complete: N layout(s), M total sheet(s)", then the left-out line when there is one.
    CString RunEndLine() const;
    CString CompletionText() const;
    // The grid nest: one layout of the grid parts' rows and columns on a sheet of the grid's size.
    int RunGridNest();
    void NestAllSheetSizes();
    void NestSheetSizeTrials();
    void NestLayouts(bool allSizes);
    void BuildWorkingPartList();
    int CountRemainingParts() const;
    int DeductLayoutQuantities(CNestLayout& layout);
    void MergeInstanceLists(CNestLayout& layout);
    void FillSheetTrialInfo(CNestedSheetInfo& info) const;
    CPartEntry* FindNextRunEntry(const CPartEntry& entry) const;
    bool CheckAllParts();
    bool CheckGrainCompatibility() const;
    // The single parts with a grain direction, as lines after a heading, for the grain question.
    CString GrainPartsText() const;
    bool CheckSheetTravel(bool allowReposition);
    bool FindTooLargeParts();
    // Whether the part fits some sheet of the list that its grain suits, at a turn it may take;
    // `considered` tells whether any sheet suited its grain at all.
    bool FitsSomeSheet(const CPart& part, bool& considered) const;
    void WarnExcludedParts() const;
    bool AnySheetNeedsReposition() const;
    // One trial: one engine connection that gives a layout or none.
    std::unique_ptr<CNestLayout> RunEngineOnSheet(int fitKind, int direction, CSheetEntry& sheet);
    int SendEngineParameters();
    int SendPartList(int fitKind);
    int SendPartToEngine(const CPartEntry& entry, int fitKind);
    int SendGroupToEngine(const CPartEntry& entry, int fitKind);
    int SendSheetInfo(int direction, int fitKind, const CSheetEntry& sheet);
    CPartEntry* FindRunEntry(const CString& engineName) const;
    const CPart* FindPartByEngineName(const CString& engineName) const;
    int FindInstanceAtPoint(const CNestLayout& layout, double x, double y, int hintId) const;
    bool IsPointOnInstance(const CPartInstance& instance, const CPart& part, double x, double y) const;
    // --- NC output ---
    // Writes the nest's NC program through the writer (reset first) to `outputPath`; on kStatusSuccess
    // `result` holds what was written, for the caller to store; any other status has its message shown.
    int CreateNCProgram(tarnex::nest::INcProgramWriter& writer, const CString& outputPath,
                        tarnex::nest::CNcProgramResult& result);
    // The first step of a program: the nest sequenced, when a sequencer is at hand. kStatusSuccess,
    // or kNotSequenced when it could not be.
    int SequenceForNcProgram();
    // The last step of a program that stopped: the message of `status` shown (none for
    // kStatusSuccess, or when the writer showed it already). Returns `status`.
    int ShowNcProgramStatus(const tarnex::nest::INcProgramWriter& writer, int status) const;

private:
    bool EnsureProcessSlot(int process, const CString& label);
    bool PartIsNestable(const CPart& part) const;
    CString NextEngineName(const CString& name);
    void SetRemaining(CSheetEntry& entry) const;
    void WaitMessage(const CString& text) const;
    void WaitReplaceMessage(const CString& text) const;
    void WaitBar(int bar, const CString& text, int position) const;
    void Notify(int id, tarnex::MessageKind kind, const CString& detail = CString()) const;

    const tarnex::nest::CNestServices* services_;
    CString lastFoundFolder_;
};

// The 20 display colours (0xRRGGBB) by an entry's ID: decimal, 1 when not a number, modulo 20.
uint32_t DisplayColorForId(const CString& id);
// The last n characters with the first three replaced by dots when the text is longer.
CString ShortenTextLeft(const CString& text, int n);
// "X" for 0, "Y" for 1, "None" otherwise.
CString AxisLetter(int index);
inline bool AreClose(double a, double b, double tolerance) { return b - tolerance < a && a < b + tolerance; }
