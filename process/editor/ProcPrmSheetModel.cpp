/*
 * Keeps two copies of a library's pages, one that the user edits and one that goes through the
 * same loading and unit conversion without edits, so that a store can tell an edit from a rounding
 * difference. LoadPages fills both from the record, RebuildPages picks the pages that fit and
 * activates one, and StorePages carries the differences back. A page takes the current display
 * units only when it is activated, so a unit change reaches the other pages later. The limit
 * checks read the live pages and therefore see edits not yet stored.
 */
#include "process/editor/ProcPrmSheetModel.h"

#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/library/ProcPrmData.h"

#include <algorithm>

namespace tarnex::process {

namespace {
bool IsRv10Style(int code) { return code == 3 || code == 12; }
bool HasSingleFocus(const CProcPrmData& r) { return r.GetLibraryFamily() == 5 || r.GetLibraryFamily() == 6; }

// Pages store whether shown or not, except for two pairs: the laser code picks one ramp page and
// the library family one focus page. LoadPages fills both of each pair, so the choice here keeps
// the unused one from writing.
void StoreAll(const CProcPrmPages& p, CProcPrmData& r)
{
    p.Pierce.Store(r);
    p.RapidPierce.Store(r);
    if (IsRv10StyleCode(r.laserCode))
        p.RampRv10.Store(r);
    else
        p.RampRv20.Store(r);
    p.Cut.Store(r);
    p.DynPower.Store(r);
    if (HasSingleFocus(r))
        p.FocusSingle.Store(r);
    else
        p.Focus.Store(r);
    p.Fabric.Store(r);
    p.Aux.Store(r);
    p.Notes.Store(r);
}
} // namespace

CProcPrmSheetModel::CProcPrmSheetModel(CProcPrmDocument& document, bool metric) : document_(document), metric_(metric)
{
    // Each page carries its own units because pages convert at different times. A calculation must
    // use the Units of the page its value comes from.
    const CPageUnits units = CPageUnits::Of(metric);
    Cut.Units = Pierce.Units = RapidPierce.Units = Focus.Units = FocusSingle.Units = Aux.Units = units;
    Fabric.Units = DynPower.Units = units;
    untouched_ = live_;
}

const CProcPrmData& CProcPrmSheetModel::Record() const { return document_.Record(); }

void CProcPrmSheetModel::LoadPages()
{
    const CProcPrmData& r = Record();
    const CString repaired = Pierce.Load(r);
    RapidPierce.Load(r);
    RampRv10.Load(r);
    RampRv20.Load(r);
    Cut.Load(r);
    DynPower.Load(r);
    const CString lensSingle = FocusSingle.Load(r);
    const CString lens = Focus.Load(r);
    Fabric.Load(r);
    Aux.Load(r);
    Notes.Load(r);
    // Copied only after every page is loaded, so a store right after loading finds no difference
    // but the repairs put back below.
    untouched_ = live_;
    // The repairs the loading says it makes are saved as changes.
    if (!repaired.IsEmpty()) {
        // The record's own pulse goes back into the untouched copy. Otherwise both copies would
        // hold the repaired pulse, and StorePages would see no change to save.
        untouched_.Pierce.Frequency = r.pierceInitialFrequency;
        untouched_.Pierce.Duty = r.pierceInitialDuty;
    }
    // Done without asking whether the lens changed: only a live lens that differs from the
    // record's counts as an edit.
    untouched_.Focus.Lens = untouched_.FocusSingle.Lens = r.focusLens;
    if (!repaired.IsEmpty())
        document_.Interaction().ShowMessage(repaired, MessageKind::information);
    // The lens rule stays, but the change is said and will be saved.
    const CString& lensChange = HasSingleFocus(r) ? lensSingle : lens;
    if (!lensChange.IsEmpty()) {
        document_.Interaction().ShowMessage(lensChange, MessageKind::information);
        MarkModified();
    }
}

float CProcPrmSheetModel::RampedDwell() const
{
    return IsRv10StyleCode(Record().laserCode) ? RampRv10.GetTotalTime() : RampRv20.GetTotalTime();
}

// The pierce mode comes from the live page, so an edit changes the answer before it is stored; the
// laser code and configuration come from the record.
bool CProcPrmSheetModel::IsMicroWeldMode() const
{
    const CProcPrmData& r = Record();
    return Pierce.Mode == kPierceMicroWeld && r.Config().MicroWeld && !IsRv10Style(r.laserCode);
}

bool CProcPrmSheetModel::IsLayeredFabric() const
{
    const CProcPrmData& r = Record();
    return Cut.IsLayeredFabricChecked(r) && r.Config().IsFullFeatureControl() && !IsRv10Style(r.laserCode);
}

// The set depends on live choices such as the pierce mode and dynamic power, so it has to be built
// again after one of them changes.
void CProcPrmSheetModel::RebuildPages(std::optional<ProcPage> activate)
{
    const CProcPrmData& r = Record();
    const bool microWeld = IsMicroWeldMode();
    std::vector<ProcPage> pages{ProcPage::Pierce};
    if (r.Config().RapidPierce && !microWeld)
        pages.push_back(ProcPage::RapidPierce);
    if (Pierce.Mode == kPierceRamped)
        pages.push_back(IsRv10Style(r.laserCode) ? ProcPage::RampRv10 : ProcPage::RampRv20);
    if (!microWeld)
        pages.push_back(ProcPage::Cut);
    if (IsLayeredFabric() && !microWeld)
        pages.push_back(ProcPage::Fabric);
    if (Cut.DynamicPowerControl)
        pages.push_back(ProcPage::DynPower);
    pages.push_back(HasSingleFocus(r) ? ProcPage::FocusSingle : ProcPage::Focus);
    pages.push_back(ProcPage::Aux);
    pages.push_back(ProcPage::Notes);
    // Replaced before the IsShown call below, which searches this member.
    pages_ = std::move(pages);
    // Micro weld leaves the Cut page out, so Pierce is the default there. Either way the default
    // is in the set.
    const ProcPage fallback = microWeld ? ProcPage::Pierce : ProcPage::Cut;
    ActivatePage(activate && IsShown(*activate) ? *activate : fallback);
    // Told last, so a listener finds the new set and the new active page in place.
    if (PagesChanged)
        PagesChanged();
}

bool CProcPrmSheetModel::IsShown(ProcPage page) const
{
    return std::find(pages_.begin(), pages_.end(), page) != pages_.end();
}

// Both copies convert together. If only the live one did, the rounding of the conversion would
// look like an edit.
void CProcPrmSheetModel::ActivatePage(ProcPage page)
{
    active_ = page;
    Convert(live_, page, true);
    Convert(untouched_, page, false);
}

void CProcPrmSheetModel::Convert(CProcPrmPages& p, ProcPage page, bool live)
{
    switch (page) {
    case ProcPage::Cut:
        p.Cut.SetMetric(metric_);
        if (live)
            p.Cut.UpdateDpcFeedrate(document_.Record());
        break;
    case ProcPage::Pierce:
        p.Pierce.SetMetric(metric_);
        break;
    case ProcPage::RapidPierce:
        p.RapidPierce.SetMetric(metric_);
        // The gas comes from the Pierce page of the same copy, so the untouched copy never picks
        // up an edited gas.
        p.RapidPierce.TakeGas(p.Pierce);
        break;
    case ProcPage::Focus:
        p.Focus.SetMetric(metric_);
        break;
    case ProcPage::FocusSingle:
        p.FocusSingle.SetMetric(metric_);
        break;
    case ProcPage::Aux:
        p.Aux.SetMetric(metric_);
        break;
    case ProcPage::Fabric:
        p.Fabric.SetMetric(metric_);
        break;
    case ProcPage::DynPower:
        p.DynPower.SetMetric(metric_);
        p.DynPower.ShowFeedrate(Record());
        break;
    default:
        break;
    }
}

// Pages without a case here, such as Notes and Fabric, answer with an empty check and so refuse
// nothing.
CPageCheck CProcPrmSheetModel::CheckPage(ProcPage page, bool saving) const
{
    switch (page) {
    case ProcPage::Cut:
        return Cut.Check(*this, saving);
    case ProcPage::Pierce:
        return Pierce.Check(*this, saving);
    case ProcPage::RapidPierce:
        return RapidPierce.Check(*this, saving);
    case ProcPage::Focus:
        return Focus.Check(*this, saving);
    case ProcPage::FocusSingle:
        return FocusSingle.Check(*this, saving);
    case ProcPage::Aux:
        return Aux.Check(*this, saving);
    case ProcPage::DynPower:
        return DynPower.Check(*this, saving);
    case ProcPage::RampRv10:
        return RampRv10.Check();
    default:
        return {};
    }
}

// A page outside the set is ignored: the active page stays, and the answer is the same as for a
// switch that worked.
CPageCheck CProcPrmSheetModel::SetActive(ProcPage page)
{
    if (page == active_)
        return {};
    if (CPageCheck check = CheckPage(active_, false); !check.Passed())
        return check;
    if (IsShown(page))
        ActivatePage(page);
    return {};
}

void CProcPrmSheetModel::SetMetric(bool metric)
{
    metric_ = metric;
    ActivatePage(active_);
}

CPageCheck CProcPrmSheetModel::StorePages()
{
    // Only the active page needs the check, since SetActive checks the others as they are left. A
    // refusal returns before the record is touched.
    if (CPageCheck check = CheckPage(active_, true); !check.Passed())
        return check;
    CProcPrmData& r = document_.Record();
    // Both copies start from the record and take the same conversions, so rounding cancels out. If
    // 0.1 came back as 0.0999 from both, the record would keep 0.1.
    CProcPrmData edited(r), untouched(r);
    StoreAll(live_, edited);
    StoreAll(untouched_, untouched);
    r.TakeChanged(untouched, edited);
    // The record now holds what the pages show: the next store takes only later edits.
    untouched_ = live_;
    return {};
}

bool CProcPrmSheetModel::StoreOrSay()
{
    const CPageCheck check = StorePages();
    if (!check.Passed())
        document_.Interaction().ShowMessage(check.Message, MessageKind::warning);
    return check.Passed();
}

float CProcPrmSheetModel::GetThickness() const { return float(Cut.Thickness / Cut.Units.L); }

// The -1 stands where GetMaxPierceStandoff passes a pierce mode.
float CProcPrmSheetModel::GetMaxCutStandoff() const { return Record().GetMaxStandoff(GetThickness(), Cut.UseHss, -1); }

float CProcPrmSheetModel::GetMaxScanStandoff() const { return Record().GetMaxStandoff(GetThickness(), true, -1); }

float CProcPrmSheetModel::GetMaxPierceStandoff(int pierceMode) const
{
    return Record().GetMaxStandoff(GetThickness(), Cut.UseHss, pierceMode);
}

double CProcPrmSheetModel::CheckZTravel(CString& message) const
{
    message.Empty();
    // In inches, with 0.001 of tolerance: for material 0.5 thick the limit is 2.001, so a
    // stand-off of 2.0 passes and 2.01 is reported.
    const double limit = 2.5 - GetThickness() + 0.001;
    struct StandOff {
        double shown;
        double factor;
        const char16_t* label;
    };
    std::vector<StandOff> standOffs;
    // Mode 0 adds no pierce stand-off, modes 1 to 5 add both ends, and higher modes only the
    // start.
    if (Pierce.Mode > 0) {
        standOffs.push_back({Pierce.StandOffFrom, Pierce.Units.L, u"pierce"});
        if (Pierce.Mode <= 5)
            standOffs.push_back({Pierce.StandOffTo, Pierce.Units.L, u"pierce"});
    }
    standOffs.push_back({RapidPierce.StandOff, RapidPierce.Units.L, u"rapid pierce"});
    standOffs.push_back({Cut.StandOff, Cut.Units.L, u"cut"});
    standOffs.push_back({Cut.OptionalStandOff, Cut.Units.L, u"optional cut"});
    standOffs.push_back({Aux.ScanX, Aux.Units.L, u"edge detect X scan"});
    standOffs.push_back({Aux.ScanY, Aux.Units.L, u"edge detect Y scan"});
    for (const StandOff& s : standOffs) {
        // Compared in inches, but reported as shown on its page. The order of the list decides
        // which one is named when several are too high.
        if (s.shown / s.factor > limit) {
            message = CString::Formatted(
                CString(u"%.3f %s standoff with this material on the upper pallet would exceed Z axis travel."),
                s.shown, CString(s.label));
            return s.shown;
        }
    }
    return 0;
}

void CProcPrmSheetModel::MarkModified() { document_.Change(CProcPrmDocument::kChangeContents); }

} // namespace tarnex::process
