/*
 * Holds one nesting job and answers questions about it. Entries in PartList or GridPartList name
 * files; LoadAllParts brings these into LoadedParts and LoadedGroups, and PrepareSheets builds a
 * sheet for each sheet entry. Layouts refer to parts and sheets by name, looked up without case,
 * so a name changed in one place must be changed in the layouts too. Totals and averages run over
 * a CLayoutChoice, by default the layouts flagged valid. Config, settings and the other services
 * may be missing, and are tested before use.
 */
#include "nest/Nest.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/FileLocate.h"
#include "nest/Group.h"
#include "nest/LayoutChoice.h"
#include "nest/NestStatus.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/library/CutProcess.h"

#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace tarnex::nest;

const CNestServices& tarnex::nest::NeutralNestServices()
{
    static const CNestServices none;
    return none;
}

const tarnex::part::CPartServices& tarnex::nest::PartServicesOf(const CNestServices& services)
{
    return services.PartServices ? *services.PartServices : tarnex::part::NeutralPartServices();
}

namespace {

CString StringText(int id) { return CString(std::string(tarnex::StringTableText(id))); }

} // namespace

// Keeps the address of the services, which must therefore outlive the nest. Without config or
// settings the sheet position and size keep their defaults.
CNest::CNest(const CNestServices& services) : services_(&services)
{
    NestParms = std::make_unique<CNestParms>();
    Summary = std::make_unique<CNestSummary>();
    if (const CConfigData* config = services.Config) {
        XmaxYmax = config->LocateSheetAtMax;
        SheetXMax = config->LocateSheetX;
        SheetYMax = config->LocateSheetY;
    }
    if (const CLaserReg* settings = services.Settings) {
        SheetXDim = settings->SheetLength;
        SheetYDim = settings->SheetWidth;
    }
}

CNest::~CNest() { Clear(); }

CNest::CNest(const CNest&) = default;
CNest& CNest::operator=(const CNest&) = default;
CNest::CNest(CNest&&) = default;
CNest& CNest::operator=(CNest&&) = default;

std::unique_ptr<CSheetEntry> CNest::NewSheetEntry() const
{
    return std::make_unique<CSheetEntry>(Services().Config, Services().Settings);
}

void CNest::Clear()
{
    // Leaves NestParms and Summary null rather than fresh, so code that may run after Clear has to
    // test them first.
    NestParms.reset();
    Summary.reset();
    SheetList.RemoveAll();
    PartList.RemoveAll();
    CurrentLayout = nullptr;
    LayoutList.RemoveAll();
    LoadedParts.RemoveAll();
    LoadedGroups.RemoveAll();
    GridPartList.RemoveAll();
    EnginePartInfoList.RemoveAll();
    SheetTrialResults.RemoveAll();
    SheetTrialChosen = -1;
    TrialLayouts.RemoveAll();
    ClearRunData();
}

void CNest::ClearRunData()
{
    for (auto& slot : ProcessSlots)
        slot.reset();
}

bool CNest::LoadProcessSlot(int index, const CString& label)
{
    if (index < 0 || index >= kProcessSlotCount || !Services().Processes)
        return false;
    std::shared_ptr<CCutProcess> process = Services().Processes->LoadProcess(index, Material, label);
    if (!process)
        return false;
    // The slot changes only after a successful load; a failed one leaves the process that was
    // there.
    ProcessSlots[size_t(index)] = std::move(process);
    return true;
}

std::shared_ptr<CCutProcess> tarnex::nest::CLibraryProcessSlots::LoadProcess(int processIndex, const CString& material,
                                                                             const CString& label)
{
    auto process = std::make_shared<CCutProcess>(config_);
    if (!process->FindOrChooseLibrary(processIndex, material, label, false, interaction_, config_))
        return nullptr;
    return process;
}

void CNest::Swap(CNest& o)
{
    // The services and the folder a missing file was last found in stay with each nest.
    const CNestServices* mine = services_;
    const CNestServices* theirs = o.services_;
    CString myFolder = lastFoundFolder_, theirFolder = o.lastFoundFolder_;
    // std::swap moves whole nests, services_ and lastFoundFolder_ included, so both are put back
    // afterwards from the copies above.
    std::swap(*this, o);
    services_ = mine;
    o.services_ = theirs;
    lastFoundFolder_ = myFolder;
    o.lastFoundFolder_ = theirFolder;
}

// --- model operations -------------------------------------------------------------------------

