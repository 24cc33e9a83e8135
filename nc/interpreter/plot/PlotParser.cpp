/*
 * Runs an NC program through the base translator and gathers its moves, distances, pierces and run
 * times sheet by sheet. While RunProgram translates block after block, the overrides for pierces,
 * codes and process selection book seconds in the record of the block's ring slot. When a block is
 * emitted, OnBlockEmitted takes that slot's record, adds the motion time, puts the sums into the
 * current sheet and stores the moves. Head, shutter and gas states pass from slot to slot, while
 * the last gas port and beam profile are kept for the whole run.
 */
#include "nc/interpreter/plot/PlotParser.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "nc/interpreter/NcAngles.h"
#include "nc/interpreter/NcStatus.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <cmath>
#include <numbers>
#include <string_view>

namespace tarnex::nc {

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The length of the arc from `from` around `centre` to `to`; a full circle when they meet.
double ArcLength(PmacPoint from, PmacPoint centre, PmacPoint to, bool clockwise)
{
    const double r = Hypot(from.x - centre.x, from.y - centre.y);
    if (std::abs(from.x - to.x) < 0.001 && std::abs(from.y - to.y) < 0.001)
        return 2 * std::numbers::pi * r;
    // The sweep is brought into one positive turn in the arc's direction. From (1, 0) about (0, 0)
    // to (0, 1) it is a quarter turn, length 1.57; clockwise it becomes minus a quarter, then
    // three quarters, length 4.71.
    double sweep = Atan2(to.y - centre.y, to.x - centre.x) - Atan2(from.y - centre.y, from.x - centre.x);
    if (clockwise)
        sweep = -sweep;
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    const double length = r * sweep;
    return std::isfinite(length) ? length : 0;
}

} // namespace

namespace {
// The run stopped by its caller.
constexpr int kPlotStopped = 223;
} // namespace

// Returns the status that ended the run, or that of Begin when it fails before the first block.
// The document's old contents are gone by then. The parser keeps pointers to the document and its
// current sheet, so the document has to outlive their use.
int CPlotParser::RunProgram(CNcProgramList& programs, CPlotDoc& doc, bool timingOnly, const Progress& progress,
                            bool compensationAsProgrammed)
{
    timingOnly_ = timingOnly;
    compensationAsProgrammed_ = compensationAsProgrammed;
    ignoredCompensation_ = false;
    progress_ = progress;
    SetVeDialect(IsMachine(Config().MachineType, MachineKind::KVFiber));
    SetLenientSyntax(Config().IsModelType11Or15());
    ResetModal();
    doc_ = &doc;
    doc.DeleteContents();
    doc.sheets.push_back(std::make_unique<CSheetData>());
    sheet_ = doc.sheets.back().get();
    part_ = nullptr;
    nextSheetLength_ = nextSheetWidth_ = 0;
    params_ = LoadRunTimeParams(Config());
    previousFeed_ = false;
    previousSpeed_ = previousVx_ = previousVy_ = 0;
    feedRamp_ = params_.feedRampTime;
    lookAheadFlag_ = false;
    plotted_ = 0;
    notFinite_ = false;
    int status = Begin(programs);
    if (status != kOk)
        return status;
    CPmacText out;
    int blocks = 0;
    do {
        // A long run may be stopped by its caller.
        if (KeepGoing && ++blocks % kKeepGoingBlocks == 0 && !KeepGoing(blocks))
            return kPlotStopped;
        out.Clear();
        status = TranslateBlock(out, 1, 1);
        // AccountBlockTime sets this during the call above, so it is tested before the block's own
        // status can continue the loop.
        if (notFinite_)
            return kFloatingPoint;
        // plotted_ counts blocks with motion, not stored move blocks: a smart rapid counts once
        // and stores up to three. The status is that of a normal end, so cutShort tells the caller
        // that the plot is incomplete.
        if (!timingOnly_ && plotted_ >= moveLimit_) {
            doc.cutShort = true;
            return kEndOfProgram;
        }
    } while (status == kOk || status == kWaiting);
    return status;
}

bool CPlotParser::IsBlockDeleteOn() { return Config().BlockDeleteTiming != 0; }

void CPlotParser::ResetLocalFrames()
{
    CPmacParser::ResetLocalFrames();
    SetVariable(526, 0.05, false, true);
    SetVariable(527, 0.05, false, true);
    SetVariable(529, 25.4, false, true);
}

bool CPlotParser::IsProgramNameWord()
{
    return Config().IsFullFeatureControl() || IsMachine(Config().MachineType, MachineKind::RV10_160i);
}

int CPlotParser::CallMacro()
{
    if (!HasP())
        return kNoProgramName;
    // The machine's own macro 9700 has nothing to plot.
    if (PText() == "9700" || (PText().empty() && Value('P') == 9700)) {
        Advance();
        return kOk;
    }
    return CPmacParser::CallMacro();
}

int CPlotParser::CallCustomGCode(int code)
{
    const CConfigData& c = Config();
    bool done = code == 76;
    if (c.IsOlderControl() && code == 8) {
        const bool on = HasP() ? (PText().empty() ? Value('P') == 1 : PText() == "1") : false;
        lookAheadFlag_ = on;
        done = true;
    } else if (c.IsOlderControl() && code == 106) {
        done = true;
    } else if (c.IsOlderControl() && code == 107) {
        // Home: a rapid to the machine's zero, which becomes the position.
        const int g1 = State().groups[1];
        // Group 1 at 0 makes the move a rapid. State() is asked for again after it, so the former
        // group returns to the state current then, even when the move failed; the position becomes
        // zero only on success.
        State().groups[1] = 0;
        const int status = MoveLinear(0, 0);
        CNcModalState& s = State();
        s.groups[1] = g1;
        if (status == kOk || status == 0)
            s.machineX = s.machineY = s.programX = s.programY = 0;
        Advance();
        return status;
    } else if (c.IsOlderControl() && code == 109 && Has('A') && c.MacroExecutor) {
        static constexpr char kLetters[] = {'A', 'B', 'I', 'J', 'X', 'Y', 'R', 'K'};
        // A letter the block lacks is stored as 0, so nothing of an earlier G109 stays behind.
        // This branch has to come before the bare G109 below, whose condition holds for the A form
        // too.
        for (size_t i = 0; i < reposition_.size(); ++i)
            reposition_[i] = Has(kLetters[i]) ? Value(kLetters[i]) : 0;
        repositionPending_ = true;
        done = true;
    } else if (c.IsOlderControl() && code == 109 && c.MacroExecutor) {
        // The bare G109 the writer puts after a grid cell's call closes the block its A form
        // opened; there is nothing to move.
        repositionPending_ = false;
        done = true;
    } else if (c.IsOlderControl() && c.IsRV10Control() && code == 113) {
        State().process.Edit().pierceTime =
            static_cast<float>((Has('A') ? Value('A') : 0) + (Has('B') ? Value('B') : 0));
        done = true;
    }
    // An unknown code goes back to the block, which the lenient reading of machine types 11 and 15
    // runs without it.
    if (!done)
        return CPmacParser::CallCustomGCode(code);
    Advance();
    return kOk;
}

