/*
 * Edits the focus positions, lens and nozzle of a process record on two pages: one with near and
 * far positions and assist gas pressures, the other with a single focus and the two ends of a
 * ramp. Load turns the record's values into display units, Store turns them back, and Check
 * compares them with the record's limits in display units. Both pages write some of the same
 * record fields, so where both are stored the later one counts. ShowsFocusTable decides whether
 * focus limits apply and which graphs are offered.
 */
#include "process/editor/FocusPages.h"

#include "config/ConfigData.h"
#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/ProcPrmData.h"

#include <algorithm>
#include <cmath>

namespace tarnex::process {

namespace {

constexpr int kIdPierceNear = 8109, kIdPierceFar = 8110, kIdRamp = 8129, kIdCutNear = 8099, kIdCutFar = 8114;
constexpr int kIdPressure1Near = 8070, kIdPressure1Far = 8071, kIdPressure2Near = 8072, kIdPressure2Far = 8073;
constexpr int kIdNozzle = 8157, kIdRampFrom = 8183, kIdRampTo = 8182, kIdCutFocus = 8181;

// Where this is false, Check on either page skips the focus limits and the graph has no focus
// views.
bool ShowsFocusTable(const CProcPrmData& r)
{
    return r.Config().IsFullFeatureControl() && !IsRv10StyleCode(r.laserCode);
}
CString PleaseSelectNozzle() { return CString(u"Please select a nozzle tip."); }

} // namespace

// Builds the list in a fixed order: the given nozzles, "Don't care", then the current name if it
// was not found. With nozzles A and B, a current "b" selects index 1, while a current "C" is added
// as the fourth entry and selected at index 3.
CNozzleChoices NozzleChoices(const std::vector<CString>& nozzles, const CString& current)
{
    CNozzleChoices choices;
    // At most 51 names are taken, each cut to 32 characters before it is compared. A current name
    // that is longer, or stands further down the list, is therefore not matched here and is added
    // at the end. Of equal names the first is selected.
    for (size_t i = 0; i < nozzles.size() && i < 51; ++i) {
        choices.Names.push_back(nozzles[i].Left(32));
        if (choices.Selected < 0 && choices.Names.back().CompareNoCase(current) == 0)
            choices.Selected = int(i);
    }
    const CString dontCare(u"Don't care");
    choices.Names.push_back(dontCare);
    if (current == dontCare)
        choices.Selected = int(choices.Names.size()) - 1;
    // Selects the first nozzle, or "Don't care" when the list of nozzles is empty.
    if (current == CString(u"None specified"))
        choices.Selected = 0;
    // Adding the unknown name lets the record keep its nozzle even if the list does not have it.
    // An empty name adds nothing.
    if (choices.Selected < 0 && !current.IsEmpty()) {
        choices.Names.push_back(current);
        choices.Selected = int(choices.Names.size()) - 1;
    }
    return choices;
}

// The second part of a pair is the lens number the record stores, which is not the position in the
// list: without lens 2, lens 3 stands at index 2.
std::vector<std::pair<CString, int>> LensChoices(const CProcPrmData& r, bool metric)
{
    std::vector<std::pair<CString, int>> lenses = {{FormatLensName(0, metric, 0), 0},
                                                   {FormatLensName(1, metric, 1), 1}};
    if (IsRV40FiberOrPrcMachine(r.Config()))
        lenses.push_back({FormatLensName(2, metric, 0), 2});
    lenses.push_back({FormatLensName(3, metric, 0), 3});
    return lenses;
}

// Lens 2 is kept only if both the machine and the laser code allow it, and otherwise becomes lens
// 1. Other numbers pass through untested.
int LoadedLens(const CProcPrmData& r)
{
    if (r.focusLens == 2 && !(IsRV40FiberOrPrcMachine(r.Config()) && !IsRv10StyleCode(r.laserCode)))
        return 1;
    return r.focusLens;
}

// Both lenses are named in inch form, whatever units the page shows.
CString LensChangeMessage(int stored, int loaded)
{
    const auto name = [](int lens) { return FormatLensName(lens, false, lens == 1 ? 1 : 0); };
    return CString(u"This machine does not take the ") + name(stored) +
           CString(u" of this file; it was changed to the ") + name(loaded) + CString(u".");
}

// The focus page.

CString CFocusPage::Load(const CProcPrmData& r)
{
    // Units must be set before the call, as it supplies the factors. Lengths stay fractional,
    // while pressures are rounded to whole display units.
    PierceNear = float(r.pierceFocusRampFrom * Units.L);
    PierceFar = float(r.pierceFocusFar * Units.L);
    Ramp = float(r.pierceFocusRamp * Units.L);
    CutNear = float(r.cutFocus * Units.L);
    CutFar = float(r.cutFocusFar * Units.L);
    Pressure1Near = RoundedTimes(r.nearFieldPressure, Units.P);
    Pressure1Far = RoundedTimes(r.farFieldPressure, Units.P);
    Pressure2Near = RoundedTimes(r.nearFieldOptionalPressure, Units.P);
    Pressure2Far = RoundedTimes(r.farFieldOptionalPressure, Units.P);
    DagMode = int(r.focusPressureMode);
    Nozzle = r.nozzleName;
    Lens = LoadedLens(r);
    // A text comes back only when the lens was replaced. The record itself still holds the old
    // lens until Store writes the new one.
    return Lens != r.focusLens ? LensChangeMessage(r.focusLens, Lens) : CString();
}

void CFocusPage::Store(CProcPrmData& r) const
{
    r.pierceFocusRampFrom = float(PierceNear / Units.L);
    r.pierceFocusFar = float(PierceFar / Units.L);
    r.pierceFocusRamp = float(Ramp / Units.L);
    r.cutFocus = float(CutNear / Units.L);
    r.cutFocusFar = float(CutFar / Units.L);
    // The record keeps whole psi, so a metric pressure may shift: 100 kPa is about 14.504 psi, is
    // stored as 15 and loads again as 103 kPa.
    r.nearFieldPressure = uint32_t(std::lround(Pressure1Near / Units.P));
    r.farFieldPressure = uint32_t(std::lround(Pressure1Far / Units.P));
    r.nearFieldOptionalPressure = uint32_t(std::lround(Pressure2Near / Units.P));
    r.farFieldOptionalPressure = uint32_t(std::lround(Pressure2Far / Units.P));
    r.focusPressureMode = uint32_t(DagMode);
    r.focusLens = Lens;
    r.nozzleName = Nozzle;
}

void CFocusPage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    // The pressure factor below depends on the target units alone, so without this return a second
    // call with the same setting would convert the pressures twice.
    if (to.IsMetric() == Units.IsMetric())
        return;
    const double b = Units.LengthTo(to);
    const double c = metric ? CPageUnits::kKpa : kPsiPerKpa;
    for (float* length : {&PierceNear, &PierceFar, &Ramp, &CutNear, &CutFar})
        *length = float(*length * b);
    // Each switch rounds the pressures again, so going to the other units and back need not give
    // the same number.
    for (uint32_t* pressure : {&Pressure1Near, &Pressure1Far, &Pressure2Near, &Pressure2Far})
        *pressure = RoundedTimes(*pressure, c);
    Units = to;
}