void CNest::NumberLayouts()
{
    int n = 0;
    for (CNestLayout* l : LayoutList)
        l->Num = ++n;
}

void CNest::NumberUnnamedEntries()
{
    // The counter moves only for entries without an ID: with the counter at 7, the IDs "A", "",
    // "B", "" become "A", "7", "B", "8".
    for (CPartEntry* e : PartList)
        if (e->ID.IsEmpty())
            e->ID = CString(tarnex::FormatInt(NextEnginePartNum++));
}

double CNest::GetAverageUtilization(int kind) const
{
    return GetAverageUtilization(kind, tarnex::nest::CLayoutChoice::Valid(*this));
}

double CNest::GetAverageUtilization(int kind, const tarnex::nest::CLayoutChoice& layouts) const
{
    const int defaultKind = Services().Config ? Services().Config->UtilizationAreaMode : 0;
    double sum = 0, divisor = 0;
    for (const CNestLayout* l : LayoutList) {
        if (!layouts.Has(*l))
            continue;
        // Weighted by sheet area and copies: with equal areas of 100, three copies at 80 and one
        // at 40 give (24000 + 4000) / 400 = 70, where the plain mean of the two layouts is 60.
        sum += l->GetUtilization(kind, defaultKind) * l->SheetArea * l->Copies;
        divisor += l->SheetArea * l->Copies;
    }
    // An empty choice has divisor 0 and gives 0 instead of a division by zero.
    return divisor < 1.0 ? 0.0 : sum / divisor;
}

int CNest::GetTotalSheetCount() const { return GetTotalSheetCount(tarnex::nest::CLayoutChoice::Valid(*this)); }

int CNest::GetTotalSheetCount(const tarnex::nest::CLayoutChoice& layouts) const
{
    int n = 0;
    for (const CNestLayout* l : LayoutList)
        if (layouts.Has(*l))
            n += l->Copies;
    return n;
}

bool CNest::HasGridLayouts() const
{
    for (const CNestLayout* l : LayoutList)
        if (l->GridNest)
            return true;
    return false;
}

bool CNest::HasCommonEdges() const
{
    for (const CNestLayout* l : LayoutList)
        if (!l->CommonEdges.IsEmpty())
            return true;
    return false;
}

bool CNest::AnyLayoutRepositioned() const
{
    for (const CNestLayout* l : LayoutList)
        if (l->Reposition)
            return true;
    return false;
}

void CNest::CollectReferencedFiles(std::vector<CString>& files) const
{
    for (const CPart* p : LoadedParts)
        AddPartFiles(*p, files);
    for (const CGroup* g : LoadedGroups) {
        AddUniqueNoCase(files, g->Name);
        g->CollectReferencedFiles(files);
    }
    // Only a remnant is read from a sheet file, as in LoadSheet; other sheets are plain rectangles
    // with no file to list.
    for (const CSheetEntry* s : SheetList)
        if (s->Remnant && !s->Name.IsEmpty())
            AddUniqueNoCase(files, s->GetBaseName());
    if (CNCValid) {
        if (!NCName.IsEmpty())
            AddUniqueNoCase(files, NCName);
        if (!Report.IsEmpty())
            AddUniqueNoCase(files, Report);
    }
}

namespace {

void MarkFeatureProcesses(const CPartFeature& f, std::array<int32_t, 12>& used)
{
    if (f.IsExcluded())
        return;
    // Where offset features exist, they are marked in place of the feature itself, so its own type
    // and process changes add nothing.
    if (f.HasOffsetFeatures()) {
        for (const CPartFeature* o : f.OffsetFeatures)
            MarkFeatureProcesses(*o, used);
        return;
    }
    used[size_t(f.Type % 12)] = 1;
    // A vector can switch process along the path. The double remainder folds any number into 0 to
    // 11: 14 gives 2, and -1 gives (-1 + 12) % 12 = 11.
    for (const CTypedPtrList<CVector>* list : {&f.Lead.LeadIn, &f.VectorList, &f.Lead.LeadOut})
        for (const CVector* v : *list)
            if (v->Opts & VectorFlag::ProcessChange)
                used[size_t(((v->Process % 12) + 12) % 12)] = 1;
}

} // namespace

