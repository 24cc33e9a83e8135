/*
 * Turns a process parameter record into pages of positioned texts, ready for drawing but
 * independent of any printer. One builder carries a shared vertical cursor: placing a text leaves
 * the cursor where it is, and moving down advances it and opens a new page when the next line
 * would not fit. The blocks therefore have to run in the order they should appear on paper. Each
 * block reads the record and its configuration to decide which lines apply to the machine.
 * Lengths, feedrates and pressures come in as inches, IPM and PSI and are converted as they are
 * formatted.
 */
#include "process/editor/ProcPrmPrintout.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "process/editor/ProcPrmPage.h"
#include "process/library/ProcPrmData.h"

#include <algorithm>

namespace tarnex::process {

namespace {

CString S(const char16_t* text) { return CString(text); }
CString Colon(const char16_t* text) { return CString(text) + CString(u":"); }

// Places the texts of the printout, line by line, starting a new page when a line would pass the
// bottom of the drawing rectangle.
class CPrintoutBuilder {
public:
    // Keeps a reference to the record but a copy of the metrics, so the record has to live as long
    // as the builder.
    CPrintoutBuilder(const CProcPrmData& r, bool metric, const CPrintMetrics& m) : r_(r), metric_(metric), m_(m)
    {
        // There must be a page before the first text, because `Text` and `Down` use
        // `pages_.back()`, which is undefined on an empty vector.
        pages_.emplace_back();
        // Four equal columns with a margin of 100 on each side. With Left 0 and Right 5000, w is
        // 1200 and A, B, C and D are 100, 1300, 2500 and 3700. C falls in the middle of the
        // rectangle, so centred titles use it as their anchor.
        const int w = (m.Right - m.Left - 200) / 4;
        A = m.Left + 100;
        B = A + w;
        C = B + w;
        D = C + w;
        // Extra positions for the focus table, whose far field values and ramp pair do not fit the
        // plain columns. In the same example B2 is 2100, C2 is 2900 and D2 is 4100.
        B2 = B + (w / 3) * 2;
        C2 = C + w / 3;
        D2 = C2 + w;
        y_ = m.Top;
        // A height of zero or less would stop the cursor from moving and print lines on top of
        // each other, so both heights are at least 1.
        h = std::max(1, m.LineHeight);
        H = std::max(1, m.TitleHeight);
    }

    void Text(int x, const CString& text, PrintFont font = PrintFont::Normal, PrintAlign align = PrintAlign::Left)
    {
        pages_.back().Texts.push_back({x, y_, text, font, align});
    }
    void Down(int dy)
    {
        y_ += dy;
        // Checks that a whole line still fits below the new position. With Bottom 1000 and h 40, a
        // cursor at 960 stays on the page and 961 starts another. A page without texts is never
        // left, so a rectangle too small for one line does not produce a run of blank pages.
        if (y_ + h > m_.Bottom && !pages_.back().Texts.empty()) {
            pages_.emplace_back();
            // Later pages begin one line below the top. Whatever was left of the requested step is
            // dropped, so a gap between blocks is not carried over to the new page.
            y_ = m_.Top + h;
        }
    }
    // A line of two pairs; an empty label leaves its pair out.
    void Line(const CString& a, const CString& b, const CString& c = {}, const CString& d = {})
    {
        if (!a.IsEmpty() || !b.IsEmpty()) {
            Text(A, a);
            Text(B, b);
        }
        if (!c.IsEmpty() || !d.IsEmpty()) {
            Text(C, c);
            Text(D, d);
        }
        // Moves down even when all four texts are empty, so a call whose pairs are all left out
        // still takes up a blank line. Callers that want no gap must not call it at all.
        Down(h);
    }
    void Title(const CString& text)
    {
        // Centred on C, the middle of the rectangle.
        Text(C, text, PrintFont::Title, PrintAlign::Centre);
        Down(H + 8);
    }