// The ramp is an offset applied to near and far alike, and both must stay within the focus range.
// With a range of -10 to 10, near -2 and far 4, the lower limits are -8 and -14 and the upper ones
// 12 and 6, so the ramp may run from -8 to 6.
std::pair<double, double> CFocusPage::RampLimits(const CProcPrmData& r) const
{
    const double low = r.GetMinFocus() * Units.L, high = r.GetMaxFocus() * Units.L;
    return {std::max(low - PierceNear, low - PierceFar), std::min(high - PierceNear, high - PierceFar)};
}

// Stops at the first refusal, so the order of the tests decides which control is reported.
CPageCheck CFocusPage::Check(const CProcPrmSheetModel& sheet, bool saving) const
{
    const CProcPrmData& r = sheet.Record();
    if (ShowsFocusTable(r)) {
        const int decimals = Units.LengthDecimals();
        const double low = r.GetMinFocus() * Units.L, high = r.GetMaxFocus() * Units.L;
        const std::pair<int, float> values[] = {
            {kIdPierceNear, PierceNear}, {kIdPierceFar, PierceFar}, {kIdCutNear, CutNear}, {kIdCutFar, CutFar}};
        for (const auto& [id, value] : values)
            if (OutsideShown(value, low, high, decimals))
                return Refuse(id, FloatRangeMessage(low, high, decimals));
        // Near and far are tested before this because the ramp limits are computed from them.
        const auto [rampLow, rampHigh] = RampLimits(r);
        if (OutsideShown(Ramp, rampLow, rampHigh, decimals))
            return Refuse(kIdRamp, FloatRangeMessage(rampLow, rampHigh, decimals));
    }
    // The setting is read from the Cut page, not from the record, so a change there counts before
    // it is stored. With it off the pressures are not tested.
    if (sheet.Cut.DynamicAssistGas) {
        const long low = std::lround(r.GetMinGasPressure() * Units.P);
        const long high = std::lround(r.GetMaxGasPressure(false) * Units.P);
        std::vector<std::pair<int, uint32_t>> pressures = {{kIdPressure1Near, Pressure1Near},
                                                           {kIdPressure1Far, Pressure1Far}};
        // The second pair of pressures is left untested for RV-10 style codes.
        if (!IsRv10StyleCode(r.laserCode)) {
            pressures.push_back({kIdPressure2Near, Pressure2Near});
            pressures.push_back({kIdPressure2Far, Pressure2Far});
        }
        for (const auto& [id, value] : pressures)
            if (long(value) < low || long(value) > high)
                return Refuse(id, IntRangeMessage(low, high));
    }
    // A missing nozzle blocks saving alone; the page can still be checked for other purposes
    // without one.
    if (saving && Nozzle.IsEmpty())
        return Refuse(kIdNozzle, PleaseSelectNozzle());
    return {};
}