int CPlotParser::CallSubprogram()
{
    if (!Config().IsOlderControl() || !repositionPending_)
        return CPmacParser::CallSubprogram();
    // A sheet repositioned by G109 runs its subprogram through the control's macro 9900, which
    // takes the program number as S and the repositioning words.
    repositionPending_ = false;
    if (!HasP())
        return kNoProgramName;
    // The program number moves to S before P is replaced, since it comes from P. After a G109 with
    // X10, a call with P1234 becomes P9900 S1234 X10, with 0 for the words G109 left out.
    SetWord('S', PNumber());
    SetPText("9900");
    static constexpr char kLetters[] = {'A', 'B', 'I', 'J', 'X', 'Y', 'R', 'K'};
    for (size_t i = 0; i < reposition_.size(); ++i)
        SetWord(kLetters[i], reposition_[i]);
    return CallMacro();
}

void CPlotParser::ResetModal()
{
    // The older controls plan their rapids at 1.2 g whatever the configuration says.
    SetRapidAccelOverride(Config().IsOlderControl() ? 1.2 : 0);
    CPmacParser::ResetModal();
    repositionPending_ = false;
    reposition_.fill(0);
    slots_.fill(SlotRecord{});
    // -1 stands for none yet. DoPierce books gas port changes only when lastGas_ is 0 or more, so
    // the first pierce has none; lastBeam_ has no such test, so the first pierce can count a beam
    // change.
    lastGas_ = -1;
    lastBeam_ = -1;
    const CConfigData& c = Config();
    // The full-feature controls plan smart rapids whatever the setting says.
    if (c.IsFullFeatureControl())
        Planner().settings.smartRapidEnabled = true;
    // Above this stand-off a pierce takes the high stand-off time; 100 in effect turns that off.
    // The extra 0.0001 keeps exactly 0.15 or 0.12 under the limit despite float rounding.
    standoffThreshold_ = !c.IsFullFeatureControl() ? 100.0f
                         : c.IsRV40Control() || c.IsFiberControl() || IsMachine(c.MachineType, MachineKind::RV50Prc)
                             ? 0.1501f
                             : 0.1201f;
}

void CPlotParser::OnSlotTaken(int slot)
{
    // The slot before is another slot of the ring: it is read, not copied.
    const SlotRecord& before = slots_[static_cast<size_t>((slot + kRingSize - 1) % kRingSize)];
    SlotRecord& r = slots_[static_cast<size_t>(slot)];
    // A fresh record drops the seconds, pierces and sheet mark of the block that had this slot
    // before; only the machine's condition is carried over. With a ring of 8, slot 0 would read
    // slot 7. The slot is used as an index unchanged, so it has to lie within the ring.
    r = SlotRecord{};
    r.head = before.head;
    r.cutting = before.cutting;
    r.shutter = before.shutter;
    r.gas = before.gas;
}

void CPlotParser::AddTime(RunTimeCategory c, double seconds) { Slot().times[static_cast<size_t>(c)] += seconds; }

int CPlotParser::MoveLinear(double x, double y)
{
    Slot().cutting = State().groups[1] != 0 && !Block().exactStop;
    return CPmacParser::MoveLinear(x, y);
}

int CPlotParser::MoveArc(double x, double y, double cx, double cy, double radius, bool clockwise)
{
    Slot().cutting = !Block().exactStop;
    return CPmacParser::MoveArc(x, y, cx, cy, radius, clockwise);
}

// The head is 0 when down, 1 after M47 and 2 after M42. The head times are for 2 to 0, 1 to 0, any
// other state to 2, and 0 to 1, in that order; M47 from 2 books none. M42 and M47 clear the gas,
// and M42 the shutter too, so the next pierce turns them on again.
void CPlotParser::HeadMove(int m)
{
    SlotRecord& r = Slot();
    if (m == 41 && r.head != 0)
        AddTime(RunTimeCategory::ZAxis, params_.headTimes[r.head == 1 ? 1 : 0]);
    else if (m == 42 && r.head != 2)
        AddTime(RunTimeCategory::ZAxis, params_.headTimes[2]);
    else if (m == 47 && r.head == 0)
        AddTime(RunTimeCategory::ZAxis, params_.headTimes[3]);
    r.head = m == 41 ? 0 : m == 42 ? 2 : 1;
    r.cutting = false;
    if (m != 41)
        r.gas = false;
    if (m == 42)
        r.shutter = false;
}