void CNest::CollectUsedProcesses()
{
    UsedProcessTypes.fill(0);
    // A negative number marks nothing here, while 12 and above fold back: 14 marks slot 2.
    auto mark = [this](int process) {
        if (process >= 0)
            UsedProcessTypes[size_t(process % 12)] = 1;
    };
    const CNestParms* p = NestParms.get();
    for (const CNestLayout* l : LayoutList) {
        for (const CInstanceList* list : l->InstanceLists) {
            const CPart* part = FindPart(list->Part);
            if (!part)
                continue;
            for (const CPartFeature* f : part->Features)
                MarkFeatureProcesses(*f, UsedProcessTypes);
            if (part->Outline)
                MarkFeatureProcesses(*part->Outline, UsedProcessTypes);
        }
        // A cutoff with a negative process uses the skeleton process; cutoffs count only while the
        // skeleton is divided.
        if (p && p->DivideSkeleton)
            for (const CCutoff* c : l->Cutoffs)
                mark(c->Process < 0 ? p->SkeletonProc : c->Process);
        if (l->Reposition)
            if (const CConfigData* config = Services().Config) {
                // Mode 0 can etch reference lines; the other modes can probe holes. Only the
                // process of the work switched on is marked.
                if (config->RepoEtchReferenceLines && config->RepositionMode == 0)
                    mark(config->RepoReferenceLineProcess);
                else if (config->RepositionMode != 0 &&
                         (config->RepoProbeFirstPosition || config->RepoProbeSecondPosition))
                    mark(config->RepoProbeHoleProcess);
            }
    }
    if (!p)
        return;
    if (p->PvcEtch)
        mark(p->PvcProc);
    if (p->SlugCutParms.Status && (p->SlugCutParms.ParallelX || p->SlugCutParms.ParallelY))
        mark(p->SlugCutParms.Process);
    if (p->EtchIDParms.Status)
        mark(p->EtchIDParms.Process);
}

// --- job services -----------------------------------------------------------------------------

CPart* CNest::FindPartEx(const CString& file, bool inGroups) const
{
    // The nest's own parts come before those of groups, so a file loaded in both gives the nest's
    // copy.
    for (CPart* p : LoadedParts)
        if (p->FileName.EqualsNoCase(file))
            return p;
    if (inGroups)
        for (const CGroup* g : LoadedGroups)
            if (CPart* p = g->FindPart(file))
                return p;
    return nullptr;
}

CPart* CNest::FindPart(const CString& file) const { return FindPartEx(file, true); }

CSheetEntry* CNest::FindSheetEntry(const CString& name) const
{
    for (CSheetEntry* s : SheetList)
        if (s->Name.EqualsNoCase(name))
            return s;
    return nullptr;
}

CGroup* CNest::FindGroup(const CPartEntry& entry) const
{
    // File, order and ID together name a group, so one group file used under two orders is loaded
    // twice.
    for (CGroup* g : LoadedGroups)
        if (g->Name.EqualsNoCase(entry.Name) && g->Order.EqualsNoCase(entry.Order) && g->ID.EqualsNoCase(entry.ID))
            return g;
    return nullptr;
}

bool CNest::IsPartUsed(const CString& file) const
{
    if (!NestValid)
        return false;
    for (const CNestLayout* l : LayoutList)
        for (const CInstanceList* list : l->InstanceLists)
            if (list->Part.EqualsNoCase(file) && !list->Instances.IsEmpty())
                return true;
    return false;
}

void CNest::RenamePartOrder(const CString& file, const CString& order, const CString& newOrder)
{
    // Changes the layouts only; the matching entry in PartList is the caller's to change.
    for (CNestLayout* l : LayoutList)
        for (CInstanceList* list : l->InstanceLists)
            if (list->Part.EqualsNoCase(file) && list->Order.EqualsNoCase(order))
                list->Order = newOrder;
}

void CNest::RenamePartFile(const CString& oldName, const CString& newName)
{
    if (!NestValid)
        return;
    // As with RenamePartOrder, only the layouts change: PartList and LoadedParts keep the old
    // name, and FindPart misses the new one until LoadedParts follows.
    for (CNestLayout* l : LayoutList)
        for (CInstanceList* list : l->InstanceLists)
            if (list->Part.EqualsNoCase(oldName))
                list->Part = newName;
}