    CString Power(uint32_t v) const { return CString::Formatted(S(u"%i Watts"), int(v)); }
    CString Hz(uint32_t v) const { return CString::Formatted(S(u"%i Hz"), int(v)); }
    // The doubled percent sign is the format's way of printing one, so 35 gives "35 %".
    CString Percent(uint32_t v) const { return CString::Formatted(S(u"%i %%"), int(v)); }
    CString Seconds(double v) const { return CString::Formatted(S(u"%0.2f sec."), v); }
    CString YesNo(bool v) const { return S(v ? u"Yes" : u"No"); }
    CString Length(double inches) const
    {
        // Metric output has two decimals and inches three: 0.25 prints as "6.35 mm." or "0.250
        // in.".
        return metric_ ? CString::Formatted(S(u"%0.2f mm."), inches * 25.4)
                       : CString::Formatted(S(u"%0.3f in."), inches);
    }
    CString Feed(uint32_t ipm) const
    {
        // Feedrates are printed whole in both systems; 100 IPM becomes 2540 mm/min.
        return metric_ ? CString::Formatted(S(u"%i mm/min."), int(RoundedTimes(ipm, 25.4)))
                       : CString::Formatted(S(u"%i IPM"), int(ipm));
    }
    CString Pressure(uint32_t psi) const
    {
        // 100 PSI is 689.48 kPa and prints as 689.
        return metric_ ? CString::Formatted(S(u"%i KPa."), int(RoundedTimes(psi, 6.8948)))
                       : CString::Formatted(S(u"%i PSI"), int(psi));
    }
    CString SignedLength(double inches) const
    {
        // The plus flag prints the sign of positive values too, so that a focus position shows
        // which side it lies on: 0.1 becomes "+0.100 in." or "+2.54 mm.".
        return metric_ ? CString::Formatted(S(u"%+0.2f mm."), inches * 25.4)
                       : CString::Formatted(S(u"%+0.3f in."), inches);
    }

    void Header(const CString& fileName, const CString& printedAt);
    void PierceBlock();
    void RampBlock();
    void RapidBlock();
    void CutBlock();
    void FocusBlock();
    void FabricBlock();
    void Notes();

    // Moves the pages out, so this has to be the last call. Placing a text afterwards would reach
    // for the last page of an emptied vector.
    std::vector<CPrintPage> Pages() { return std::move(pages_); }

private:
    void GasLine(int gasCode, int port, uint32_t pressure);
    void ProcessMonitorLines(float totalTime);
    // Fills the right half of the current line and does not move down; the caller ends the line.
    // The comma merely joins the two calls into one statement.
    void ZHold() { Text(C, Colon(u"Z hold distance")), Text(D, ZHoldText()); }
    CString ZHoldText() const
    {
        // Metric has no decimals and inches have one: 0.5 prints as "13 mm." or "0.5 in.".
        return metric_ ? CString::Formatted(S(u"%0.0f mm."), r_.ZHoldDistance * 25.4)
                       : CString::Formatted(S(u"%0.1f in."), double(r_.ZHoldDistance));
    }