int CPlotParser::DoMCode(int m)
{
    SlotRecord& r = Slot();
    const bool smartRapid = Block().smartRapidMode;
    // Machine types 11 and 15 pass over M codes they do not know.
    const bool looseMCodes = Config().IsModelType11Or15();
    switch (m) {
    case 0:
    case 37:
        r.cutting = r.gas = r.shutter = false;
        [[fallthrough]];
    case 35:
        // The gas stays on through M35 only on a control that is not older, with SpeedGasTiming or
        // in smart rapid mode; the next pierce then books no time for turning it on.
        if ((!Config().SpeedGasTiming && !smartRapid) || Config().IsOlderControl())
            r.gas = false;
        [[fallthrough]];
    case 135:
        if (!smartRapid)
            r.cutting = false;
        break;
    case 2:
    case 30:
        r.gas = r.shutter = r.cutting = false;
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 21:
    case 22:
    case 23:
    case 24:
    case 31:
    case 32:
    case 34:
    case 68:
        AddTime(RunTimeCategory::Other, params_.mCodeTime);
        break;
    case 41:
    case 42:
    case 47:
        HeadMove(m);
        break;
    case 45:
        AddTime(RunTimeCategory::Standoff, Config().StandoffChangeTime / 1000.0);
        r.cutting = false;
        break;
    case 50:
        // A pallet change whose comment speaks of a reposition, in upper or lower case, keeps the
        // sheet. Otherwise the mark waits in the slot until OnBlockEmitted acts on it.
        if (Upper(State().comment).find("REPOSITION") == std::string::npos)
            r.newSheet = true;
        break;
    case 25:
        if (!looseMCodes && !Config().IsOlderControl())
            return kInvalidMCode;
        AddTime(RunTimeCategory::Other, params_.m25Time);
        State().pierceRequest = true;
        return kOk;
    case 52:
        return kOk;
    case 96:
        return looseMCodes || Config().IsOlderControl() ? kOk : kInvalidMCode;
    default:
        break;
    }
    const int status = CPmacParser::DoMCode(m);
    return status == kInvalidMCode && looseMCodes ? kOk : status;
}

int CPlotParser::SetCutterCompensation(int g)
{
    // Once set it stays for the run: a G41 or G42 carried out as G40 leaves moves without the
    // compensation the program asks for.
    ignoredCompensation_ = ignoredCompensation_ || (!compensationAsProgrammed_ && g != 40);
    return CPmacParser::SetCutterCompensation(compensationAsProgrammed_ ? g : 40);
}

int CPlotParser::DoPierce(bool withPierce)
{
    const int status = CPmacParser::DoPierce(withPierce);
    if (status != kOk)
        return status;
    SlotRecord& r = Slot();
    const CConfigData& c = Config();
    const CNcProcessParams& p = State().process.Get();
    // The translator's pierce has read T as a whole number already.
    int t = 0;
    if (Has('T'))
        TruncateToInt(Value('T'), t);
    // T3 still adds to the pierce count and books head, shutter and gas, but not the pierce's
    // dwell.
    const bool pierce = withPierce && t != 3;
    const double dwell = p.pierceTime;
    ++r.pierces;
    // T2 and T5 pierce on the fly with the rapid-pierce option: their own times, none of the
    // changes an ordinary pierce waits for.
    const bool rapid = pierce && c.RapidPierce && (t == 2 || t == 5);
    // T4, and T5 on the fly, pass over the gas change between pierce and cut; T4 also passes over
    // the stand-off, focus and pressure changes below.
    const bool skipsChanges = t == 4 || (rapid && t == 5);
    if (rapid) {
        ++r.rapidPierces;
        if (c.MistTime > 0) {
            if (r.head == 0) {
                AddTime(RunTimeCategory::ZAxis, params_.headTimes[1]);
                AddTime(RunTimeCategory::ZAxis, params_.headTimes[3]);
            }
            AddTime(RunTimeCategory::Pierce, c.MistTime / 1000.0);
        }
        AddTime(RunTimeCategory::Pierce, p.rapidPierceTime + p.rapidPierceCoolTime);
    }
    // The head comes down, the shutter opens and the gas comes on once after they were cleared.
    if (r.head == 1)
        AddTime(RunTimeCategory::ZAxis, params_.headTimes[1]);
    else if (r.head == 2)
        AddTime(RunTimeCategory::ZAxis, params_.headTimes[0]);
    r.head = 0;
    if (!r.shutter) {
        AddTime(RunTimeCategory::Shutter, c.ShutterOpenTime / 1000.0);
        r.shutter = true;
    }
    if (!r.gas) {
        if (c.IsFullFeatureControl())
            AddTime(RunTimeCategory::AssistGas, c.AssistGasTime / 1000.0);
        r.gas = true;
    }
    if (c.IsRV40Control() || IsMachine(c.MachineType, MachineKind::RV50Prc) || (c.IsFiberControl() && c.Raruze)) {
        const double change = c.BeamSizeChangeTime / 1000.0;
        // Up to two changes count: last 1, pierce 2, cut 1 gives two, while last 1, pierce 1, cut
        // 2 gives one. Without a dwell the pierce profile is passed over.
        if (pierce && dwell > 0 && p.pierceBeamProfile != lastBeam_) {
            AddTime(RunTimeCategory::BeamSize, change);
            lastBeam_ = p.pierceBeamProfile;
        }
        if (p.cutBeamProfile != lastBeam_)
            AddTime(RunTimeCategory::BeamSize, change);
        lastBeam_ = p.cutBeamProfile;
    }
    // Each change of port takes a purge: last 1, pierce 2, cut 1 makes two, but with T4 only the
    // first. lastGas_ then follows the cut's port, where the next pierce starts.
    if (lastGas_ >= 0 && c.GasPurgeTime > 0) {
        const double change = c.GasPurgeTime / 1000.0;
        if (pierce && dwell > 0) {
            if (p.pierceGasPort != lastGas_)
                AddTime(RunTimeCategory::AssistGas, change);
            if (p.cutGasPort != p.pierceGasPort && !skipsChanges)
                AddTime(RunTimeCategory::AssistGas, change);
        } else if (p.cutGasPort != lastGas_) {
            AddTime(RunTimeCategory::AssistGas, change);
        }
    }
    lastGas_ = p.cutGasPort;
    if (pierce && !rapid) {
        double pierceTime = dwell;
        // The precision pierce ramps its power and travels between its stand-offs at 0.2 in/s.
        if (p.pierceType == 5)
            pierceTime +=
                p.pierceFinalDwellTime + p.pierceBeamOffTime + std::abs(p.pierceStandOff - p.pierceStandOffTo) / 0.2;
        AddTime(RunTimeCategory::Pierce, pierceTime);
        // The tolerances keep rounding from counting as a change. Both stand-off times can apply:
        // on a full-feature control a pierce at 0.3 with a cut at 0.05 books the two.
        if (!skipsChanges && dwell > 0) {
            if (std::abs(p.pierceStandOff - p.cutStandOff) > 0.01f)
                AddTime(RunTimeCategory::Standoff, c.StandoffChangeTime / 1000.0);
            if (p.pierceStandOff > standoffThreshold_)
                AddTime(RunTimeCategory::Standoff, c.HighStandoffTime / 1000.0);
            if (c.IsFullFeatureControl() && std::abs(p.pierceFocus - p.cutFocus) > 0.01f)
                AddTime(RunTimeCategory::Focus, c.FocusChangeTime / 1000.0);
            if (std::abs(p.pierceGasPressure - p.cutGasPressure) > 1)
                AddTime(RunTimeCategory::AssistGas, c.AssistGasTime / 1000.0);
        }
    }
    AddTime(RunTimeCategory::Pierce, p.precutDwellTime);
    if (!Block().smartRapidMode) {
        r.cutting = false;
        AddTime(RunTimeCategory::Pierce, params_.pierceEndTime);
    }
    if (lookAheadFlag_)
        AddTime(RunTimeCategory::Pierce, -0.05);
    if (c.IsOlderControl() && dwell > 0 && pierce)
        AddTime(RunTimeCategory::Pierce, 0.12);
    return status;
}

