#pragma once

#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGroup;
class CPart;
class CPartImage;
class CXmlDoc;
namespace tarnex::nest {
class INcProgramWriter;
}

// One cutting job: the parts and groups to nest, the sheets, the parameters, and the layouts a
// run made. Stored as a nest file (".nst", ".grd"): written as XML, read as XML or in the older
// archive form.
class CNest : public CObject {
public:
    static constexpr int32_t kFileVersion = 14;
    static constexpr int kProcessSlotCount = 12;

    int32_t Version = 0;
    int32_t IDNum = 1;
    CTypedPtrList<CPartEntry> PartList;
    CTypedPtrList<CPartEntry> RunPartList;
    CTypedPtrList<CSheetEntry> SheetList;
    CTypedPtrList<CPart> LoadedParts;
    CTypedPtrList<CGroup> LoadedGroups;
    std::unique_ptr<CNestParms> NestParms;
    CTypedPtrList<CNestLayout> LayoutList;
    CNestLayout* CurrentLayout = nullptr;
    std::unique_ptr<CNestSummary> Summary;
    CString WorkFolder;
    CString Material;
    CString Report;
    CString NCName;
    std::array<std::shared_ptr<CCutProcess>, kProcessSlotCount> ProcessSlots;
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
    CTypedPtrList<CNestedSheetInfo> SheetTrialResults;
    CTypedPtrList<CNestLayout> TrialLayouts;
    CString TooLargePartsText;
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
    CNest(const CNest&) = delete;
    CNest& operator=(const CNest&) = delete;

    const tarnex::nest::CNestServices& Services() const { return *services_; }
    // A sheet entry with this nest's configuration defaults.
    std::unique_ptr<CSheetEntry> NewSheetEntry() const;

    // Empties the nest, parameters and summary included.
    void Clear();
    void ClearRunData();
    void Swap(CNest& other);

    // --- nest file ---
    // 318, 235, 230, 266, or the first failing status of the parts, groups and sheets loaded
    // afterwards (unless `skipLoading`). A failed read leaves the nest as it was.
    tarnex::CFileResult Load(const CString& path, bool skipLoading = false, CPartImage* image = nullptr);
    // Writes the XML form atomically: 318, or 751 with the old file kept.
    int Save(const CString& path);
    int WriteXmlDocument(const CString& path) const;
    std::string XmlText() const;
    // The two readers, into an empty nest: 318, 230 or 266. The XML reader parses the text in
    // place and leaves it changed.
    tarnex::CFileResult ReadXmlText(std::string& text, CPartImage* image);
    int ReadArchive(const std::string& bytes);

    // --- model operations ---
    void NumberLayouts();
    void NumberUnnamedEntries();
    double GetAverageUtilization(int kind) const;
    int GetTotalSheetCount() const;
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
    void CollectSheetQuantities(CTypedPtrList<CSheetQuantity>& list) const;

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

    // --- NC output ---
    // Writes the nest's NC program through the writer (reset first) to `outputPath`; on 318 the
    // path becomes the nest's NC file name, any other status has its message shown.
    int CreateNCProgram(tarnex::nest::INcProgramWriter& writer, const CString& outputPath);

private:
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
