// The fields of the library pages and the rules that show and name them, without a window.

#include "process/editor/ProcPrmPageFields.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/ProcPrmData.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace tarnex::process {

namespace {

using PageMember = std::variant<float*, uint32_t*, int*, bool*, CString*>;

// A row of a page, its kind taken from its member: a float is a number with decimals, a whole or
// unsigned number an edit of its own, an int with choices a list, a bool a check box.
CFormRow PageRow(int id, CString label, PageMember member, int decimals = 0, std::function<CString()> unit = {},
                 std::function<bool()> shown = {}, std::vector<CString> choices = {}, bool readOnly = false)
{
    CFormRow row{.Id = id, .Label = std::move(label)};
    // The visitor stores the typed pointer itself, so the row works on the page's own member and
    // no copy is kept in step. The kind follows the pointer's type at compile time; `uint32_t` and
    // `int` both fall through to the last branch and become whole-number edits.
    std::visit(
        [&row](auto* m) {
            using T = std::remove_pointer_t<decltype(m)>;
            row.Member = m;
            if constexpr (std::is_same_v<T, float>)
                row.Kind = FormKind::Float;
            else if constexpr (std::is_same_v<T, bool>)
                row.Kind = FormKind::Check;
            else if constexpr (std::is_same_v<T, CString>)
                row.Kind = FormKind::Text;
            else
                row.Kind = FormKind::Int;
        },
        member);
    // Must come after the visit, which has already set a kind from the type. A gas port is an
    // `int` and would stay a plain number edit; the two entries of its list turn it into a combo.
    // An empty list leaves the visitor's choice alone.
    if (!choices.empty())
        row.Kind = FormKind::Combo;
    // One argument fills both counts because the member already holds the value in the units on
    // display. The row does not convert, so it has no need of a separate precision for inches and
    // millimetres.
    row.DecimalsInch = row.DecimalsMm = decimals;
    row.UnitText = std::move(unit);
    row.Shown = std::move(shown);
    row.Choices = std::move(choices);
    row.ReadOnly = readOnly;
    return row;
}

} // namespace

CString LengthUnit(const CPageUnits& units) { return CString(units.IsMetric() ? u"mm." : u"in."); }
CString FeedUnit(const CPageUnits& units) { return CString(units.IsMetric() ? u"mm/min." : u"IPM"); }
CString PressureUnit(const CPageUnits& units) { return CString(units.IsMetric() ? u"kPa." : u"PSI"); }

// The read-only rows of the pierce page point at these two floats. Calling this after a change of
// mode or dwell renews what they show without building the rows again; without the call they keep
// the earlier figures.
void CPageShownValues::Update(const CProcPrmSheetModel& sheet)
{
    RampedDwell = sheet.RampedDwell();
    // Mode 5 has an initial and a final dwell, and the final one is the one doubled. With a final
    // dwell of 0.50 the maximum is 1.00 sec., whatever the initial dwell says; in mode 1 a dwell
    // of 0.80 gives 1.60.
    MaxDwell = 2 * (sheet.Pierce.Mode == 5 ? sheet.Pierce.FinalDwell : sheet.Pierce.Dwell);
}