int CPlotParser::SelectProcess()
{
    AddTime(RunTimeCategory::Other, params_.g89Time);
    const CConfigData& c = Config();
    int status = kOk;
    if (c.IsOlderControl() && Has('X') && !HasP()) {
        const double x = Value('X');
        // Written as a negation so that a value that is not a number fails too; the cast below
        // then gets 1 to 100.
        if (!c.MacroExecutor || !(x >= 1 && x <= 100))
            return kG89CallError;
        if (!c.ParmTable.loaded)
            return CParmTableFile::kStatusCorrupt;
        LoadParameterSet(static_cast<int>(x));
        SetProcessSelected(true);
        SetLibraryName(CString());
    } else {
        status = CPmacParser::SelectProcess();
        // The library is noted once however often it is selected, and the process is marked as
        // selected so that the run goes on.
        if (status == kLibraryNotLoaded && goOnWithoutLibraries_ && doc_) {
            // The file tried, or the name as the program gives it when no folder holds libraries.
            const CString library =
                LastLibraryTried().IsEmpty() ? CString(tarnex::DecodeWindows1252(PText())) : LastLibraryTried();
            auto& missing = doc_->missingLibraries;
            if (std::none_of(missing.begin(), missing.end(), [&](const CString& m) { return m == library; }))
                missing.push_back(library);
            SetProcessSelected(true);
            status = kOk;
        }
    }
    if (status == kOk && c.IsOlderControl())
        SetVariable(501, State().process.Get().cutPower, false, true);
    return status;
}

void CPlotParser::LoadParameterSet(int n)
{
    const CConfigData& c = Config();
    if (n < 0 || n >= CParmTableFile::kSets)
        return;
    const auto& v = c.ParmTable.values[static_cast<size_t>(n)];
    auto at = [&](int i) { return static_cast<double>(v[static_cast<size_t>(i)]); };
    CNcProcessParams& p = State().process.Edit();
    // The table's times are in hundredths of a second, so 150 gives 1.5; its stand-offs and kerf
    // are in ten-thousandths, so 500 gives 0.05.
    double dwell = at(10) / 100;
    // A negative entry 34 switches to another sum, in which subtracting it adds its size: 100 in
    // entry 35 and -50 in entry 34 give 1.0 + 0.5 = 1.5 seconds.
    if (v[34] < 0) {
        dwell = at(35) / 100 - at(34) / 100;
        if (c.IsRV30Control())
            dwell += (at(36) + at(37) + at(38) + at(39)) / 100;
    }
    p.pierceTime = static_cast<float>(dwell);
    p.precutDwellTime = static_cast<float>(at(11) / 100);
    p.piercePower = v[6];
    p.cutPower = v[7];
    if (c.IsRV10Control()) {
        p.pierceSuperpulse = p.cutSuperpulse = 0;
    } else {
        // The division keeps the hundreds: 230 gives mode 2, with 1 for the pierce and 0 for the
        // cut; 130 gives mode 1, the reverse. Mode 3 gives 1 for both, modes 0 and 4 give 0 for
        // both.
        const int mode = v[30] / 100;
        p.pierceSuperpulse = mode == 0 || mode == 4 || mode == 1 || mode == 5 ? 0 : 1;
        p.cutSuperpulse = mode == 0 || mode == 4 || mode == 2 ? 0 : 1;
    }
    p.pierceFrequency = v[8];
    p.cutFrequency = v[9];
    p.pierceDuty = v[28] / 100;
    p.cutDuty = v[28] % 100;
    p.pierceStandOff = static_cast<float>(at(12) / 10000);
    p.cutStandOff = static_cast<float>(at(13) / 10000);
    p.kerfWidth = static_cast<float>(at(5) / 10000);
    p.rapidPierceTime = static_cast<float>(at(45) / 100);
    p.rapidPierceCoolTime = static_cast<float>(at(46) / 100);
    SetVariable(148, at(1) / 10 * GetUnitFactor(), false, true);
    if (c.IsRV10Control() && v[18] > 0)
        SetVariable(509, at(18) / 100, false, true);
}

int CPlotParser::DoDwellOrExactStop(int g)
{
    long dwell = 0;
    // P is in milliseconds: P1500 books 1.5 seconds. A P that cannot be read books nothing here
    // and is left to the base class.
    if (g == 4 && HasP() && PInteger(0, dwell) == kOk) {
        AddTime(RunTimeCategory::Dwell, static_cast<double>(dwell) / 1000.0);
        Slot().cutting = false;
    }
    return CPmacParser::DoDwellOrExactStop(g);
}

void CPlotParser::SetLibraryName(const CString& name)
{
    if (sheet_ && !name.IsEmpty()) {
        const auto same = [&](const CString& known) { return known.CompareNoCase(name) == 0; };
        if (std::none_of(sheet_->libraries.begin(), sheet_->libraries.end(), same))
            sheet_->libraries.push_back(name);
    }
    CPmacParser::SetLibraryName(name);
}