int CNest::LoadPart(const CString& file, bool reload)
{
    if (CPart* existing = FindPart(file)) {
        if (!reload)
            return tarnex::kStatusSuccess;
        auto fresh = std::make_unique<CPart>(PartServicesOf(Services()));
        // Loaded into a new object first, so that a failed reload leaves the old part in use.
        const int status = fresh->Load(FindNamedFile(file)).status;
        if (status != tarnex::kStatusSuccess)
            return status;
        fresh->FileName = existing->FileName;
        for (POSITION pos = LoadedParts.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (LoadedParts.GetNext(pos) == existing) {
                LoadedParts.SetAt(at, std::move(fresh));
                return tarnex::kStatusSuccess;
            }
        }
        return tarnex::kStatusSuccess; // a group's part: the group reloads its own
    }
    auto part = std::make_unique<CPart>(PartServicesOf(Services()));
    const int status = part->Load(FindNamedFile(file)).status;
    if (status != tarnex::kStatusSuccess)
        return status;
    // Stored under the name asked for rather than the located path, since entries and layouts look
    // it up by that name.
    part->FileName = file;
    LoadedParts.AddTail(std::move(part));
    return tarnex::kStatusSuccess;
}

int CNest::LoadGroupOfEntry(CPartEntry& entry, bool reload)
{
    if (CGroup* g = FindGroup(entry)) {
        if (!reload)
            return tarnex::kStatusSuccess;
        const int status = g->Load(FindNamedFile(entry.Name), Services()).status;
        // Load sets Name to the path it opened, so the entry's name, order and ID are put back;
        // without them FindGroup would miss the group. Even a failed reload needs this.
        g->Name = entry.Name;
        g->Order = entry.Order;
        g->ID = entry.ID;
        return status;
    }
    auto group = std::make_unique<CGroup>();
    const int status = group->Load(FindNamedFile(entry.Name), Services()).status;
    group->Name = entry.Name;
    group->Order = entry.Order;
    group->ID = entry.ID;
    // A group whose file opened is kept even if a member failed, and its status is still returned.
    // One that could not be opened is dropped, so a retry under a corrected name starts anew.
    if (status == kGroupFileCannotOpen)
        return status;
    LoadedGroups.AddTail(std::move(group));
    return status;
}

bool CNest::PromptMissingFile(CString& name, bool group, bool& asked)
{
    tarnex::IInteraction* ui = Services().Interaction;
    // `asked` belongs to the caller's whole pass, so the question comes once, not for each missing
    // file.
    if (!asked) {
        asked = true;
        const CString question = CString::Formatted(StringText(group ? kAskSearchGroupFile : kAskSearchPartFile), name);
        if (!ui || !ui->AskYesNo(question, true))
            return false;
    }
    // The nest file's folder comes first, then the folder of the last file found; the dialog opens
    // only when neither has it.
    CString found = FindInFolders(name, {tarnex::FolderPart(FilePath), lastFoundFolder_});
    if (found.IsEmpty() && ui)
        found = ui->ChooseFile(tarnex::FileNamePart(tarnex::NormalizeSeparators(name)), lastFoundFolder_,
                               group ? u"*.grp" : u"*.prt");
    if (found.IsEmpty())
        return false;
    name = found;
    // Parts moved together are then found without a dialog after the first.
    lastFoundFolder_ = tarnex::FolderPart(found);
    return true;
}

int CNest::LoadAllParts()
{
    // Both lists are emptied first, so pointers obtained from FindPart or FindGroup earlier must
    // not be used after this.
    LoadedParts.RemoveAll();
    LoadedGroups.RemoveAll();
    // A failure does not end the pass: results of success, 228, success return 228, and of two
    // failures the later one is returned.
    int last = tarnex::kStatusSuccess;
    bool asked = false;
    auto loadPartNamed = [&](CString& name) {
        int status = LoadPart(name, false);
        // Each missing file is looked for once; a file found but still unreadable gives its status.
        if (status == kPartFileCannotOpen && PromptMissingFile(name, false, asked))
            status = LoadPart(name, false);
        return status;
    };
    if (GridNest) {
        for (CGridPartEntry* g : GridPartList) {
            const int status = loadPartNamed(g->Name);
            if (status != tarnex::kStatusSuccess)
                last = status;
        }
    } else {
        for (CPartEntry* e : PartList) {
            int status;
            if (e->IsGroup) {
                status = LoadGroupOfEntry(*e, false);
                if (status == kGroupFileCannotOpen && PromptMissingFile(e->Name, true, asked))
                    status = LoadGroupOfEntry(*e, false);
            } else {
                status = loadPartNamed(e->Name);
            }
            if (status != tarnex::kStatusSuccess)
                last = status;
        }
    }
    if (NestParms && NestParms->IgnoreTabs)
        for (CPart* p : LoadedParts)
            p->RemoveAllTabs();
    return last;
}

int CNest::PrepareSheets()
{
    for (CSheetEntry* s : SheetList) {
        s->NeedsReposition = 0;
        const int status = LoadSheet(*s);
        if (status != tarnex::kStatusSuccess)
            return status;
    }
    return tarnex::kStatusSuccess;
}

