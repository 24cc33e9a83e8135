/*
 * Chooses the editor pages that belong to a machine type and moves values between those pages and
 * a working copy of the configuration. The constructor copies the live configuration into `work_`;
 * ReloadPages fills the page models from it, StorePages collects their values back, and ApplyAll
 * saves the copy before Commit assigns it to the live one. The page lists come from free functions
 * that depend on the type number alone, while the class holds the current list and the type it was
 * built for. The callbacks set in the constructor answer from `work_` until they are replaced.
 */
#include "config/editor/ConfigEditorModel.h"

#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "platform/Interaction.h"

#include <algorithm>
#include <utility>

namespace tarnex::config {

namespace {

// The numeric value of a ConfigPage is the index into the table of these rows, so a page inserted
// in the enum needs its row at the same position. A row left out at the end would still compile,
// as dialog 0 with a null caption.
struct PageRow {
    int dialog;
    const char16_t* caption;
};

// In the order of ConfigPage.
constexpr PageRow kPages[kConfigPageCount] = {
    {107, u"Machine Config"},
    {2526, u"Preferences"},
    {108, u"Common Posting Options - 1"},
    {109, u"Common Posting Options - 2"},
    {2505, u"Process Parameters"},
    {2510, u"Posting Options RV-20"},
    {2538, u"Posting Options RV70"},
    {2509, u"Posting Options RV-10"},
    {2520, u"Posting Options RV-30"},
    {2511, u"Time Study Parameters"},
    {2512, u"Time Study Parameters"},
    {2544, u"KV Fiber Options"},
    {2539, u"Time Study Parameters"},
    {2506, u"Production Report"},
    {2533, u"Posting Options - 1"},
    {2534, u"Posting Options - 2"},
};

using P = ConfigPage;

bool Has(int type, uint32_t trait) { return MachineTypeHas(type, trait); }

// The posting and time-study pages of a type that is neither the generic post, the fiber
// machine nor RV70: the RV-20 family, RV-10 or RV-30 pair.
std::pair<P, P> PostAndTimes(int type)
{
    // Both pairs share the FanucTimes page; only the posting page differs. Type 3 gives PostRV10
    // with FanucTimes, type 4 gives PostRV30 with FanucTimes.
    if (type == 1 || type == 3)
        return {P::PostRV10, P::FanucTimes};
    if (type == 2 || type == 4)
        return {P::PostRV30, P::FanucTimes};
    return {P::PostRV20, P::TimeStudy};
}

// The pages a type change adds, in order.
std::vector<P> AddedFor(int type)
{
    // Each list ends with Preferences, because MachineTypeSwap removes that page on every real
    // change and relies on this function to bring it back.
    if (type == 11)
        return {P::SimplePost1, P::SimplePost2, P::Preferences};
    if (type == 15)
        return {P::KVFiberOpts, P::Preferences};
    if (type == 14)
        return {P::RV70TimeStudy, P::PostRV70, P::CommPost1, P::CommPost2, P::Preferences};
    const auto [post, times] = PostAndTimes(type);
    return {times, post, P::CommPost1, P::CommPost2, P::Preferences};
}

} // namespace

int PageDialogId(ConfigPage page) { return kPages[static_cast<int>(page)].dialog; }

CString PageCaption(ConfigPage page) { return CString(kPages[static_cast<int>(page)].caption); }

// Only the PostRV20 page is retitled. The tests run from top to bottom and the first match wins,
// so a type with several of these traits takes the title of the earliest test, and one that
// matches none keeps the caption of the table.
CString PageTitle(ConfigPage page, int machineType)
{
    if (page != P::PostRV20)
        return PageCaption(page);
    if (Has(machineType, kTraitRV30Pc))
        return u"Posting Options RV-30";
    if (Has(machineType, kTraitRV40))
        return u"Posting Options RV-40";
    if (IsMachine(machineType, MachineKind::KVBeamora))
        return u"Posting Options KV Beamora";
    if (Has(machineType, kTraitFiber))
        return u"Posting Options RV-60";
    if (IsMachine(machineType, MachineKind::RV50Prc))
        return u"Posting Options RV-50";
    return PageCaption(page);
}

std::vector<ConfigPage> PagesAtOpen(int machineType)
{
    // These three pages belong to every type and are not touched by MachineTypeSwap, so they stay
    // in front when the rest is exchanged.
    std::vector<P> pages = {P::Machine, P::ProcParm, P::ReportOpts};
    std::vector<P> more;
    if (IsMachine(machineType, MachineKind::GenericPost))
        more = {P::Preferences, P::SimplePost1, P::SimplePost2};
    else if (IsMachine(machineType, MachineKind::KVFiber))
        more = {P::Preferences, P::KVFiberOpts};
    else if (IsMachine(machineType, MachineKind::RV70))
        more = {P::PostRV70, P::RV70TimeStudy, P::CommPost1, P::CommPost2, P::Preferences};
    else {
        const auto [post, times] = PostAndTimes(machineType);
        more = {times, post, P::CommPost1, P::CommPost2, P::Preferences};
    }
    pages.insert(pages.end(), more.begin(), more.end());
    return pages;
}

// The removed list has to cover the whole type-dependent set of the old type, or a page would be
// left over beside the new ones. From type 1 to type 11, Preferences, CommPost1, CommPost2,
// PostRV10 and FanucTimes go, and SimplePost1, SimplePost2 and Preferences come.
PageSwap MachineTypeSwap(int oldType, int newType)
{
    PageSwap swap;
    if (oldType == newType)
        return swap;
    swap.removed.push_back(P::Preferences);
    if (oldType == 11)
        swap.removed.insert(swap.removed.end(), {P::SimplePost1, P::SimplePost2});
    else if (oldType == 15)
        swap.removed.push_back(P::KVFiberOpts);
    else {
        swap.removed.insert(swap.removed.end(), {P::CommPost1, P::CommPost2});
        if (oldType == 14)
            swap.removed.insert(swap.removed.end(), {P::PostRV70, P::RV70TimeStudy});
        else {
            const auto [post, times] = PostAndTimes(oldType);
            swap.removed.insert(swap.removed.end(), {post, times});
        }
    }
    swap.added = AddedFor(newType);
    return swap;
}

// The order may name pages that are not shown for the type, such as the common posting pages of a
// generic post; StorePages passes over those without a model.
std::vector<ConfigPage> ApplyOrder(int machineType)
{
    std::vector<P> order = {P::Machine, P::CommPost1, P::CommPost2, P::ProcParm};
    if (Has(machineType, kTraitRV10))
        order.push_back(P::PostRV10);
    if (Has(machineType, kTraitRV30))
        order.push_back(P::PostRV30);
    // The RV-10 and RV-30 tests above are independent and may both add a page, while this chain
    // takes one branch at most. The full-feature trait is asked first, so the older trait counts
    // only for types without it.
    if (Has(machineType, kTraitFullFeature)) {
        if (IsMachine(machineType, MachineKind::RV70))
            order.insert(order.end(), {P::PostRV70, P::RV70TimeStudy});
        else
            order.insert(order.end(), {P::PostRV20, P::TimeStudy});
    } else if (IsMachine(machineType, MachineKind::GenericPost))
        order.insert(order.end(), {P::SimplePost1, P::SimplePost2});
    else if (IsMachine(machineType, MachineKind::KVFiber))
        order.push_back(P::KVFiberOpts);
    else if (MachineTypeHas(machineType, kTraitOlder))
        order.push_back(P::FanucTimes);
    order.insert(order.end(), {P::ReportOpts, P::Preferences});
    return order;
}

std::vector<ConfigPage> LoadOrder()
{
    return {P::Machine,       P::CommPost1,   P::CommPost2,   P::ProcParm,   P::PostRV20,   P::PostRV30,
            P::PostRV10,      P::PostRV70,    P::ReportOpts,  P::TimeStudy,  P::FanucTimes, P::KVFiberOpts,
            P::RV70TimeStudy, P::Preferences, P::SimplePost1, P::SimplePost2};
}

// When the result is false, `page` is left unassigned and must not be read.
bool TimeStudyPageOf(int machineType, ConfigPage& page)
{
    // The range check is needed because PostAndTimes accepts any number and would answer TimeStudy
    // for an unknown type.
    if (IsMachine(machineType, MachineKind::GenericPost) || IsMachine(machineType, MachineKind::KVFiber) ||
        machineType < 0 || machineType >= kMachineTypeCount)
        return false;
    page = IsMachine(machineType, MachineKind::RV70) ? P::RV70TimeStudy : PostAndTimes(machineType).second;
    return true;
}

CConfigEditorModel::CConfigEditorModel(CConfigData& live, IInteraction& interaction, bool inches)
    : live_(live), work_(live), interaction_(interaction), inches_(inches)
{
    // The callbacks capture `this`, so a copy of the model would still answer from the original
    // object's working copy.
    MachineType = [this] { return work_.MachineType; };
    TableSize = [this] { return work_.TableSize; };
    TravelLimits = [this] { return Travel{work_.TravelMinX, work_.TravelMaxX, work_.TravelMinY, work_.TravelMaxY}; };
    GetSorterOptions = [this] {
        return SorterOptions{work_.OneFilePerSheet, work_.SheetSubprograms, work_.M50AtProgramStart,
                             work_.M50AtProgramEnd, work_.M50AtSheetStart,  work_.M50AtSheetEnd};
    };
    // The indexes follow the order in which GetSorterOptions fills the array; both have to change
    // together.
    SetSorterOptions = [this](const SorterOptions& o) {
        work_.OneFilePerSheet = o[0];
        work_.SheetSubprograms = o[1];
        work_.M50AtProgramStart = o[2];
        work_.M50AtProgramEnd = o[3];
        work_.M50AtSheetStart = o[4];
        work_.M50AtSheetEnd = o[5];
    };
    SorterInterfaceOn = [this] { return work_.TovelInterface != 0 || work_.SorterInterface != 0; };
    FastPackMachine = [this] { return work_.FastPackMachine; };
    LookAheadControl = [this] { return work_.LookAheadControl; };
    MacroExecutor = [this] { return work_.MacroExecutor; };
    ProbeAvailable = [this] {
        return work_.OpticalProbe != 0 || (work_.IsRV30Control() && work_.ProbeAlignMacro != 0);
    };
    // Coordinates between parts are required. If part subprograms are on as well, only coordinate
    // mode 2 without a grid macro qualifies: mode 2 with GridMacro 0 gives true, mode 2 with
    // GridMacro 1 or any other mode gives false.
    MacroPositioningAvailable = [this] {
        return work_.BetweenPartsCoords != 0 &&
               !(work_.PartSubprograms != 0 && (work_.PartSubprogramCoords != 2 || work_.GridMacro != 0));
    };
    FeedrateMode = [this] { return work_.FeedrateMode; };
    SetFeedrateMode = [this](int mode) { work_.FeedrateMode = mode; };
    shownType_ = work_.MachineType;
    pages_ = PagesAtOpen(shownType_);
}

// The pointer is kept as given, so it has to be set to null here before the model is destroyed.
// Loading, storing and filling in defaults skip a page whose pointer is null.
void CConfigEditorModel::SetPageModel(ConfigPage page, IConfigPageModel* model)
{
    models_[static_cast<int>(page)] = model;
}

IConfigPageModel* CConfigEditorModel::PageModel(ConfigPage page) const { return models_[static_cast<int>(page)]; }

// `oldType` should be the type now shown, since it decides which pages are taken out; a listed
// page that is not present is simply ignored. Pages that stay keep their relative order and the
// new ones follow them. The machine type in the working copy is not changed here.
PageSwap CConfigEditorModel::ChangeMachineType(int oldType, int newType)
{
    PageSwap swap = MachineTypeSwap(oldType, newType);
    if (swap.removed.empty() && swap.added.empty())
        return swap;
    std::vector<P> pages;
    for (P page : pages_)
        if (std::find(swap.removed.begin(), swap.removed.end(), page) == swap.removed.end())
            pages.push_back(page);
    pages.insert(pages.end(), swap.added.begin(), swap.added.end());
    pages_ = std::move(pages);
    shownType_ = newType;
    // Called after the list and the shown type are updated, so a handler that asks the model sees
    // the new state.
    if (PagesSwapped)
        PagesSwapped(swap);
    return swap;
}

void CConfigEditorModel::StorePages()
{
    // The machine page goes first because its store can change `work_.MachineType`, which
    // ApplyOrder reads below. The loop then leaves it out so that it is not stored twice.
    if (IConfigPageModel* machine = PageModel(P::Machine))
        machine->StoreToConfig(work_);
    for (P page : ApplyOrder(work_.MachineType))
        if (page != P::Machine)
            if (IConfigPageModel* model = PageModel(page))
                model->StoreToConfig(work_);
}

// The save works on the copy, so a failure returns before Commit has touched the live
// configuration. The values just stored remain in the copy and the modified flag stays as it was.
bool CConfigEditorModel::ApplyAll()
{
    StorePages();
    if (!work_.Save(&interaction_))
        return false;
    Commit();
    SetModified(false);
    return true;
}

void CConfigEditorModel::Commit()
{
    live_ = work_;
    // The next start opens this configuration from this folder.
    CLaserReg& settings = live_.SettingsRecord();
    // Written after the assignment above, which would otherwise overwrite what was set in the live
    // configuration.
    settings.ConfigPath = live_.ConfigFolder;
    settings.LastConfig = live_.Name;
    if (Applied)
        Applied();
}

void CConfigEditorModel::ReloadPages()
{
    // Pages that are not shown are loaded too, so a later type change finds them holding current
    // values.
    for (P page : LoadOrder())
        if (IConfigPageModel* model = PageModel(page))
            model->LoadFromConfig(work_);
    // `shownType_` still names the type before the load, which makes it the old side of the swap;
    // equal types change nothing. The flag is cleared last, so a change reported while the pages
    // load does not remain.
    ChangeMachineType(shownType_, work_.MachineType);
    SetModified(false);
}

void CConfigEditorModel::FillTimeStudyDefaults(int machineType, int tableSize)
{
    ConfigPage page;
    if (!TimeStudyPageOf(machineType, page))
        return;
    // The defaults go into the page's model only; they reach the working copy with the next
    // StorePages.
    if (IConfigPageModel* model = PageModel(page))
        model->SetDefaultsFor(machineType, tableSize, FastPackMachine());
}

// The handler runs only when the flag really changes, and after it is set, so repeated edits do
// not call it again.
void CConfigEditorModel::SetModified(bool modified)
{
    const bool changed = modified_ != modified;
    modified_ = modified;
    if (changed && ModifiedChanged)
        ModifiedChanged(modified_);
}

} // namespace tarnex::config