// Finds the motion time of an emitted block by the control's family, adds it to the seconds booked
// while the block was read, and puts the sum into the sheet. The previous feed, speed and
// direction carry over from call to call, so blocks have to arrive once each and in program order.
void CPlotParser::AccountBlockTime(const PmacBlock& block, const CNcModalState& state, SlotRecord& record,
                                   bool pierceJustSet)
{
    const RunTimeFamily family = params_.family;
    const bool jerkFeeds = FeedsUseJerkModel(Config());
    auto add = [&](RunTimeCategory c, double seconds) { record.times[static_cast<size_t>(c)] += seconds; };
    const PmacMove& m = block.move;
    if (block.motion && !block.g31) {
        const double dx = m.end.x - m.start.x, dy = m.end.y - m.start.y;
        if (m.rapid) {
            sheet_->rapidDistance += Hypot(dx, dy);
            // The distance is the straight path, but the time is reckoned on the longer axis: dx 3
            // and dy 4 give a distance of 5 and a time for 4.
            const double D = std::max(std::abs(dx), std::abs(dy));
            switch (family) {
            case RunTimeFamily::A:
                add(RunTimeCategory::Rapid,
                    JerkLimitedTime(D, params_.speed, params_.rampTime / 1000, params_.rapidAccel));
                previousFeed_ = false;
                break;
            case RunTimeFamily::B:
                if (m.smartRapid) {
                    double t = 0;
                    // The first segment runs at the state's feed rate, the others at their planned
                    // speeds. previousFeed_ becomes true afterwards, so a feed move that follows
                    // books no start from rest.
                    for (int i = 0; i < 3; ++i) {
                        if (i == 1 && m.segmentLength[1] <= 0)
                            continue;
                        const double speed = i == 0 ? state.feedrate / 60.0 : m.segmentSpeed[i];
                        t += MinimumTime(m.segmentLength[i], speed, m.segmentTa[i] / 1000.0);
                    }
                    add(RunTimeCategory::SmartRapid, t);
                    previousFeed_ = true;
                } else {
                    PmacRapidOptions options;
                    options.heavyMachine = false;
                    options.fastShortRapids = Config().FastShortRapids != 0;
                    options.jerk = params_.jerk;
                    options.shortMoveLimit = params_.shortMoveLimit;
                    int ta = 0, ts = 0;
                    add(RunTimeCategory::Rapid,
                        PmacRapidTime(D, params_.speed, params_.rapidAccel, params_.rampTime, options, ta, ts) +
                            params_.extraTime);
                    previousFeed_ = false;
                }
                break;
            case RunTimeFamily::C:
            case RunTimeFamily::D:
                add(RunTimeCategory::Rapid, RampTime(D, params_.speed * 1000, params_.rapidRampTime));
                break;
            }
        } else {
            // A big arc is planned and written as two half turns, and its length is that of the
            // first: the move is both.
            const bool big = m.bigArc && m.arc;
            const double length = big ? 2 * m.length : m.length;
            const double L = length + m.extraLength;
            double v = m.feed / 60.0;
            const double r = Hypot(m.start.x - m.centre.x, m.start.y - m.centre.y);
            if (jerkFeeds || family == RunTimeFamily::A) {
                // Small arcs can be held below the programmed feed: at a radius of 0.125 the limit
                // is 22.6 * 0.25, about 5.65 inches a second.
                if (m.arc)
                    v = std::min(v, 22.6 * std::pow(r, 0.666));
                add(RunTimeCategory::Normal,
                    JerkLimitedTime(length, v, params_.cuttingRampTime / 1000, params_.cuttingAccel));
            } else if (family == RunTimeFamily::B) {
                // A feed after a rapid or a stop starts from rest and takes half of ta more: 100
                // ms adds 0.05 seconds.
                if (!previousFeed_)
                    add(RunTimeCategory::Normal, m.ta / 2000.0 + params_.extraTime);
                if (big) {
                    // The second half blends at the shortest blend time, as the translation writes it.
                    add(RunTimeCategory::Normal, MinimumTime(m.length + m.extraLength, v, m.ta / 1000.0));
                    add(RunTimeCategory::Normal, MinimumTime(m.length, v, Planner().dynamics.minBlendMs / 1000.0));
                } else {
                    add(RunTimeCategory::Normal, MinimumTime(L, v, m.ta / 1000.0));
                }
                if (m.arcKerfCorner) {
                    const double corner = ArcLength(m.junction, m.cornerCentre, m.cornerEnd, m.offset < 0);
                    add(RunTimeCategory::Normal, MinimumTime(corner, v, m.ta / 1000.0));
                }
            } else {
                v = state.feedrate > 0 ? state.feedrate / 60.0 : 0.01;
                if (m.arc && Config().ArcRadiusClamping && v > std::sqrt(r) * params_.arcSpeedFactor)
                    v = std::max(Config().ArcClampMinFeed / 60.0, std::sqrt(r) * params_.arcSpeedFactor);
                double ramp = lookAheadFlag_ ? v / params_.lookAheadFactor : params_.feedRampTime;
                double t = 0;
                const double vx = L > 0 ? v * dx / L : 0, vy = L > 0 ? v * dy / L : 0;
                if (!previousFeed_) {
                    // This is a move too short to reach its speed. With L 0.1, v 1 and ramp 0.4
                    // the acceleration is 2.5, and speeding up and slowing down take 2 *
                    // sqrt(0.04) = 0.4 seconds; ramp 0 then keeps the stop further on from adding
                    // more. With L 1 the time is 0.2 + 1, and a stop adds another 0.2.
                    if (ramp * v > L) {
                        t = 2 * std::sqrt(L / (v / ramp));
                        ramp = 0;
                    } else {
                        t = ramp / 2 + L / v;
                    }
                } else if ((std::abs(vx - previousVx_) >= 0.001 || std::abs(vy - previousVy_) >= 0.001) &&
                           lookAheadFlag_ && v > 0.5) {
                    t = LookAheadTime(v, params_.lookAheadFactor, L);
                } else {
                    t = L / v;
                }
                add(RunTimeCategory::Normal, t);
                feedRamp_ = ramp;
                previousSpeed_ = v;
                previousVx_ = vx;
                previousVy_ = vy;
            }
            previousFeed_ = true;
            // The contouring distance is the length of the programmed cut, as the plot draws it
            // and the nest's geometry has it, with or without the kerf's offset path: a plot that
            // ignores compensation and the run times of the writer give the same distance.
            sheet_->contourDistance +=
                m.compensated ? CPmacPlanner::SpanLength(m, m.start, m.end, false) : length + m.extraLength;
        }
    }
    // A stop at the end of a feed move.
    if (previousFeed_ && family != RunTimeFamily::A && !jerkFeeds && block.motion && m.stopTa != 0) {
        // This is the slowing half of the ramp. previousFeed_ goes down so that the next feed move
        // books its start again.
        add(RunTimeCategory::Normal, family == RunTimeFamily::B ? m.stopTa / 2000.0 : feedRamp_ / 2);
        previousFeed_ = false;
    }
    // A V.E. block without motion takes the time its labels and codes gave it, a pierce's when
    // its label has just asked for one.
    double uncounted = 0;
    if (IsMachine(Config().MachineType, MachineKind::KVFiber) && !block.motion) {
        const double seconds = state.veValue / 1000.0;
        if (pierceJustSet)
            add(RunTimeCategory::Pierce, seconds);
        else
            uncounted = seconds;
    }
    // Uncounted seconds enter the total but no category, so the categories of a sheet can add up
    // to less than its total time.
    double total = uncounted;
    for (size_t i = 0; i < record.times.size(); ++i) {
        sheet_->times[i] += record.times[i];
        total += record.times[i];
    }
    // A time that is not a number would spoil every total after it: the run ends there.
    if (!std::isfinite(total) || (block.motion && !(std::isfinite(m.end.x) && std::isfinite(m.end.y)))) {
        notFinite_ = true;
        return;
    }
    // SetMoveTiming reads this, so the block has to be accounted before its moves are made.
    motionTime_ = total;
    sheet_->totalTime += total;
    sheet_->pierces += record.pierces;
    sheet_->rapidPierces += record.rapidPierces;
}