int CNest::LoadSheet(CSheetEntry& entry)
{
    const tarnex::part::CPartServices& ps = PartServicesOf(Services());
    const SheetEtchIdSettings* etch = NestParms ? &NestParms->EtchIDParms : nullptr;
    entry.FreeSheet();
    entry.Sheet = std::make_unique<CSheet>();
    CSheet& sheet = *entry.Sheet;
    // A remnant brings its own shape from its file, so no margins, ID field or clamp zones are
    // added to it.
    if (entry.Remnant)
        return sheet.Load(FindNamedFile(entry.GetBaseName()), ps).status;
    const float L = entry.Length, W = entry.Width;
    sheet.SetRectangle(L, W);
    float x0 = 0, y0 = 0; // the shift of the usable rectangle when the sheet is moved
    const CConfigData* config = Services().Config;
    if (config && config->LocateSheetAtMax) {
        // The rectangle moves so that its upper corner is at the configured point; a 3000 long
        // sheet with LocateSheetX 3050 starts at x0 = 50.
        sheet.MoveMaxCornerTo(config->LocateSheetX, config->LocateSheetY, ps);
        x0 = config->LocateSheetX - L;
        y0 = config->LocateSheetY - W;
    }
    // Takes corners in sheet coordinates from 0, and adds the shift so that margins and the ID
    // field follow a moved sheet.
    auto addVoid = [&](float x1, float y1, float x2, float y2) {
        sheet.AddRectVoid(x1 + x0, y1 + y0, x2 + x0, y2 + y0, 1, ps);
    };
    if (entry.XMin > 0)
        addVoid(0, 0, entry.XMin, W);
    if (entry.XMax > 0)
        addVoid(L - entry.XMax, 0, L, W);
    // The lower and upper strips run between the side strips, not across them: with L 3000, XMin
    // 10 and XMax 20 they reach from 10 to 2980.
    if (entry.YMin > 0)
        addVoid(entry.XMin, 0, L - entry.XMax, entry.YMin);
    if (entry.YMax > 0)
        addVoid(entry.XMin, W - entry.YMax, L - entry.XMax, W);
    if (etch && etch->Status) {
        const float h = etch->Height, w = etch->Width;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        // Values above 7 fall back to 0, which like any unlisted value takes the lower left
        // corner. Places 3 and 7 lie halfway along the right and left edges and are turned, so the
        // height counts along X and the width along Y.
        switch (etch->Location > 7 ? 0 : etch->Location) {
        case 1:
            // Centred with 0.1 to spare at each end: L 100 and w 20 give 39.9 to 60.1.
            x1 = (L - w) / 2 - 0.1f, x2 = x1 + w + 0.2f, y1 = entry.YMin, y2 = y1 + h + 0.2f;
            break;
        case 2:
            x1 = L - entry.XMax - w - 0.2f, x2 = x1 + w + 0.2f, y1 = entry.YMin, y2 = y1 + h + 0.2f;
            break;
        case 3:
            x2 = L - entry.XMax, x1 = x2 - h - 0.2f, y1 = (W - w) / 2 - 0.1f, y2 = y1 + w + 0.2f;
            break;
        case 4:
            x1 = L - entry.XMax - w - 0.2f, x2 = x1 + w + 0.2f, y2 = W - entry.YMax, y1 = y2 - h - 0.2f;
            break;
        case 5:
            x1 = (L - w) / 2 - 0.1f, x2 = x1 + w + 0.2f, y2 = W - entry.YMax, y1 = y2 - h - 0.2f;
            break;
        case 6:
            x1 = entry.XMin + 0.1f, x2 = x1 + w + 0.2f, y2 = W - entry.YMax, y1 = y2 - h - 0.2f;
            break;
        case 7:
            x1 = entry.XMin, x2 = x1 + h + 0.2f, y1 = (W - w) / 2 - 0.1f, y2 = y1 + w + 0.2f;
            break;
        default:
            x1 = entry.XMin, x2 = x1 + w + 0.2f, y1 = entry.YMin, y2 = y1 + h + 0.2f;
            break;
        }
        addVoid(x1, y1, x2, y2);
    }
    if (entry.ClampsEnabled) {
        for (const CClampZone& z : entry.ClampZones) {
            if (!z.Enabled)
                continue;
            const float zx1 = z.XMin, zy1 = z.YMin, zx2 = z.XMax, zy2 = z.YMax;
            sheet.AddRectVoid(zx1, zy1, zx2, zy2, 1, ps);
        }
    }
    return tarnex::kStatusSuccess;
}