    const CProcPrmData& r_;
    bool metric_;
    CPrintMetrics m_;
    std::vector<CPrintPage> pages_;
    int y_ = 0;

public:
    int A = 0, B = 0, C = 0, D = 0, B2 = 0, C2 = 0, D2 = 0, h = 1, H = 1;
};

// A code outside the list prints question marks, so the rest of the record can still be printed.
const char16_t* ModelText(int code)
{
    switch (code) {
    case 1:
        return u"RV-20/RV-30 SM";
    case 2:
        return u"RV-40/RV-20/RV-30 DC";
    case 3:
        return u"RV-10";
    case 8:
        return u"RV-40/RV-20/RV-30 FC";
    case 13:
        return u"RV-50";
    case 14:
        return u"RV-60";
    default:
        return u"?????";
    }
}

void CPrintoutBuilder::Header(const CString& fileName, const CString& printedAt)
{
    Down(2 * h);
    Text(C, fileName, PrintFont::Normal, PrintAlign::Centre);
    Down(2 * h);
    Text(A, CString::Formatted(S(u"Machine type: %s"), S(ModelText(r_.laserCode))));
    // Shares the line with the machine type: right-aligned, it ends at the right margin of 100
    // while the other text starts at the left one.
    Text(m_.Right - 100, printedAt, PrintFont::Normal, PrintAlign::Right);
    Down(2 * h);
}

// Callers pass both the gas code and the port, and the configuration picks the one to print. It
// always takes exactly one line.
void CPrintoutBuilder::GasLine(int gasCode, int port, uint32_t pressure)
{
    if (r_.Config().UseGasNames) {
        Text(A, S(u"Assist Gas"));
        Text(B, FormatGasName(gasCode));
    } else {
        Text(A, S(u"Assist gas port:"));
        Text(B, CString::Formatted(S(u"P%i"), port));
    }
    Text(C, S(u"Assist gas pressure:"));
    Text(D, Pressure(pressure));
    Down(h);
}

void CPrintoutBuilder::ProcessMonitorLines(float totalTime)
{
    const CConfigData& cfg = r_.Config();
    // Returns before anything is placed or moved, so machines without the monitor get no blank
    // line here.
    if (!cfg.ProcessMonitor || IsRv10StyleCode(r_.laserCode))
        return;
    Text(A, Colon(u"Detect pierce-thru"));
    Text(B, YesNo(r_.pierceThruDetection));
    if (r_.pierceThruDetection) {
        if (cfg.VeviduvoHead) {
            Text(C, Colon(u"Pierce-thru threshold"));
            Text(D, CString::Formatted(S(u"%i"), int(r_.pierceThruThreshold)));
        } else {
            static const char16_t* const kNozzles[] = {u"Low light nozzle", u"Medium light nozzle",
                                                       u"High light nozzle"};
            // The level is an index into the three names, so it is checked first; a higher value
            // prints an empty text instead of reading past the table.
            Text(C, S(r_.pierceThruLevel < 3 ? kNozzles[r_.pierceThruLevel] : u""));
        }
        Down(h);
        // The maximum is twice the total pierce time, so a total of 1.5 prints as "3.00 sec.".
        Line(Colon(u"Pierce-thru check time"), Seconds(r_.pierceThruDetectCheckTime), Colon(u"Maximum pierce dwell"),
             Seconds(2.0 * totalTime));
        return;
    }
    Down(h);
}

// Prints the title and the mode, then lets the mode pick from a set of small lambdas, each of
// which prints its own line or lines. The order of their calls in a case is the order on paper.
void CPrintoutBuilder::PierceBlock()
{
    const CConfigData& cfg = r_.Config();
    const bool rv10 = IsRv10StyleCode(r_.laserCode);
    const int mode = r_.pierceType;
    Title(S(mode == kPierceMicroWeld ? u"Micro Weld Parameters (G84 T6)" : u"Pierce Parameters (G84 or G84 T4)"));
    // Indexed by the pierce type itself, so the order of the names must match the mode codes 0 to
    // 6.
    static const char16_t* const kModes[] = {u"No pierce",  u"Fixed dwell time", u"Ramped power", u"Adaptive",
                                             u"Micro Weld", u"Precision Pierce", u"Clean Pierce"};
    Text(A, Colon(u"Pierce mode"));
    // Guards the table lookup below. An unknown mode leaves the label without a value and ends the
    // block, since none of the parameter lines could be chosen for it.
    if (mode < 0 || mode > 6) {
        Down(h);
        return;
    }
    Text(B, S(kModes[mode]));
    if (mode == kPierceNone) {
        Down(h);
        return;
    }
    const float total = r_.GetTotalPierceTime(!rv10);
    const auto dwell = [&] {
        // With pierce-thru detection the real dwell depends on when the beam gets through, so the
        // value is called typical, as on the pierce page.
        Line(Colon(cfg.ProcessMonitor && r_.pierceThruDetection ? u"Typical dwell" : u"Pierce dwell"), Seconds(total),
             S(u"Laser power:"), Power(r_.piercePower));
    };
    const auto frequency = [&] {
        Line(S(u"Frequency:"), Hz(r_.pierceInitialFrequency), S(u"Duty cycle:"), Percent(r_.pierceInitialDuty));
    };
    const auto standOff = [&] {
        if (rv10)
            Line(Colon(u"Nozzle standoff"), Length(r_.PierceStandOffFrom));
        else
            Line(Colon(u"Nozzle standoff from"), Length(r_.PierceStandOffFrom), Colon(u"Nozzle standoff to"),
                 Length(r_.PierceStandOffTo));
    };
    const auto gas = [&] { GasLine(r_.pierceAssistGas, r_.pierceGasPort, r_.pierceGasPressurePsi); };
    const auto coolant = [&] { Line(S(u"Part coolant:"), YesNo(r_.piercePartCoolant)); };
    switch (mode) {
    case kPierceFixedDwell:
    case kPierceRamped:
    case kPierceAdaptive:
    case kPiercePrecision:
        // Has to come before the `Down` that follows, as it fills the right half of the line that
        // already holds the mode.
        if (!rv10)
            ZHold();
        Down(h);
        dwell();
        // Adaptive mode prints no fixed frequency line. Nor does a ramped pierce on an RV-10 style
        // machine, whose start and end frequencies follow in the ramp block.
        if (mode == kPierceFixedDwell || mode == kPiercePrecision || (mode == kPierceRamped && !rv10))
            frequency();
        if (mode == kPiercePrecision)
            Line(Colon(u"Nozzle standoff"), Length(r_.PierceStandOffFrom), Colon(u"Air blast"),
                 YesNo(r_.pierceAirBlast));
        else
            standOff();
        gas();
        ProcessMonitorLines(total);
        if (mode == kPierceAdaptive && r_.pierceThruDetection) {
            // Length of one pulse in milliseconds: percent over 100, times 1000 ms, over the
            // frequency, which shortens to duty times 10 over frequency. A duty of 20 % at 500 Hz
            // gives 0.40 msec. A frequency of zero gives 0 and avoids the division.
            const double beamOn =
                r_.pierceInitialFrequency ? r_.pierceInitialDuty * 10.0 / r_.pierceInitialFrequency : 0;
            Line(Colon(u"Beam ON time"), CString::Formatted(S(u"%0.2f msec."), beamOn),
                 cfg.VeviduvoHead ? Colon(u"Adaptive pierce threshold") : CString(),
                 cfg.VeviduvoHead ? CString::Formatted(S(u"%i"), int(r_.adaptivePierceThreshold)) : CString());
        }
        coolant();
        break;
    // A micro weld calls its dwell the weld time and puts it on the mode's line. It has no Z hold
    // and no process monitor lines.
    case kPierceMicroWeld:
        Text(C, Colon(u"Weld time"));
        Text(D, Seconds(total));
        Down(h);
        Line(S(u"Part coolant:"), YesNo(r_.piercePartCoolant), S(u"Laser power:"), Power(r_.piercePower));
        frequency();
        standOff();
        gas();
        break;
    // Mode 6 prints no dwell, just as the pierce page hides the dwell row for it. The laser power
    // moves up to the mode's line instead.
    case 6:
        Text(C, S(u"Laser power:"));
        Text(D, Power(r_.piercePower));
        Down(h);
        frequency();
        Line(S(u"Nozzle standoff:"), Length(r_.PierceStandOffFrom), S(u"Part coolant:"), YesNo(r_.piercePartCoolant));
        gas();
        break;
    default:
        break;
    }
    Down(h);
}

// Prints nothing, not even a gap, for any mode but ramped. RV-10 style machines have start and end
// values; the others have a table of steps.
void CPrintoutBuilder::RampBlock()
{
    if (r_.pierceType != kPierceRamped)
        return;
    Title(S(u"Ramped Pierce Parameters (G84 or G84 T4)"));
    if (IsRv10StyleCode(r_.laserCode)) {
        Line(S(u"Start frequency:"), Hz(r_.rampStartFrequency), S(u"Ramp time:"), Seconds(r_.rampTime));
        Line(S(u"Start duty cycle:"), Percent(r_.rampStartDuty), S(u"Hold time:"), Seconds(r_.rampHoldTime));
        Line(S(u"End frequency:"), Hz(r_.rampEndFrequency), S(u"Cool time:"), Seconds(r_.rampCoolTime));
        Line(S(u"End duty cycle:"), Percent(r_.rampEndDuty));
    } else {
        const int s = (C - A) / 3;
        // Steps are numbered from 0 up to and including `count`, so the largest usable number is
        // one less than the size of the array. Without the cap a larger stored count would read
        // past its end.
        const int count = int(std::min<uint32_t>(r_.rampStepCount, kRampStepEntries - 1));
        const auto headings = [&](int x) {
            Text(x, S(u"Step Num."));
            Text(x + s, S(u"Time (sec.)"));
            Text(x + 2 * s, S(u"Power (%)"));
        };
        headings(A);
        // The right half gets its headings only when at least step 11 will be printed there.
        if (count > 10)
            headings(C);
        Down(h);
        const auto step = [&](int x, int n) {
            Text(x, CString::Formatted(S(u"  %i"), n));
            // Step 0 is the starting power and has no time, so its time column stays empty.
            if (n > 0)
                Text(x + s, CString::Formatted(S(u"  %0.1f"), double(r_.rampSteps[size_t(n)].time)));
            Text(x + 2 * s, CString::Formatted(S(u"  %i"), int(r_.rampSteps[size_t(n)].power)));
        };
        // Two halves side by side: steps 0 to 10 on the left, 11 to 21 on the right. With 15 steps
        // all eleven rows are filled on the left, and the first five also hold 11 to 15 on the
        // right.
        for (int n = 0; n <= std::min(count, 10); ++n) {
            step(A, n);
            if (count >= n + 11)
                step(C, n + 11);
            Down(h);
        }
        Line(S(u"Cool time:"), Seconds(r_.rampCoolTime));
    }
    Down(2 * h);
}

// Depends on the machine's configuration and not on the record's pierce mode, so the block can
// follow any kind of pierce.
void CPrintoutBuilder::RapidBlock()
{
    if (!r_.Config().RapidPierce)
        return;
    Title(S(u"Rapid Pierce Parameters (G84 T2 or G84 T5)"));
    Line(S(u"Laser power:"), Power(r_.rapidPiercePower), S(u"Airblast off time:"), Seconds(r_.airBlastOffTime));
    Line(Colon(u"Nozzle standoff"), Length(r_.rapidPierceStandOff), S(u"Airblast on time:"),
         Seconds(r_.airBlastOnTime));
    Line(Colon(u"Pierce time"), Seconds(r_.rapidPierceTime), S(u"Assist gas pressure:"),
         Pressure(r_.rapidPierceGasPressurePsi));
    const bool rv10 = IsRv10StyleCode(r_.laserCode);
    // Empty strings drop the auto mist pair on RV-10 style machines while the cool time keeps its
    // place on the left. The cut block uses the same means for its optional pairs.
    Line(S(u"Cool time:"), Seconds(r_.rapidPierceCoolTime), rv10 ? CString() : S(u"Auto mist:"),
         rv10 ? CString() : YesNo(r_.rapidPierceAutoMist));
    Down(2 * h);
}

void CPrintoutBuilder::CutBlock()
{
    const CConfigData& cfg = r_.Config();
    const bool rv10 = IsRv10StyleCode(r_.laserCode);
    Title(S(u"Cut Parameters"));
    Line(S(u"Laser power:"), Power(r_.cutPower), S(u"Part coolant:"), YesNo(r_.cutPartCoolant));
    const bool family1 = r_.GetLibraryFamily() == 1;
    Line(S(u"Frequency:"), Hz(r_.cutFrequency), family1 ? S(u"Superpulse:") : CString(),
         family1 ? YesNo(r_.cutSuperpulse) : CString());
    Text(A, S(u"Duty cycle:"));
    Text(B, Percent(r_.cutDutyCycle));
    if (cfg.UseGasNames) {
        Text(C, S(u"Assist Gas"));
        Text(D, FormatGasName(r_.cutAssistGas));
    } else {
        Text(C, S(u"Assist gas port:"));
        Text(D, CString::Formatted(S(u"P%i"), int(r_.cutGasPort)));
    }
    Down(h);
    // With dynamic assist gas the pressures are printed in the focus block, so the fixed one is
    // left out here unless `focusPressureMode` is 1.
    const bool pressure = !r_.dynamicAssistGas || r_.focusPressureMode == 1;
    Line(S(u"Pre-cut dwell:"), Seconds(r_.precutDwellTime), pressure ? S(u"Assist gas pressure:") : CString(),
         pressure ? Pressure(r_.cutGasPressurePsi) : CString());
    // RV-10 style machines print the optional pressure in any case, the others only without
    // dynamic assist gas. The cut page shows its second pressure by the same rule.
    const bool optional = rv10 || !r_.dynamicAssistGas;
    Line(r_.laserCode != 1 ? S(u"Feedrate:") : CString(), r_.laserCode != 1 ? Feed(r_.cutFeedrate) : CString(),
         optional ? S(u"Optional pressure:") : CString(), optional ? Pressure(r_.optionalPressurePsi) : CString());
    Line(S(u"Kerf width:"), Length(r_.KerfWidth), rv10 ? S(u"Burst length:") : S(u"Power burst time:"),
         rv10 ? Percent(r_.powerBurstLength) : Seconds(r_.powerBurstTime));
    Line(Colon(u"Nozzle standoff"), Length(r_.CutNozzleStandOff), S(u"Optional standoff:"),
         Length(r_.OptionalCutStandOff));
    Line(Colon(u"Dynamic Power Control"), YesNo(r_.dynamicPowerControl), Colon(u"Dynamic Assist Gas"),
         YesNo(r_.dynamicAssistGas));
    // Either option brings in two more lines. If only dynamic assist gas is on, the second has
    // nothing to say and becomes a plain step down, so the height is the same in both cases.
    if (r_.dynamicPowerControl || r_.dynamicAssistGas) {
        const bool m68 = rv10 && r_.dynamicAssistGas;
        Line(r_.dynamicPowerControl ? S(u"DPC feedrate:") : CString(),
             r_.dynamicPowerControl ? Feed(r_.dpcFeedrate) : CString(), m68 ? S(u"Use M68 for DAG:") : CString(),
             m68 ? YesNo(r_.focusPressureMode == 1) : CString());
        if (r_.dynamicPowerControl)
            Line(S(u"DPC minimum power:"), Percent(r_.dpcMinimumPower));
        else
            Down(h);
    }
    if (!rv10) {
        const bool beamSize = cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc);
        const bool beam = beamSize || cfg.Raruze;
        const bool monitor = cfg.ProcessMonitor != 0;
        if (beam || monitor) {
            // Beam setting and loss-of-cut detection share a line, and each half can be missing by
            // itself. The outer test makes sure no blank line is printed when both are.
            Line(beam ? Colon(beamSize ? u"Beam size" : u"Beam profile") : CString(),
                 beam ? CString::Formatted(S(u"%i"), int(r_.cutBeamProfile)) : CString(),
                 monitor ? Colon(u"Detect loss of cut") : CString(),
                 monitor ? YesNo(r_.lossOfCutDetection) : CString());
        }
        if (monitor && r_.lossOfCutDetection) {
            static const char16_t* const kLight[] = {u"Low light intensity", u"Medium light intensity",
                                                     u"High light intensity"};
            if (cfg.VeviduvoHead) {
                Text(A, Colon(u"Loss of cut threshold"));
                Text(B, CString::Formatted(S(u"%i"), int(r_.lossOfCutThreshold)));
            } else if (r_.lossOfCutLevel < 3) {
                Text(A, S(kLight[r_.lossOfCutLevel]));
            }
            // 0 is fast and 1 is slow. From 2 upwards no response text is printed, but the line is
            // still ended below.
            if (r_.lossOfCutResponse < 2)
                Text(C, S(r_.lossOfCutResponse == 0 ? u"Fast response time" : u"Slow response time"));
            Down(h);
        }
    }
    if (rv10) {
        Line(Colon(u"Auxiliary power"), Power(r_.auxPower), Colon(u"Auxiliary frequency"), Hz(r_.auxFrequency));
        Line(Colon(u"Auxiliary feedrate"), Feed(r_.auxFeedrate), Colon(u"Auxiliary duty cycle"),
             Percent(r_.auxDutyCycle));
    } else if ((cfg.IsFiberControl() && cfg.VeviduvoHead) || cfg.IsRV70Control()) {
        Line(Colon(u"DPC PWM analog power"), CString::Formatted(S(u"%i"), int(r_.dpcPwmAnalogPower)),
             Colon(u"DPC PWM min. freq."), Hz(r_.dpcMinFrequency));
        Line(Colon(u"DPC PWM threshold"), CString::Formatted(S(u"%i"), int(r_.dpcPwmThreshold)));
    }
    // Without the head all four texts are empty and this leaves a blank line before the material
    // thickness.
    Line(cfg.VeviduvoHead ? Colon(u"Use height-sensing system") : CString(),
         cfg.VeviduvoHead ? YesNo(r_.UseHSS) : CString(),
         cfg.ProcessMonitor && cfg.VeviduvoHead ? Colon(u"Process monitor gain") : CString(),
         cfg.ProcessMonitor && cfg.VeviduvoHead ? CString::Formatted(S(u"%i"), int(r_.processMonitorGain)) : CString());
    Line(Colon(u"Material thickness"), Length(r_.Thickness));
    Down(2 * h);
}

void CPrintoutBuilder::FocusBlock()
{
    const CConfigData& cfg = r_.Config();
    const bool rv10 = IsRv10StyleCode(r_.laserCode);
    const bool table = cfg.IsFullFeatureControl() && !rv10;
    Title(S(u"Beam Focus Parameters"));
    // The headings stand over columns B and B2, which both the focus table and the dynamic assist
    // gas pressures use, so either is enough to print them.
    if (table || r_.dynamicAssistGas) {
        Text(B, S(u"Near field"), PrintFont::SubHeading);
        Text(B2, S(u"Far field"), PrintFont::SubHeading);
        Down(h + 10);
    }
    if (table) {
        Text(A, Colon(u"Pierce focus"));
        Text(B, SignedLength(r_.pierceFocusRampFrom));
        Text(B2, SignedLength(r_.pierceFocusFar));
        Text(C2, S(u"Pierce focus ramp:"));
        Text(D2, SignedLength(r_.pierceFocusRamp));
        Down(h);
        Text(A, Colon(u"Cut focus"));
        Text(B, SignedLength(r_.cutFocus));
        Text(B2, SignedLength(r_.cutFocusFar));
        Down(h + 10);
    }
    // Differs from the member `Pressure` in the spelling of the metric unit alone; the conversion
    // is the same.
    const auto pressure = [&](uint32_t psi) {
        return metric_ ? CString::Formatted(S(u"%i kPa."), int(RoundedTimes(psi, 6.8948)))
                       : CString::Formatted(S(u"%i PSI"), int(psi));
    };
    if (r_.dynamicAssistGas) {
        // On an RV-10 style machine the label shares the line with its one pair of pressures. The
        // others get a sub-heading, a line for pressure 1 and another for the optional pressure.
        if (rv10) {
            Text(A, Colon(u"Dynamic Assist Gas"));
        } else {
            Text(A, S(u"Dynamic Assist Gas"), PrintFont::SubHeading);
            Down(h + 15);
            Text(A, S(u"pressure 1:"));
        }
        Text(B, pressure(r_.nearFieldPressure));
        Text(B2, pressure(r_.farFieldPressure));
        Down(h);
        if (!rv10) {
            Text(A, S(u"pr. 2 (optional, M67):"));
            Text(B, pressure(r_.nearFieldOptionalPressure));
            Text(B2, pressure(r_.farFieldOptionalPressure));
            Down(h);
        }
        Down(h);
    }
    Down(h / 2);
    Line(Colon(u"Focusing lens"), FormatLensName(r_.focusLens, metric_, r_.focusLens == 1 ? 1 : 0));
    Line(Colon(u"Nozzle tip"), r_.nozzleName);
    Down(2 * h);
}

void CPrintoutBuilder::FabricBlock()
{
    if (!r_.layeredFabric)
        return;
    // Each half is split into four columns, and the right half starts 150 beyond C to keep the two
    // apart. With A 100 and C 2500, v is 562: the left columns are at 100, 662, 1224 and 1786, the
    // right ones at 2650, 3212, 3774 and 4336.
    const int v = (C - A - 150) / 4;
    const int left[] = {A, A + v, A + 2 * v, A + 3 * v};
    const int right[] = {C + 150, C + 150 + v, C + 150 + 2 * v, C + 3 * v + 150};
    Title(S(u"Layered Fabric Parameters"));
    for (const int* x : {left, right}) {
        Text(x[0], S(u"Strokes"));
        Text(x[1] + 28, S(u"Power"));
        Text(x[2], S(u"Feedrate"));
        Text(x[3], S(u"Assist Gas"));
    }
    Down(h);
    for (const int* x : {left, right}) {
        Text(x[1], S(u"(Watts)"));
        Text(x[2], CString::Formatted(S(u"  (%s)"), S(metric_ ? u"mm." : u"in.")));
        Text(x[3], CString::Formatted(S(u"   (%s)"), S(metric_ ? u"kPa." : u"PSI")));
    }
    Down(h);
    for (int n = 1; n <= 16; ++n) {
        for (int half = 0; half < 2; ++half) {
            const int* x = half == 0 ? left : right;
            // Strokes run down the left half and then the right: row 1 holds 1 and 17, row 16
            // holds 16 and 32. Strokes count from 1 and the array from 0, so `fabricLayers` must
            // have at least 32 entries.
            const int stroke = n + 16 * half;
            const CProcPrmData::FabricLayer& layer = r_.fabricLayers[size_t(stroke - 1)];
            // The fixed widths in these formats pad the numbers with spaces on the left to bring
            // them under their headings.
            Text(x[0], CString::Formatted(S(u"%5d"), stroke));
            Text(x[1], CString::Formatted(S(u"%4d"), int(layer.power)));
            Text(x[2], CString::Formatted(S(u"%6d"),
                                          metric_ ? int(RoundedTimes(layer.feedrate, 25.4)) : int(layer.feedrate)));
            Text(x[3], CString::Formatted(S(u"%7d"),
                                          metric_ ? int(RoundedTimes(layer.pressure, 6.8948)) : int(layer.pressure)));
        }
        Down(h);
    }
    Down(2 * h);
}

void CPrintoutBuilder::Notes()
{
    // The title is printed before the test for empty notes, so the section appears on paper even
    // when there is nothing in it.
    Title(S(u"Notes"));
    const std::u16string& notes = r_.processNotes.Str();
    if (notes.empty())
        return;
    size_t from = 0;
    // The comparison includes the size itself. Notes that end in a line break leave `from` equal
    // to the size; `substr` accepts that and gives an empty last line. For "a\r\nb" the break is
    // found at 1, "a" is printed, `from` becomes 3 and "b" follows. A lone line feed does not
    // split.
    while (from <= notes.size()) {
        const size_t end = notes.find(u"\r\n", from);
        const std::u16string piece =
            notes.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from);
        // A piece is placed as one text however long it is; there is no wrapping at the right
        // margin. Going through `Down` after each piece lets long notes run on to further pages.
        Text(A, CString(piece));
        Down(h);
        if (end == std::u16string::npos)
            break;
        from = end + 2;
    }
}

} // namespace

// The record is needed only during the call, because the pages hold texts of their own. Blocks
// that do not apply return without output, so they are called unconditionally here. The result has
// at least one page.
std::vector<CPrintPage> BuildProcPrmPrintout(const CProcPrmData& record, bool metric, const CString& fileName,
                                             const CString& printedAt, const CPrintMetrics& metrics)
{
    CPrintoutBuilder b(record, metric, metrics);
    b.Header(fileName, printedAt);
    b.PierceBlock();
    b.RampBlock();
    b.RapidBlock();
    b.CutBlock();
    b.FocusBlock();
    b.FabricBlock();
    b.Notes();
    return b.Pages();
}

} // namespace tarnex::process