namespace {

bool ReadSheetSize(const std::string& upper, double& length, double& width)
{
    // "Sheet name = 48.000 in. x 24.000 in." or "1219.20 mm. x 609.60 mm."; a remnant's name
    // is a path and names no size.
    static constexpr std::string_view kCaption = "SHEET NAME =";
    const size_t at = upper.find(kCaption);
    if (at == std::string::npos)
        return false;
    // from_chars accepts no leading spaces, so they are skipped by hand. The terminating zero of
    // c_str stops the loops and comparisons at the end of the comment.
    const char* p = upper.c_str() + at + kCaption.size();
    const char* const last = upper.c_str() + upper.size();
    double values[2] = {0, 0};
    bool inches = true;
    for (int i = 0; i < 2; ++i) {
        while (*p == ' ')
            ++p;
        // Whatever the user's locale, the program writes a point.
        const auto [end, error] = std::from_chars(p, last, values[i]);
        if (error != std::errc() || !std::isfinite(values[i]) || values[i] <= 0)
            return false;
        p = end;
        while (*p == ' ')
            ++p;
        const bool mm = std::strncmp(p, "MM", 2) == 0;
        if (!mm && std::strncmp(p, "IN", 2) != 0)
            return false;
        inches = !mm;
        p += 2;
        if (*p == '.')
            ++p;
        while (*p == ' ')
            ++p;
        if (i == 0) {
            if (*p != 'X')
                return false;
            ++p;
        }
    }
    // 1219.20 and 609.60 mm give 48 and 24. The results are written only here, so a failed read
    // leaves them unchanged.
    const double factor = inches ? 1.0 : 1.0 / 25.4;
    length = values[0] * factor;
    width = values[1] * factor;
    return true;
}

} // namespace

void CPlotParser::ReadComment(const std::string& comment, const CNcModalState& state)
{
    if (comment.empty())
        return;
    const std::string upper = Upper(comment);
    const size_t start = upper[0] == ' ' ? 1 : 0;
    // A caption has to open the comment, after at most one space and in either case of letters;
    // the text behind it is kept as written. The first match stands, later ones are passed over.
    for (size_t i = 0; i < setupCaptions_.size(); ++i) {
        const std::string& caption = setupCaptions_[i];
        if (caption.empty() || !sheet_->setupTexts[i].empty())
            continue;
        if (upper.compare(start, caption.size(), Upper(caption)) == 0)
            sheet_->setupTexts[i] = comment.substr(start + caption.size());
    }
    if (double length = 0, width = 0; ReadSheetSize(upper, length, width)) {
        // The comment comes before the M50 that starts its sheet, or after the one that ended
        // the sheet before.
        if (sheet_->hasMoves) {
            nextSheetLength_ = length;
            nextSheetWidth_ = width;
        } else {
            sheet_->sheetLength = length;
            sheet_->sheetWidth = width;
        }
    }
    if (const size_t at = upper.find("PART:"); at != std::string::npos) {
        // Upper keeps the length, so a position in the upper-case copy fits the comment too; 5 is
        // the length of PART: itself. A name of blanks only becomes empty, since erasing npos
        // characters takes all.
        std::string name = comment.substr(at + 5);
        name.erase(0, name.find_first_not_of(" \t"));
        const std::string key = Upper(name);
        auto found =
            std::find_if(doc_->parts.begin(), doc_->parts.end(), [&](const auto& p) { return Upper(p->name) == key; });
        if (found == doc_->parts.end()) {
            doc_->parts.push_back(std::make_unique<CPartData>());
            doc_->parts.back()->name = name;
            found = doc_->parts.end() - 1;
        }
        part_ = found->get();
        // totalTime already holds this block's time, as OnBlockEmitted accounts it before the
        // comment is read. So a part's time leaves out the block that names it and includes the
        // one that ends it.
        part_->startTime = sheet_->totalTime;
        (void)state;
        int error = 0;
        // Adding a half rounds variable 118: 0.4 becomes 0.9 and kind 0, 0.5 becomes 1.0 and kind
        // 1.
        const double kind = GetVariable(118, error, false) + 0.5;
        // Truncated toward zero, the kind is 0 for values below 1 in size.
        part_->currentKind = std::isfinite(kind) && std::fabs(kind) >= 1 ? 1 : 0;
        ++part_->counts[static_cast<size_t>(part_->currentKind)];
    } else if (upper.find("PART END") != std::string::npos && part_) {
        part_->totals[static_cast<size_t>(part_->currentKind)] += sheet_->totalTime - part_->startTime;
        part_->RecomputeTimePerPart();
        part_ = nullptr;
    }
}