// The single focus page.

CString CFocusSinglePage::Load(const CProcPrmData& r)
{
    RampFrom = float(r.pierceFocusRampFrom * Units.L);
    // The record holds the ramp as a distance from its start, but the page shows where it ends: a
    // start of 0.1 and a ramp of -0.3 show as an end of -0.2.
    RampTo = float((r.pierceFocusRampFrom + r.pierceFocusRamp) * Units.L);
    CutFocus = float(r.cutFocus * Units.L);
    Nozzle = r.nozzleName;
    Lens = LoadedLens(r);
    return Lens != r.focusLens ? LensChangeMessage(r.focusLens, Lens) : CString();
}

// The far positions, the pressures and the pressure mode are not shown on this page and stay as
// the record has them.
void CFocusSinglePage::Store(CProcPrmData& r) const
{
    r.cutFocus = float(CutFocus / Units.L);
    r.pierceFocusRampFrom = float(RampFrom / Units.L);
    // Turns the end back into a distance, so moving the start alone also changes the stored ramp.
    r.pierceFocusRamp = float((RampTo - RampFrom) / Units.L);
    r.focusLens = Lens;
    r.nozzleName = Nozzle;
}

void CFocusSinglePage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    if (to.IsMetric() == Units.IsMetric())
        return;
    const double b = Units.LengthTo(to);
    for (float* length : {&RampFrom, &RampTo, &CutFocus})
        *length = float(*length * b);
    Units = to;
}

CPageCheck CFocusSinglePage::Check(const CProcPrmSheetModel& sheet, bool saving) const
{
    const CProcPrmData& r = sheet.Record();
    if (ShowsFocusTable(r)) {
        const double low = r.GetMinFocus() * Units.L, high = r.GetMaxFocus() * Units.L;
        // The ramp end is a position here, not an offset, so the plain focus range applies to it
        // and RampLimits is not needed.
        const std::pair<int, float> values[] = {{kIdRampFrom, RampFrom}, {kIdRampTo, RampTo}, {kIdCutFocus, CutFocus}};
        for (const auto& [id, value] : values)
            if (OutsideShown(value, low, high, Units.LengthDecimals()))
                return Refuse(id, FloatRangeMessage(low, high, Units.LengthDecimals()));
    }
    if (saving && Nozzle.IsEmpty())
        return Refuse(kIdNozzle, PleaseSelectNozzle());
    return {};
}

// The second part of a pair is the view's number, not its position: in micro weld mode the
// pressure view, number 2, stands at index 1. The call also sets GraphView to the first view
// offered, which drops an earlier choice.
std::vector<std::pair<CString, int>> CFocusPage::GraphViews(const CProcPrmSheetModel& sheet)
{
    std::vector<std::pair<CString, int>> views;
    if (ShowsFocusTable(sheet.Record())) {
        views.push_back({CString(u"Pierce focus"), 0});
        if (!sheet.IsMicroWeldMode())
            views.push_back({CString(u"Cut focus"), 1});
        if (sheet.Cut.DynamicAssistGas)
            views.push_back({CString(u"Assist gas pressure"), 2});
    } else {
        views.push_back({CString(u"Assist gas pressure"), 2});
    }
    // Both branches add at least one view, so front() has an element to read.
    GraphView = views.front().second;
    return views;
}

// GraphViews offers the pressure view without a focus table even when dynamic assist gas is off,
// so whether there is a graph to show has to be asked here.
bool CFocusPage::HasGraph(const CProcPrmSheetModel& sheet)
{
    return ShowsFocusTable(sheet.Record()) || sheet.Cut.DynamicAssistGas;
}

} // namespace tarnex::process