// Builds the whole list for one page, hidden rows included, and leaves it to each row's condition
// to say whether it shows. The conditions and unit texts hold references to the page, the sheet,
// its record and the configuration, so they give current answers when called, but must not be
// called once those objects are gone.
std::vector<CFormRow> PageFields(ProcPage kind, CProcPrmSheetModel& s, CPageShownValues& values)
{
    const CProcPrmData& r = s.Record();
    const CConfigData& cfg = r.Config();
    // These two are copied into the conditions, so they stay as they were when the rows were
    // built. A change of the record's laser code or of the control needs a new call of
    // `PageFields`, whereas a change of mode or of a check box is picked up by the existing rows.
    const bool fiber = cfg.IsFiberControl();
    const bool rv10 = IsRv10StyleCode(r.laserCode);
    const std::vector<CString> ports = {CString(u"Port 1"), CString(u"Port 2")};
    std::vector<CFormRow> f;
    // Row ids are unique within one page only. 8004 is the beam off time on the pierce page and
    // the feedrate on the cut page, and 8157 is the assist gas on three pages but the nozzle tip
    // on the focus pages. Code that looks a row up by id has to know the page as well.
    switch (kind) {
    case ProcPage::Pierce: {
        CPiercePage& p = s.Pierce;
        // Reads the page's units when called, so the text follows the units the page holds at that
        // time.
        const auto length = [&p] { return LengthUnit(p.Units); };
        // Mode 0 is no pierce. The rows that use this condition remain in the list and come back
        // as soon as another mode is chosen.
        const auto active = [&p] { return p.Mode > 0; };
        f.push_back(PageRow(kPageIdPierceMode, CString(u"Pierce mode:"), &p.Mode));
        f.push_back(PageRow(
            8001, CString(u"Laser power:"), &p.Power, 0, [] { return CString(u"Watts"); }, active));
        // On an RV-10 style machine a ramped pierce has start and end values for frequency and
        // duty cycle on its own ramp page, so the single pair here gives way. Adaptive mode hides
        // the pair on every machine. The printout's pierce block leaves its frequency line out in
        // the same two cases.
        f.push_back(PageRow(
            8003, CString(u"Frequency:"), &p.Frequency, 0, [] { return CString(u"Hz."); },
            [&p, rv10] { return p.Mode > 0 && !(rv10 && p.Mode == kPierceRamped) && p.Mode != kPierceAdaptive; }));
        f.push_back(PageRow(
            8005, CString(u"Duty cycle:"), &p.Duty, 0, [] { return CString(u"%"); },
            [&p, rv10] { return p.Mode > 0 && !(rv10 && p.Mode == kPierceRamped) && p.Mode != kPierceAdaptive; }));
        // The condition excludes ramped mode because row 8049 takes this row's place there. Both
        // carry the same caption, so the two conditions must stay exclusive or the page would show
        // two pierce dwells. Mode 6 has no dwell row at all.
        f.push_back(PageRow(
            8002, CString(u"Pierce dwell:"), &p.Dwell, 2, [] { return CString(u"sec."); },
            [&p] { return p.Mode > 0 && p.Mode != 6 && p.Mode != kPierceRamped; }));
        // In ramped power the dwell is the ramp's time, shown only.
        f.push_back(PageRow(
            8049, CString(u"Pierce dwell:"), &values.RampedDwell, 2, [] { return CString(u"sec."); },
            [&p] { return p.Mode == kPierceRamped; }, {}, true));
        // Shown in every mode that pierces, unlike the "Ramp to" row: in mode 6 and on RV-10 style
        // machines there is no second height, and this value is then the one standoff of the
        // pierce.
        f.push_back(PageRow(8006, CString(u"Ramp from:"), &p.StandOffFrom, 3, length, active));
        f.push_back(PageRow(8009, CString(u"Ramp to:"), &p.StandOffTo, 3, length,
                            [&p, rv10] { return p.Mode > 0 && p.Mode != 6 && !rv10; }));
        f.push_back(PageRow(8119, CString(u"Z hold distance:"), &p.ZHold, 1, length,
                            [&p, rv10] { return p.Mode != 6 && p.Mode != kPierceMicroWeld && !rv10; }));
        // Both branches use the same id but bind different members, a gas code or a port number.
        // Just one of them is added, so an edit reaches the member that suits the configuration
        // and leaves the other untouched.
        if (cfg.UseGasNames)
            f.push_back(PageRow(8157, CString(u"Assist gas:"), &p.AssistGas, 0, {}, active));
        else
            f.push_back(PageRow(8157, CString(u"Assist gas:"), &p.GasPort, 0, {}, active, ports));
        // A fiber control edits pressure as a float with one decimal, the others as a whole
        // number. These are separate members under one id, and the edit changes the bound one, so
        // code that takes the value back has to make the same choice.
        if (fiber)
            f.push_back(PageRow(
                8017, CString(u"Pressure:"), &p.Pressure, 1, [&p] { return PressureUnit(p.Units); }, active));
        else
            f.push_back(PageRow(
                8017, CString(u"Pressure:"), &p.PressureWhole, 0, [&p] { return PressureUnit(p.Units); }, active));
        // Layered fabric is asked of the sheet on each call and not kept in a local, so the row
        // can come and go while the page is open.
        f.push_back(PageRow(8007, CString(u"Part coolant"), &p.PartCoolant, 0, {}, [&p, &s, &cfg] {
            return p.Mode > 0 && p.Mode != kPierceMicroWeld && !IsRV40FiberOrPrcMachine(cfg) && !s.IsLayeredFabric();
        }));
        f.push_back(PageRow(8041, CString(u"Superpulse"), &p.Superpulse, 0, {},
                            [&p, &r] { return r.GetLibraryFamily() == 1 && p.Mode > 0; }));
        // The caption is settled when the row is built, while the condition runs on each call. The
        // row needs one of the three machine conditions and a mode other than 0.
        f.push_back(
            PageRow(8296, CString(cfg.Raruze ? u"Beam profile:" : u"Beam size:"), &p.BeamSize, 0, {}, [&p, &cfg] {
                return (cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc) || cfg.Raruze) &&
                       p.Mode > 0;
            }));
        // Precision pierce: a final pulse after the initial one.
        const auto seconds = [] { return CString(u"sec."); };
        // Mode 5 is the precision pierce. It adds these four rows to the ordinary dwell, frequency
        // and duty rows, which stay visible and take on "Initial" names in the loop further down.
        const auto precision = [&p] { return p.Mode == 5; };
        f.push_back(PageRow(8058, CString(u"Final dwell:"), &p.FinalDwell, 2, seconds, precision));
        f.push_back(PageRow(8004, CString(u"Beam OFF time:"), &p.BeamOffTime, 2, seconds, precision));
        f.push_back(PageRow(
            8051, CString(u"Final frequency:"), &p.FinalFrequency, 0, [] { return CString(u"Hz."); }, precision));
        f.push_back(PageRow(
            8055, CString(u"Final duty cycle:"), &p.FinalDuty, 0, [] { return CString(u"%"); }, precision));
        // The process monitor's pierce-thru detection.
        const auto monitor = [&p, &r] { return p.IsProcessMonitorMode(r); };
        // Builds on a copy of `monitor`, so a row with this condition needs both the right mode
        // and a ticked "Detect pierce-thru" box. Clearing the box hides the dependent rows but
        // does not change their members.
        const auto detecting = [&p, monitor] { return monitor() && p.DetectThru; };
        const bool head = cfg.VeviduvoHead != 0;
        f.push_back(PageRow(8164, CString(u"Detect pierce-thru"), &p.DetectThru, 0, {}, monitor));
        // The head decides how the detection level is set: without it by one of three nozzle
        // types, with it by the numeric threshold of row 8282. The two conditions differ in `head`
        // alone, so the rows never appear together.
        f.push_back(PageRow(
            8169, CString(u"Nozzle type:"), &p.ThruLevel, 0, {}, [detecting, head] { return detecting() && !head; },
            {CString(u"Low light nozzle"), CString(u"Medium light nozzle"), CString(u"High light nozzle")}));
        f.push_back(PageRow(8166, CString(u"Pierce-thru check time:"), &p.CheckTime, 2, seconds, detecting));
        // Bound to the derived value and not to the page, and read-only for that reason: an edit
        // here would have no member of the page to go to.
        f.push_back(
            PageRow(8175, CString(u"Maximum pierce dwell:"), &values.MaxDwell, 2, seconds, detecting, {}, true));
        f.push_back(PageRow(8282, CString(u"Pierce-thru threshold:"), &p.ThruThreshold, 0, {},
                            [detecting, head] { return detecting() && head; }));
        // Tests `monitor` and not `detecting`, so this row does not depend on the "Detect
        // pierce-thru" box. It belongs to adaptive mode on a machine with the head.
        f.push_back(PageRow(8285, CString(u"Adaptive pierce threshold:"), &p.AdaptiveThreshold, 0, {},
                            [monitor, head, &p] { return monitor() && head && p.Mode == kPierceAdaptive; }));
        // The dwell and pulse rows are named by the mode.
        for (CFormRow& field : f) {
            // Rows are found by id after the list is complete, so their order above may change
            // freely. A changed id must be changed here too, or the row would silently keep its
            // fixed label.
            if (field.Id == 8002)
                field.LabelOf = [&p, detecting] {
                    // The order of the tests matters. In mode 5 with detection on, the row reads
                    // "Initial dwell:", because the mode is asked first; in mode 1 with detection
                    // on it reads "Typical dwell:".
                    return CString(p.Mode == 5                  ? u"Initial dwell:"
                                   : p.Mode == kPierceMicroWeld ? u"Weld time:"
                                   : detecting()                ? u"Typical dwell:"
                                                                : u"Pierce dwell:");
                };
            else if (field.Id == 8003)
                field.LabelOf = [&p] { return CString(p.Mode == 5 ? u"Initial frequency:" : u"Frequency:"); };
            else if (field.Id == 8005)
                field.LabelOf = [&p] { return CString(p.Mode == 5 ? u"Initial duty cycle:" : u"Duty cycle:"); };
        }
        break;
    }
    case ProcPage::RapidPierce: {
        CRapidPiercePage& p = s.RapidPierce;
        f.push_back(PageRow(8001, CString(u"Laser power:"), &p.Power, 0, [] { return CString(u"Watts"); }));
        // The two empty arguments stand for the condition and the choices; they are passed just to
        // reach the read-only flag at the end. The duty cycle row does the same.
        f.push_back(PageRow(
            8003, CString(u"Frequency:"), &p.Frequency, 0, [] { return CString(u"Hz."); }, {}, {}, true));
        f.push_back(PageRow(
            8005, CString(u"Duty cycle:"), &p.Duty, 0, [] { return CString(u"%"); }, {}, {}, true));
        f.push_back(PageRow(8006, CString(u"Nozzle standoff:"), &p.StandOff, 3, [&p] { return LengthUnit(p.Units); }));
        // The rapid pierce uses the pierce page's gas, shown here only.
        if (cfg.UseGasNames)
            f.push_back(PageRow(8157, CString(u"Assist gas:"), &p.AssistGas, 0, {}, {}, {}, true));
        else
            f.push_back(PageRow(8157, CString(u"Assist gas:"), &p.GasPort, 0, {}, {}, ports, true));
        f.push_back(PageRow(8002, CString(u"Pierce time:"), &p.Time, 2, [] { return CString(u"sec."); }));
        f.push_back(PageRow(8031, CString(u"Cool time:"), &p.CoolTime, 2, [] { return CString(u"sec."); }));
        f.push_back(
            PageRow(8034, CString(u"Air blast off time:"), &p.BlastOffTime, 2, [] { return CString(u"sec."); }));
        f.push_back(PageRow(8033, CString(u"Air blast on time:"), &p.BlastOnTime, 2, [] { return CString(u"sec."); }));
        if (fiber)
            f.push_back(PageRow(8017, CString(u"Pressure:"), &p.Pressure, 1, [&p] { return PressureUnit(p.Units); }));
        else
            f.push_back(
                PageRow(8017, CString(u"Pressure:"), &p.PressureWhole, 0, [&p] { return PressureUnit(p.Units); }));
        break;
    }
    case ProcPage::Cut: {
        CCutPage& c = s.Cut;
        const auto length = [&c] { return LengthUnit(c.Units); };
        const auto pressure = [&c] { return PressureUnit(c.Units); };
        // In layered fabric each layer of the record carries its own power, feedrate and pressure,
        // so the page's single laser power, feedrate and first pressure are hidden.
        const auto notFabric = [&s] { return !s.IsLayeredFabric(); };
        f.push_back(PageRow(
            8001, CString(u"Laser power:"), &c.Power, 0, [] { return CString(u"Watts"); }, notFabric));
        f.push_back(PageRow(8003, CString(u"Frequency:"), &c.Frequency, 0, [] { return CString(u"Hz."); }));
        f.push_back(PageRow(8005, CString(u"Duty cycle:"), &c.Duty, 0, [] { return CString(u"%"); }));
        // Laser code 1 has no feedrate row either, and the printout leaves its feedrate pair out
        // for the same code.
        f.push_back(PageRow(
            kPageIdFeedrate, CString(u"Feedrate:"), &c.Feedrate, 0, [&c] { return FeedUnit(c.Units); },
            [&s, &r] { return !s.IsLayeredFabric() && r.laserCode != 1; }));
        f.push_back(PageRow(8002, CString(u"Pre-cut dwell:"), &c.PrecutDwell, 2, [] { return CString(u"sec."); }));
        f.push_back(PageRow(8011, CString(u"Kerf width:"), &c.Kerf, 4, length));
        f.push_back(PageRow(8292, CString(u"Material thickness:"), &c.Thickness, 3, length));
        f.push_back(PageRow(8006, CString(u"Standoff:"), &c.StandOff, 3, length));
        f.push_back(PageRow(8038, CString(u"Optional (M45):"), &c.OptionalStandOff, 3, length));
        if (cfg.UseGasNames)
            f.push_back(PageRow(8157, CString(u"Assist gas:"), &c.AssistGas));
        else
            f.push_back(PageRow(8157, CString(u"Assist gas:"), &c.GasPort, 0, {}, {}, ports));
        // Dynamic assist gas works with the near and far field pressures, so the fixed pressure
        // disappears when it is on. The exception is an RV-10 style machine with `DagMode` 1. That
        // value lives on the focus page, so a change there can show or hide a row of this page.
        const auto pressure1Shown = [&s, &c, rv10] {
            return !s.IsLayeredFabric() && (!c.DynamicAssistGas || (rv10 && s.Focus.DagMode == 1));
        };
        // An RV-10 style machine keeps the optional pressure whatever the dynamic assist gas box
        // says; on the others it goes when the box is ticked.
        const auto pressure2Shown = [&c, rv10] { return !c.DynamicAssistGas || rv10; };
        if (fiber) {
            f.push_back(PageRow(8147, CString(u"Pressure 1:"), &c.Pressure1, 1, pressure, pressure1Shown));
            f.push_back(
                PageRow(8010, CString(u"Pressure 2 (optional, M67):"), &c.Pressure2, 1, pressure, pressure2Shown));
        } else {
            f.push_back(PageRow(8147, CString(u"Pressure 1:"), &c.Pressure1Whole, 0, pressure, pressure1Shown));
            f.push_back(
                PageRow(8010, CString(u"Pressure 2 (optional, M67):"), &c.Pressure2Whole, 0, pressure, pressure2Shown));
        }
        // The same id stands for two quantities: a length in whole percent on RV-10 style
        // machines, a time in seconds with two decimals on the rest. Each has its own member.
        if (rv10)
            f.push_back(
                PageRow(8040, CString(u"Power burst length:"), &c.BurstLength, 0, [] { return CString(u"%"); }));
        else
            f.push_back(PageRow(8040, CString(u"Power burst time:"), &c.BurstTime, 2, [] { return CString(u"sec."); }));
        f.push_back(PageRow(kPageIdDpcCheck, CString(u"Dynamic Power Control"), &c.DynamicPowerControl));
        f.push_back(PageRow(
            8041, CString(u"DPC feedrate %:"), &c.DpcPercent, 0, [] { return CString(u"%"); },
            [&c] { return c.DynamicPowerControl; }));
        // Library family and cut option are copied into the conditions below, so both are fixed
        // for the life of these rows, unlike the check boxes, which are read on each call.
        const int family = r.GetLibraryFamily();
        f.push_back(PageRow(kPageIdDagCheck, CString(u"Dynamic Assist Gas"), &c.DynamicAssistGas, 0, {},
                            [family] { return family != 5 && family != 6; }));
        const CutOption option = CutOptionOf(r);
        // One check box, `OptionCheck`, serves three settings, and the caption tells which one it
        // is for this record. `CutOption::None` also ends up with the coolant caption, but that is
        // never seen because the row's condition hides it.
        const char16_t* caption = option == CutOption::Superpulse      ? u"Superpulse:"
                                  : option == CutOption::LayeredFabric ? u"Layered fabric"
                                                                       : u"Part coolant:";
        f.push_back(PageRow(kPageIdOptionCheck, CString(caption), &c.OptionCheck, 0, {},
                            [option] { return option != CutOption::None; }));
        f.push_back(PageRow(8291, CString(u"Use height-sensing system (HSS)"), &c.UseHss, 0, {},
                            [&cfg] { return cfg.VeviduvoHead != 0; }));
        f.push_back(
            PageRow(8296, CString(cfg.Raruze ? u"Beam profile:" : u"Beam size:"), &c.BeamProfile, 0, {}, [&cfg] {
                return cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc) || cfg.Raruze;
            }));
        // The process monitor's loss-of-cut detection.
        const bool head = cfg.VeviduvoHead != 0;
        // Taken once at building from the configuration and the laser code. The pierce page asks
        // its page object each time instead, because there the answer can depend on the mode.
        const bool monitor = cfg.ProcessMonitor && !rv10;
        const auto detecting = [&c, monitor] { return monitor && c.LossOfCut; };
        f.push_back(PageRow(8289, CString(u"Process monitor gain:"), &c.Gain, 0, {},
                            [monitor, head] { return monitor && head; }));
        f.push_back(
            PageRow(8172, CString(u"Loss of Cut Detection"), &c.LossOfCut, 0, {}, [monitor] { return monitor; }));
        f.push_back(PageRow(
            8174, CString(u"Light intensity:"), &c.LightLevel, 0, {},
            [detecting, head] { return detecting() && !head; },
            {CString(u"Low light intensity"), CString(u"Medium light intensity"), CString(u"High light intensity")}));
        f.push_back(PageRow(8286, CString(u"Loss of cut threshold:"), &c.Threshold, 0, {},
                            [detecting, head] { return detecting() && head; }));
        // The member `Response` has two meanings. A fiber control with the head edits it as a
        // number of milliseconds; elsewhere it is a choice between fast and slow. The ids differ
        // as well, so a stored value makes sense only together with the machine it was set on.
        if (fiber && head)
            f.push_back(PageRow(
                8339, CString(u"Response time:"), &c.Response, 0, [] { return CString(u"ms."); }, detecting));
        else
            f.push_back(PageRow(8175, CString(u"Response time:"), &c.Response, 0, {}, detecting,
                                {CString(u"Fast response time"), CString(u"Slow response time")}));
        break;
    }
    case ProcPage::Focus: {
        CFocusPage& p = s.Focus;
        const auto length = [&p] { return LengthUnit(p.Units); };
        // The focus positions need a full-feature control that is not RV-10 style. Without one,
        // this page comes down to the lens and the nozzle, which have no condition.
        const bool table = cfg.IsFullFeatureControl() && !rv10;
        const auto shown = [table] { return table; };
        // Micro weld mode drops the two cut focus rows and keeps the pierce focus. It is asked on
        // each call, so changing the mode on the pierce page takes effect here.
        const auto cutShown = [table, &s] { return table && !s.IsMicroWeldMode(); };
        f.push_back(PageRow(8109, CString(u"Pierce focus, near field:"), &p.PierceNear, 3, length, shown));
        f.push_back(PageRow(8110, CString(u"Pierce focus, far field:"), &p.PierceFar, 3, length, shown));
        f.push_back(PageRow(8129, CString(u"Ramp:"), &p.Ramp, 3, length, shown));
        f.push_back(PageRow(8099, CString(u"Cut focus, near field:"), &p.CutNear, 3, length, cutShown));
        f.push_back(PageRow(8114, CString(u"Cut focus, far field:"), &p.CutFar, 3, length, cutShown));
        f.push_back(PageRow(kPageIdLens, CString(u"Focusing lens:"), &p.Lens));
        f.push_back(PageRow(kPageIdNozzle, CString(u"Nozzle tip:"), &p.Nozzle));
        break;
    }
    case ProcPage::FocusSingle: {
        CFocusSinglePage& p = s.FocusSingle;
        const auto length = [&p] { return LengthUnit(p.Units); };
        const bool table = cfg.IsFullFeatureControl() && !rv10;
        f.push_back(PageRow(8183, CString(u"Ramp From:"), &p.RampFrom, 3, length, [table] { return table; }));
        f.push_back(PageRow(8182, CString(u"Ramp To:"), &p.RampTo, 3, length, [table] { return table; }));
        f.push_back(PageRow(8181, CString(u"Cut Focus:"), &p.CutFocus, 3, length,
                            [table, &s] { return table && !s.IsMicroWeldMode(); }));
        // Unlike on the other focus page, the lens has a condition here: it is hidden without the
        // focus table and also on machines with the head.
        f.push_back(PageRow(kPageIdLens, CString(u"Focusing lens:"), &p.Lens, 0, {},
                            [table, &cfg] { return table && !cfg.VeviduvoHead; }));
        f.push_back(PageRow(kPageIdNozzle, CString(u"Nozzle tip:"), &p.Nozzle));
        break;
    }
    case ProcPage::Aux: {
        CAuxPage& p = s.Aux;
        const auto length = [&p] { return LengthUnit(p.Units); };
        // The scan and threshold rows follow the check box directly above them, so ticking it
        // brings up all four.
        const auto shown = [&p] { return p.CustomEdgeDetect; };
        f.push_back(PageRow(8317, CString(u"Custom edge of sheet detection"), &p.CustomEdgeDetect));
        f.push_back(PageRow(8319, CString(u"Scan X:"), &p.ScanX, 3, length, shown));
        f.push_back(PageRow(8318, CString(u"Scan Y:"), &p.ScanY, 3, length, shown));
        f.push_back(PageRow(8320, CString(u"Threshold X:"), &p.ThresholdX, 3, length, shown));
        f.push_back(PageRow(8321, CString(u"Threshold Y:"), &p.ThresholdY, 3, length, shown));
        break;
    }
    case ProcPage::RampRv10: {
        CRampRv10Page& p = s.RampRv10;
        const auto seconds = [] { return CString(u"sec."); };
        f.push_back(PageRow(8026, CString(u"Start frequency:"), &p.StartFrequency, 0, [] { return CString(u"Hz."); }));
        f.push_back(PageRow(8027, CString(u"Start duty cycle:"), &p.StartDuty, 0, [] { return CString(u"%"); }));
        f.push_back(PageRow(8030, CString(u"End frequency:"), &p.EndFrequency, 0, [] { return CString(u"Hz."); }));
        f.push_back(PageRow(8029, CString(u"End duty cycle:"), &p.EndDuty, 0, [] { return CString(u"%"); }));
        f.push_back(PageRow(8028, CString(u"Ramp time:"), &p.RampTime, 2, seconds));
        f.push_back(PageRow(8032, CString(u"Hold time:"), &p.HoldTime, 2, seconds));
        f.push_back(PageRow(8031, CString(u"Cool time:"), &p.CoolTime, 2, seconds));
        break;
    }
    case ProcPage::DynPower: {
        CDynPowerPage& p = s.DynPower;
        // Decides between two forms of the page: a minimum and maximum for both duty cycle and
        // frequency, or a single minimum duty. The first duty row exists in both and changes only
        // its caption; the other three are hidden in the short form.
        const bool rows = CDynPowerPage::HasFrequencyRows(cfg);
        f.push_back(PageRow(
            8035, CString(u"DPC feedrate:"), &p.Feedrate, 0, [&p] { return FeedUnit(p.Units); },
            [&s] { return !s.IsLayeredFabric(); }, {}, true));
        f.push_back(PageRow(8036, CString(rows ? u"DPC duty cycle, minimum:" : u"DPC minimum duty:"), &p.MinPower, 0,
                            [] { return CString(u"%"); }));
        f.push_back(PageRow(
            8338, CString(u"DPC duty cycle, maximum:"), &p.MaxPower, 0, [] { return CString(u"%"); },
            [rows] { return rows; }));
        f.push_back(PageRow(
            8301, CString(u"Frequency, minimum:"), &p.MinFrequency, 0, [] { return CString(u"Hz."); },
            [rows] { return rows; }));
        f.push_back(PageRow(
            8336, CString(u"Frequency, maximum:"), &p.MaxFrequency, 0, [] { return CString(u"Hz."); },
            [rows] { return rows; }));
        break;
    }
    case ProcPage::Notes:
        f.push_back(PageRow(kPageIdNotes, CString(u"Process Parameter Notes"), &s.Notes.Notes));
        break;
    // A page kind without a case yields an empty list and no error, so a new `ProcPage` value
    // shows nothing until it gets a case here.
    default:
        break;
    }
    return f;
}

} // namespace tarnex::process