void CPlotParser::StartSheet(double x, double y)
{
    doc_->sheets.push_back(std::make_unique<CSheetData>());
    sheet_ = doc_->sheets.back().get();
    sheet_->startX = static_cast<float>(x);
    sheet_->startY = static_cast<float>(y);
    sheet_->minX = sheet_->maxX = x;
    sheet_->minY = sheet_->maxY = y;
    sheet_->sheetLength = nextSheetLength_;
    sheet_->sheetWidth = nextSheetWidth_;
    nextSheetLength_ = nextSheetWidth_ = 0;
    if (progress_)
        progress_();
}

void CPlotParser::BringBackSheetBefore()
{
    auto& sheets = doc_->sheets;
    if (sheets.size() < 2 || sheets.back().get() != sheet_)
        return;
    CSheetData& before = *sheets[sheets.size() - 2];
    for (size_t i = 0; i < before.times.size(); ++i)
        before.times[i] += sheet_->times[i];
    before.totalTime += sheet_->totalTime;
    before.pierces += sheet_->pierces;
    before.rapidPierces += sheet_->rapidPierces;
    for (const CString& name : sheet_->libraries)
        if (std::none_of(before.libraries.begin(), before.libraries.end(),
                         [&](const CString& known) { return known.CompareNoCase(name) == 0; }))
            before.libraries.push_back(name);
    // An open part's start was measured on the sheet going away. With 100 seconds on the sheet
    // before, 5 here and a start at 3, the joint total is 105 and the start becomes 3 + 105 - 5 =
    // 103.
    if (part_)
        part_->startTime += before.totalTime - sheet_->totalTime;
    sheets.pop_back();
    sheet_ = &before;
}

void CPlotParser::AddBlock(int kind, double x1, double y1, double x2, double y2, bool repositioned, double ox,
                           double oy)
{
    // SetMoveTiming casts to CMoveBlkEx without a check, so the type has to follow motionDetails.
    std::unique_ptr<CMoveBlk> blk = doc_->motionDetails ? std::make_unique<CMoveBlkEx>() : std::make_unique<CMoveBlk>();
    // A straight move keeps (0, 0) as its centre, so no offset is subtracted from that.
    const bool centre = x2 != 0 || y2 != 0;
    blk->Set(kind | (repositioned ? kMoveRepositioned : 0), static_cast<float>(x1 - ox), static_cast<float>(y1 - oy),
             static_cast<float>(centre ? x2 - ox : 0), static_cast<float>(centre ? y2 - oy : 0));
    sheet_->moves.push_back(std::move(blk));
}

void CPlotParser::MakeMoveBlocks(const PmacBlock& block, const CNcModalState& state, const SlotRecord& record)
{
    const size_t before = sheet_->moves.size();
    AddMoveBlocks(block, state, record);
    if (doc_->motionDetails)
        SetMoveTiming(block.move, state, before);
}

// Shares the move's timing out among the blocks AddMoveBlocks has just stored, and relies on their
// order: halves of a big arc or segments of a smart rapid in sequence, the kerf corner last. A
// move stored whole takes all the seconds of its program block, a pierce's included.
void CPlotParser::SetMoveTiming(const PmacMove& m, const CNcModalState& state, size_t first)
{
    const size_t count = sheet_->moves.size() - first;
    const double perSecond = m.feed / 60.0;
    auto own = [&](double length) { return perSecond > 0 ? length / perSecond : 0.0; };
    for (size_t i = 0; i < count; ++i) {
        auto& blk = static_cast<CMoveBlkEx&>(*sheet_->moves[first + i]);
        const bool corner = m.arcKerfCorner && i + 1 == count;
        double length = m.length + m.extraLength, time = motionTime_;
        bool fromRest = m.previous == nullptr && (m.arc || m.extraLength == 0) && i == 0;
        if (corner) {
            length = ArcLength(m.junction, m.cornerCentre, m.cornerEnd, m.offset < 0);
            time = std::max(own(length), m.ta / 1000.0);
            fromRest = false;
        } else if (m.bigArc && m.arc) {
            // Each half turn: the move's planned length is one of them.
            length = m.length + (i == 0 ? m.extraLength : 0);
            time = own(length);
        } else if (m.smartRapid && m.rapid) {
            // An empty middle segment has no block, so the second block is then segment 2: lengths
            // 2, 0, 3 make blocks for segments 0 and 2.
            const int segment = i == 0 ? 0 : (i == 1 && m.segmentLength[1] > 0 ? 1 : 2);
            length = m.segmentLength[segment];
            time = m.segmentSpeed[segment] > 0 ? length / m.segmentSpeed[segment] : 0;
            fromRest = false;
        }
        blk.SetTiming(static_cast<float>(length), static_cast<float>(time), m.ta, m.ts, m.stopTa, m.stopTs,
                      state.feedrate, m.feed);
        blk.flags = static_cast<uint16_t>((fromRest ? 1 : 0) | (m.stopTa != 0 ? 2 : 0));
        // A move that blends into this one ends with this one's start.
        if (first + i > 0) {
            if (auto* previous = dynamic_cast<CMoveBlkEx*>(sheet_->moves[first + i - 1].get());
                previous && previous->endTa == 0) {
                previous->endTa = blk.startTa;
                previous->endTs = blk.startTs;
            }
        }
    }
}