void CNest::GetTotalRunTime(int& hours, int& minutes, int& seconds) const
{
    GetTotalRunTime(hours, minutes, seconds, tarnex::nest::CLayoutChoice::Valid(*this));
}

void CNest::GetTotalRunTime(int& hours, int& minutes, int& seconds, const tarnex::nest::CLayoutChoice& layouts) const
{
    // The pallet exchange is the per-sheet handling time, kept in milliseconds.
    const double handling = Services().Config ? double(Services().Config->PalletExchangeTime / 1000) : 0.0;
    // Handling counts once per sheet cut, not per layout: 30 s handling and 90.4 s running over 3
    // copies make 361.2 s.
    double total = 0;
    for (const CNestLayout* l : LayoutList)
        if (layouts.Has(*l))
            total += (handling + l->RunTime) * l->Copies;
    // Rounded once, so that 359.6 s is 6 min. 0 sec., not 5 min. 60 sec.
    const long long whole = static_cast<long long>(total + 0.5);
    hours = int(whole / 3600);
    minutes = int(whole / 60 % 60);
    seconds = int(whole % 60);
}

void CNest::CollectSheetQuantities(CTypedPtrList<CSheetQuantity>& list) const
{
    CollectSheetQuantities(list, tarnex::nest::CLayoutChoice::Valid(*this));
}

void CNest::CollectSheetQuantities(CTypedPtrList<CSheetQuantity>& list,
                                   const tarnex::nest::CLayoutChoice& layouts) const
{
    for (const CNestLayout* l : LayoutList) {
        if (!layouts.Has(*l))
            continue;
        // Copies of one sheet differ only in the suffix, so stripping it brings them into one row;
        // the entry is still looked up by the full name.
        const CString base = StripCopySuffix(l->Sheet);
        const CSheetEntry* entry = FindSheetEntry(l->Sheet);
        const int32_t grain = entry ? entry->Grain : 2;
        CSheetQuantity* match = nullptr;
        for (CSheetQuantity* q : list)
            if (q->Name.EqualsNoCase(base) && q->Grain == grain)
                match = q;
        // Rows already in `list` are added to, so a caller wanting fresh counts passes an empty
        // list. Layouts of 3 and 2 copies on one sheet give Count 5.
        if (match) {
            match->Count += l->Copies;
        } else {
            auto q = std::make_unique<CSheetQuantity>();
            q->Name = base;
            q->Count = l->Copies;
            q->Grain = grain;
            list.AddTail(std::move(q));
        }
    }
}

// --- text utilities ---------------------------------------------------------------------------

uint32_t DisplayColorForId(const CString& id)
{
    static constexpr uint32_t kColors[20] = {
        0xE6194B, 0xF58231, 0xFFE119, 0xBFEF45, 0x3CB44B, 0x42D4F4, 0x4363D8, 0x911EB4, 0xF032E6, 0xA9A9A9,
        0xFABED4, 0xFFD8B1, 0xFFFAC8, 0xAAFFC3, 0xDCBEFF, 0x800000, 0x9A6324, 0x808000, 0x469990, 0x000075,
    };
    int64_t n = 0;
    // Text that is no number counts as 1. Numbers wrap over the 20 colours: 23 gives index 3, and
    // -1 gives (-1 + 20) % 20 = 19.
    if (!tarnex::ParseInt(id.ToUtf8(), n))
        n = 1;
    return kColors[size_t(((n % 20) + 20) % 20)];
}

CString ShortenTextLeft(const CString& text, int n)
{
    if (text.GetLength() <= n || n < 3)
        return text;
    // The dots take the place of three characters, keeping the length at n: "C:/Parts/Door.prt"
    // with n = 11 becomes "...Door.prt".
    return CString(u"...") + text.Right(n).Mid(3);
}

CString AxisLetter(int index) { return CString(index == 0 ? u"X" : index == 1 ? u"Y" : u"None"); }

bool CNest::PrepareTempFolder()
{
    WorkFolder = tarnex::JoinPath(tarnex::TempFolder(), CString(SilentRun ? u"NestTempA" : u"NestTemp"));
    const std::string path = tarnex::ToNative(WorkFolder);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow a link, so a link in the folder's place fails the directory test.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    // The folder must belong to this user and give no rights to group or others: mode 0700 passes,
    // 0755 leaves 055 under the mask and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}