void CPlotParser::AddMoveBlocks(const PmacBlock& block, const CNcModalState& state, const SlotRecord& record)
{
    const PmacMove& m = block.move;
    double ox = 0, oy = 0;
    bool repositioned = false;
    if (state.groups[14] == 55) {
        double y = 0;
        state.xform.Get().GetWorkOffset(2, ox, y, true);
        oy = y;
        // Only an X offset sets the mark, but a Y offset is subtracted as well.
        repositioned = std::abs(ox) > 0.001;
    }
    const bool beam = state.pierceRequest;
    if (m.arc) {
        const double r = Hypot(m.start.x - m.centre.x, m.start.y - m.centre.y);
        // The quadrant points the arc passes widen the box of its ends.
        sheet_->Extend(m.start.x - ox, m.start.y - oy);
        sheet_->Extend(m.end.x - ox, m.end.y - oy);
        const bool full = std::abs(m.start.x - m.end.x) < 0.0001 && std::abs(m.start.y - m.end.y) < 0.0001;
        const double a0 = Atan2(m.start.y - m.centre.y, m.start.x - m.centre.x);
        const double a1 = Atan2(m.end.y - m.centre.y, m.end.x - m.centre.x);
        for (int q = 0; q < 4; ++q) {
            const double a = q * std::numbers::pi / 2;
            auto within = [&](double from, double to) {
                // Tells whether angle a lies on the counterclockwise way between two angles; a
                // clockwise arc is asked with its ends exchanged. remainder gives a result within
                // half a turn either way, hence the added turns. An arc from 45 to 135 degrees at
                // radius 1 has both ends at height 0.707; 90 degrees lies 45 into its sweep of 90,
                // so the box grows to 1.
                double s = std::remainder(to - from, 2 * std::numbers::pi);
                if (s <= 0)
                    s += 2 * std::numbers::pi;
                double p = std::remainder(a - from, 2 * std::numbers::pi);
                if (p < 0)
                    p += 2 * std::numbers::pi;
                return p <= s;
            };
            if (full || (m.clockwise ? within(a1, a0) : within(a0, a1)))
                sheet_->Extend(m.centre.x + r * std::cos(a) - ox, m.centre.y + r * std::sin(a) - oy);
        }
        // Even kinds have the beam on, odd ones off: 4 and 5 run counterclockwise, 6 and 7
        // clockwise; full circles are 8 and 9 clockwise, 10 and 11 counterclockwise.
        const int arcKind = m.clockwise ? (beam ? 6 : 7) : (beam ? 4 : 5);
        if (m.bigArc) {
            const double px = 2 * m.centre.x - m.end.x, py = 2 * m.centre.y - m.end.y;
            AddBlock(arcKind, px, py, m.centre.x, m.centre.y, repositioned, ox, oy);
            AddBlock(arcKind, m.end.x, m.end.y, m.centre.x, m.centre.y, repositioned, ox, oy);
        } else {
            const int kind = full ? (m.clockwise ? 8 : 10) + (beam ? 0 : 1) : arcKind;
            AddBlock(kind, m.end.x, m.end.y, m.centre.x, m.centre.y, repositioned, ox, oy);
        }
    } else {
        sheet_->Extend(m.end.x - ox, m.end.y - oy);
        if (m.rapid && m.smartRapid) {
            // The smart rapid's path, segment by segment.
            const double len = Hypot(m.end.x - m.start.x, m.end.y - m.start.y);
            double along = 0;
            for (int i = 0; i < 3; ++i) {
                along += m.segmentLength[i];
                if (i == 1 && m.segmentLength[1] <= 0)
                    continue;
                // Segments of 2, 5 and 3 on a path of 10 end at 0.2, 0.7 and 1 of the way; the
                // limit keeps rounding from passing the end.
                const double f = len > 0 ? std::min(1.0, along / len) : 1.0;
                AddBlock(3, m.start.x + f * (m.end.x - m.start.x), m.start.y + f * (m.end.y - m.start.y), 0, 0,
                         repositioned, ox, oy);
            }
        } else if (m.rapid) {
            AddBlock(record.head != 0 ? 12 : 1, m.end.x, m.end.y, 0, 0, repositioned, ox, oy);
        } else {
            AddBlock(beam ? 2 : 3, m.end.x, m.end.y, 0, 0, repositioned, ox, oy);
        }
    }
    if (m.arcKerfCorner)
        AddBlock(m.offset > 0 ? (beam ? 4 : 5) : (beam ? 6 : 7), m.cornerEnd.x, m.cornerEnd.y, m.cornerCentre.x,
                 m.cornerCentre.y, repositioned, ox, oy);
}

// Moves the record of an emitted block into the sheet in a fixed order. Time comes first, as the
// comments read the sheet's total. The sheet change follows, so an M50's seconds count for the
// sheet it ends, while motion in the same block goes to the new one. An M50 on a sheet without
// moves starts no new sheet.
void CPlotParser::OnBlockEmitted(int slot)
{
    if (!sheet_)
        return;
    SlotRecord& record = slots_[static_cast<size_t>(slot % kRingSize)];
    const PmacBlock& block = EmittedBlock();
    const CNcModalState& state = StateAt(slot);
    // The last argument is true only for the block where the pierce request first appears. Adding
    // the ring size less one steps back a slot without a negative index.
    AccountBlockTime(block, state, record, state.pierceRequest && !StateAt(slot + kRingSize - 1).pierceRequest);
    if (notFinite_)
        return;
    ReadComment(state.comment, state);
    // Each emitted block clears the flag, so two pallet changes count as in a row only when no
    // other block comes out between them.
    const bool palletOut = palletJustChanged_;
    palletJustChanged_ = false;
    if (record.newSheet && sheet_->hasMoves) {
        StartSheet(state.machineX, state.machineY);
        palletJustChanged_ = true;
    } else if (record.newSheet && palletOut && !sheet_->hasMoves) {
        // Two pallet changes in a row take the sheet out and bring it back, as a skeleton cut
        // after the parts are unloaded is written: the same sheet goes on.
        BringBackSheetBefore();
    }
    if (block.motion && !block.g31) {
        if (listener_)
            listener_(block.move);
        sheet_->hasMoves = true;
        if (!timingOnly_) {
            MakeMoveBlocks(block, state, record);
            ++plotted_;
        }
    }
    // Emptied so that nothing counts twice; head, gas and shutter stay, as OnSlotTaken copies them
    // into the next slot.
    record.times.fill(0);
    record.pierces = record.rapidPierces = 0;
    record.newSheet = false;
}

} // namespace tarnex::nc
