/*
 * Holds the state behind an editor for one cutting parameter set: its decoded values, the form
 * rows bound to them, and which controls are hidden, disabled or overlaid with text. A shared base
 * class does the storing and copying, and two machine variants, RV-10 and RV-30, supply the
 * decoding, encoding, rows and control rules. A variant's constructor decodes the set into Values
 * and keeps the same values in read_, while the base keeps the raw slots in original_. Edits reach
 * Values through the pointers in the rows, and StoreSet compares Values with read_ to write only
 * real changes. Rows and control states depend on PierceSet and the current values, so both have
 * to be refreshed when those change.
 */
#include "process/editor/ParmEditModel.h"

#include "platform/StringTable.h"
#include "process/records/ParmTableFile.h"

#include <algorithm>

namespace tarnex::process {

namespace {

constexpr int kCannotCopySame = 294;
constexpr int kCopyQuestion = 295;

// The boxes of the editor, without labels (the window's columns name them). The values are in
// display units already; a box with a range has it checked by a saving exchange.
CFormRow Int(int id, int& v, double lo, double hi)
{
    // The row keeps the address of v, so v must be a member that outlives the row list, not a
    // local of the function building it.
    return CFormRow{.Id = id, .Kind = FormKind::Int, .Member = &v, .Range = FormRange::Exact, .Min = lo, .Max = hi};
}
CFormRow Flt(int id, float& v, double lo, double hi, int decimals)
{
    // One decimal count serves both unit fields because the caller has already chosen it for the
    // unit in use.
    return CFormRow{.Id = id,
                    .Kind = FormKind::Float,
                    .Member = &v,
                    .Range = FormRange::Exact,
                    .Min = lo,
                    .Max = hi,
                    .DecimalsInch = decimals,
                    .DecimalsMm = decimals};
}
CFormRow Combo(int id, int& v) { return CFormRow{.Id = id, .Kind = FormKind::Combo, .Member = &v}; }
// A value only shown: no range is checked.
CFormRow Shown(CFormRow f)
{
    // Needed for rows such as the rapid frequency, whose limits are passed as 0 and 0 and would
    // otherwise be checked against them.
    f.Range = FormRange::None;
    return f;
}

} // namespace

// The table is held by reference and must outlive the model. The code is forced into 1 to kSets -
// 1, so 0 opens set 1. Decoding is left to the derived constructors, since a base constructor
// cannot reach their overrides.
CParmEditModel::CParmEditModel(CParmTableFile& table, int code, bool metric, bool rapidPierce,
                               const CString& libraryPath)
    : table_(table), code_(std::clamp(code, 1, CParmTableFile::kSets - 1)), metric_(metric), rapidPierce_(rapidPierce),
      units_(CParmUnits::Of(metric)), libraryPath_(libraryPath)
{
    // The raw slots are kept as well as the decoded values because decoding to display units can
    // lose precision; StoreSet falls back on them.
    original_ = table_.values[size_t(code_)];
    originalName_ = CParmTableFile::DecodeSetName(original_);
}

// The position in each list is the number the bound member holds, so the order of the entries must
// not change.
std::vector<CString> CParmEditModel::Items(int id) const
{
    switch (id) {
    case kGroup:
        return {u"Mild Steel", u"Stainless", u"Aluminum", u"Non Metal", u"Misc Matl"};
    case kPierceMode: {
        std::vector<CString> items{u"DPWR", u"PULS", u"NONE"};
        // This puts CW in row 3, the value ShownPierceMode gives for this pierce set.
        if (PierceSet == 1)
            items.push_back(u"CW");
        return items;
    }
    case kCutMode:
        return {u"DPWR", u"PULS"};
    case kPierceGas:
    case kCutGas:
        return {u"#1", u"#2"};
    case kPierceCoolant:
    case kCutCoolant:
    case kRamped:
        return {u"OFF", u"ON"};
    case kHead:
        return {u"ROLLER", u"NONCON", u"EITHER"};
    default:
        if (id == PierceSetBox())
            return {u"1", u"2", u"3"};
        return {};
    }
}

CString CParmEditModel::ShownText(int id) const
{
    // An empty result means no text overrides the control, and the callers then use its list
    // entry.
    const auto it = texts_.find(id);
    return it == texts_.end() ? CString() : it->second;
}

// Only ever hides. When several rules name one control it stays visible only if all of them hold,
// and nothing here shows it again, so ResetControls has to run first.
void CParmEditModel::HideUnless(bool shown, std::initializer_list<int> ids)
{
    if (!shown)
        for (int id : ids)
            Hide(id);
}
// Works like HideUnless: the rules add up, and a control is enabled only if no rule has disabled
// it since the last reset.
void CParmEditModel::DisableUnless(bool enabled, std::initializer_list<int> ids)
{
    if (!enabled)
        for (int id : ids)
            Disable(id);
}
void CParmEditModel::ResetControls()
{
    hidden_.clear();
    disabled_.clear();
    texts_.clear();
    // The read-only mode row points at this member, so it is brought up to date together with the
    // control states.
    shownMode_ = ShownPierceMode();
}

int CParmEditModel::ShownPierceMode() const
{
    // PierceSet counts from 0 although its box lists "1" to "3". Only the first set has a mode of
    // its own; the second shows row 3 and the third is always NONE.
    return PierceSet == 0 ? Values.PierceMode : PierceSet == 1 ? 3 : kModeNone;
}

CString CParmEditModel::CheckRules(int& badId)
{
    // Only a changed name is checked. A name that was read from the set passes even if it could
    // not be typed in, because StoreSet then copies its raw slots and does not encode it.
    if (Values.Name != originalName_) {
        const int at = UnstorableNameChar(Values.Name);
        if (at >= 0) {
            badId = kName;
            // The index counts from 0 and the message from 1, so a bad character at index 3 is
            // reported in place 4.
            return CString::Formatted(CString(u"The set name cannot hold \"%s\" in place %i: a character in an even "
                                              u"place must be a letter, a digit or a common sign."),
                                      Values.Name.Mid(at, 1).c_str(), at + 1);
        }
    }
    return {};
}

void CParmEditModel::ChangePierceSet(int set)
{
    // The same box ids are bound to other members in another set, so rows taken from Fields()
    // before this call no longer fit afterwards.
    PierceSet = std::clamp(set, 0, 2);
    UpdateControls();
}

// Values and read_ are encoded the same way and compared slot by slot. Since read_ and original_
// stay as they were loaded, undoing an edit and storing again brings back the value first read.
void CParmEditModel::StoreSet(CParmSet& target)
{
    table_.modified = 1;
    // A slot whose value nobody changed keeps what the set held: the display unit is coarser than
    // some slots (a pressure in tenths of a psi shown in whole kPa), and the way there and back
    // would move it. Slots the values do not write are left as they are.
    constexpr int16_t kUnwritten = -32768;
    CParmSet edited, asRead;
    edited.fill(kUnwritten);
    asRead.fill(kUnwritten);
    Encode(Values, edited);
    Encode(read_, asRead);
    // Example with 1 psi = 6.895 kPa: a slot of 430 (43.0 psi) shows as 296 kPa, which encodes
    // back as 429. Both encodings give 429 when nobody touched the box, so the slot receives 430
    // from original_ and does not drift.
    for (size_t i = 0; i < target.size(); ++i)
        if (edited[i] != kUnwritten)
            target[i] = edited[i] == asRead[i] ? original_[i] : edited[i];
    // An unchanged name is copied in its raw slots, so nothing is lost in decoding and encoding
    // it. In a copy this also carries the source's name to the target.
    if (Values.Name == originalName_)
        std::copy_n(original_.begin() + CParmTableFile::kNameFirst, CParmTableFile::kNameValues,
                    target.begin() + CParmTableFile::kNameFirst);
}

// Stores the values as edited, not the set as it lies in the table. Slots the encoding does not
// write keep what the target held. A target outside 1 to kSets - 1 is refused without a message.
CParmEditModel::CopyResult CParmEditModel::Copy(int target, IInteraction& interaction)
{
    if (target == code_) {
        interaction.ShowMessage(TableText(kCannotCopySame), MessageKind::warning);
        return CopyResult::SameCode;
    }
    if (target < 1 || target >= CParmTableFile::kSets)
        return CopyResult::Refused;
    if (!interaction.AskYesNo(CString::Formatted(TableText(kCopyQuestion), code_, target), true))
        return CopyResult::Refused;
    CParmSet& set = table_.values[size_t(target)];
    // Read before StoreSet, which may write this slot, so that the target keeps its own group.
    const int16_t group = set[31];
    StoreSet(set);
    set[31] = group;
    return CopyResult::Stored;
}

CString CParmEditModel::PierceModeText() const
{
    // An overlay such as "CH7" takes precedence over the list entry.
    const CString shown = ShownText(kPierceMode);
    if (!shown.IsEmpty())
        return shown;
    const std::vector<CString> items = Items(kPierceMode);
    const int mode = ShownPierceMode();
    // A mode beyond the list, as a set might hold, gives an empty text and not an access out of
    // range.
    return mode >= 0 && size_t(mode) < items.size() ? items[size_t(mode)] : CString();
}
CString CParmEditModel::CutModeText() const
{
    const CString shown = ShownText(kCutMode);
    if (!shown.IsEmpty())
        return shown;
    const std::vector<CString> items = Items(kCutMode);
    return Values.CutMode >= 0 && size_t(Values.CutMode) < items.size() ? items[size_t(Values.CutMode)] : CString();
}

// The rows of the second pierce set use the box ids of the first but are bound to the Rapid
// members. The ids and upper limits for cooling and air are parameters because the two machines
// differ there.
void CParmEditModel::AddRapidFields(std::vector<CFormRow>& f, int cool, int airOff, int airOn, double coolMax,
                                    double airMax)
{
    CParmSetValues& v = Values;
    const double l = Units().L;
    f.push_back(Shown(Combo(kPierceMode, shownMode_)));
    f.push_back(Shown(Int(kPierceFreq, shownFreq_, 0, 0)));
    f.push_back(Shown(Int(kPierceDuty, shownDuty_, 0, 0)));
    f.push_back(Int(kPiercePower, v.RapidPower, 0, 9999));
    f.push_back(Flt(kPierceDwell, v.RapidDwell, 0, 99, 2));
    f.push_back(Int(kPiercePressure, v.RapidPressure, 0, int(300 * Units().P + 0.5)));
    f.push_back(Flt(kPierceStandoff, v.RapidStandoff, 0.01 * l, 0.4 * l, Metric() ? 2 : 3));
    f.push_back(Flt(cool, v.RapidCool, 0, coolMax, 2));
    f.push_back(Flt(airOff, v.RapidAirOff, 0, airMax, 2));
    f.push_back(Flt(airOn, v.RapidAirOn, 0, airMax, 2));
}

// RV-10

CRV10ParmEditModel::CRV10ParmEditModel(CParmTableFile& table, int code, bool metric, bool rapidPierce,
                                       const CString& libraryPath)
    : CParmEditModel(table, code, metric, rapidPierce, libraryPath)
{
    Values = DecodeRV10Set(table.values[size_t(Code())], Units(), rapidPierce);
    // Taken before UpdateControls, which may clear Ramped in Values. The clearing thus remains a
    // difference from read_ and is not mistaken for the state as loaded.
    read_ = Values;
    UpdateControls();
}

void CRV10ParmEditModel::Encode(const CParmSetValues& values, CParmSet& target) const
{
    EncodeRV10Set(values, Units(), RapidPierce(), target);
}

std::vector<CFormRow> CParmEditModel::Fields()
{
    CParmSetValues& v = Values;
    const double l = Units().L;
    const int len = Metric() ? 2 : 3;
    const int lens = Metric() ? 1 : 2;
    // Adding 0.5 before the cut to int rounds to the nearest whole number. With L = 25.4 the feed
    // runs from 25 to 25400, with L = 1 from 1 to 1000.
    const int feedLo = int(l + 0.5), feedHi = int(1000 * l + 0.5);
    const int pressHi = int(300 * Units().P + 0.5);
    return {
        Combo(kGroup, v.Group),
        TextRow(kName, CString(), &v.Name),
        Flt(kThickness, v.Thickness, 0.001 * l, 3.277 * l, len),
        Int(kFeed, v.Feed, feedLo, feedHi),
        Combo(kHead, v.Head),
        Flt(kLens, v.Lens, 0, 10 * l, lens),
        Flt(kNozzle, v.Nozzle, 0, 0.999 * l, len),
        Flt(kFocus, v.Focus, -3.277 * l, 3.277 * l, len),
        Flt(kKerf, v.Kerf, 0, 0.032 * l, len),
        Int(kCutPower, v.CutPower, 0, 9999),
        Flt(kCutDwell, v.CutDwell, 0, 99, 2),
        Combo(kCutGas, v.CutGas),
        Combo(kCutCoolant, v.CutCoolant),
        Int(kCutPressure, v.CutPressure, 0, pressHi),
        Flt(kCutStandoff, v.CutStandoff, 0.01 * l, 0.4 * l, len),
        Int(kDpcFeed, v.DpcFeed, feedLo, feedHi),
        Int(kDpcMinimum, v.DpcMinimum, 1, 99),
        Int(kM67, v.M67Pressure, 0, pressHi),
    };
}

std::vector<CFormRow> CRV10ParmEditModel::Fields()
{
    std::vector<CFormRow> f = CParmEditModel::Fields();
    CParmSetValues& v = Values;
    const double l = Units().L;
    const int len = Metric() ? 2 : 3;
    const int pressHi = int(300 * Units().P + 0.5);
    // The least duty is a hundredth of the frequency in whole percent, but at least 1: 2000 Hz
    // needs 20, and 50 Hz gives 0 and so 1. It is worked out as the rows are built, so a new
    // frequency needs a new call.
    auto duty = [](int hz) { return std::max(1, hz / 100); };
    f.push_back(Combo(kCutMode, v.CutMode));
    f.push_back(Int(kCutFreq, v.CutFreq, 5, 2000));
    f.push_back(Int(kCutDuty, v.CutDuty, duty(v.CutFreq), 100));
    if (RapidPierce())
        f.push_back(Int(kBurst, v.BurstLength, 0, 100));
    if (PierceSet == 0) {
        f.push_back(Combo(kPierceMode, v.PierceMode));
        f.push_back(Combo(kRamped, v.Ramped));
        f.push_back(Int(kPiercePower, v.PiercePower, 0, 9999));
        f.push_back(Int(kPierceFreq, v.PierceFreq, 5, 2000));
        f.push_back(Int(kPierceDuty, v.PierceDuty, duty(v.PierceFreq), 100));
        f.push_back(Flt(kPierceDwell, v.PierceDwell, 0, 99, 2));
        f.push_back(Combo(kPierceGas, v.PierceGas));
        f.push_back(Combo(kPierceCoolant, v.PierceCoolant));
        f.push_back(Int(kPiercePressure, v.PiercePressure, 0, pressHi));
        f.push_back(Flt(kPierceStandoff, v.PierceStandoff, 0.01 * l, 0.4 * l, len));
        f.push_back(Flt(kRampTime, v.RampTime, 0.2, 99.8, 2));
        f.push_back(Flt(kRampHold, v.HoldTime, 0, 99.99, 2));
        f.push_back(Int(kRampStartFreq, v.StartFreq, 5, 2000));
        f.push_back(Int(kRampStartDuty, v.StartDuty, duty(v.StartFreq), 100));
        f.push_back(Int(kRampEndFreq, v.EndFreq, 5, 2000));
        f.push_back(Int(kRampEndDuty, v.EndDuty, duty(v.EndFreq), 100));
        if (RapidPierce()) {
            f.push_back(Flt(kCool, v.CoolTime, 0, 99, 2));
            f.push_back(Flt(kAirOff, v.AirOff, 0, 99, 2));
            f.push_back(Flt(kAirOn, v.AirOn, 0, 99, 2));
        }
    } else if (PierceSet == 1) {
        AddRapidFields(f, kCool, kAirOff, kAirOn, 99, 99);
    } else {
        // The third set does not pierce, so its mode and ramp are only displayed and nothing is
        // range-checked.
        f.push_back(Shown(Combo(kPierceMode, shownMode_)));
        f.push_back(Shown(Combo(kRamped, shownRamp_)));
    }
    return f;
}

void CRV10ParmEditModel::UpdateControls()
{
    // With mode NONE the ramp box is disabled below, so a ramp left on could not be switched off
    // by hand. This comes before the reset because the rules that follow read Ramped.
    if (PierceSet == 0 && Values.PierceMode == kModeNone)
        Values.Ramped = 0;
    ResetControls();
    const bool rp = RapidPierce();
    // The local names count from 1: set1 is PierceSet 0 and set2 is PierceSet 1. The third set is
    // neither, and its mode makes none true.
    const bool set1 = PierceSet == 0, set2 = PierceSet == 1;
    const bool none = ShownPierceMode() == kModeNone;
    const bool ramp = set1 && Values.Ramped != 0;
    DisableUnless(rp, {kPierceSet});
    HideUnless(set2 || (set1 && !none), {kPiercePower, kPierceFreq, kPierceDuty, kPierceDwell, kPierceGas,
                                         kPiercePressure, kPierceCoolant, kPierceStandoff});
    HideUnless(ramp, {1726, 1727, 1728, 1729, 1730, 1731, 1732, 1733, kRampStartFreq, kRampStartDuty, kRampEndFreq,
                      kRampEndDuty, kRampTime, kRampHold});
    const bool beam = ramp || set2;
    HideUnless(beam, {kBeamTimeLabel});
    HideUnless(beam && rp, {kAirTimeLabel, 1736, 1737, 1738, kCool, kAirOff, kAirOn});
    DisableUnless(set1 && !none, {kRamped});
    DisableUnless(ramp, {kRampStartFreq, kRampStartDuty, kRampEndFreq, kRampEndDuty, kRampTime, kRampHold});
    DisableUnless(rp && (ramp || set2), {kCool, kAirOff, kAirOn});
    DisableUnless(set1, {kPierceMode});
    DisableUnless(!none || set2, {kPiercePower, kPiercePressure, kPierceStandoff});
    // A ramp has its own start and end frequency and duty, so the plain boxes close while it is
    // on. In the second set they stay visible but closed, as CW is fixed there.
    DisableUnless(set1 && !none && !ramp, {kPierceFreq, kPierceDuty});
    DisableUnless((set1 && !none && !ramp) || set2, {kPierceDwell});
    DisableUnless(set1 && !none, {kPierceGas, kPierceCoolant});
    // This asks for the first set's own mode whichever pierce set is shown, whereas the RV-30 rule
    // uses the shown mode.
    DisableUnless(Values.PierceMode == kModeDpwr || Values.CutMode == kModeDpwr, {kDpcFeed, kDpcMinimum});
    HideUnless(rp, {1768, 1769, kBurst});
}

// RV-30

CRV30ParmEditModel::CRV30ParmEditModel(CParmTableFile& table, int code, bool dc, bool rapidPierce,
                                       const CString& libraryPath, bool threeGases, bool metric)
    : CParmEditModel(table, code, metric, rapidPierce, libraryPath), options_{dc, rapidPierce, threeGases}
{
    Values = DecodeRV30Set(table.values[size_t(Code())], Units(), options_);
    // The channel flags must be known before UpdateControls runs, because it reads them and does
    // not work them out itself.
    RecomputeChannels();
    read_ = Values;
    UpdateControls();
}

void CRV30ParmEditModel::Encode(const CParmSetValues& values, CParmSet& target) const
{
    EncodeRV30Set(values, Units(), options_, target);
}

void CRV30ParmEditModel::RecomputeChannels()
{
    // On a DC machine a number below 100 is a channel, not a frequency: 7 is shown as "CH7", while
    // 100 is a frequency. After an edit of either frequency this has to run again before
    // UpdateControls.
    PierceChannel = options_.Dc && Values.PierceFreq < 100;
    CutChannel = options_.Dc && Values.CutFreq < 100;
}

std::vector<CString> CRV30ParmEditModel::Items(int id) const
{
    const CString one = options_.Dc ? CString(u"PULS") : CString(u"SUPR");
    if (id == kPierceMode) {
        // A channel replaces the text of row 0 and leaves the other rows in place, so stored mode
        // numbers keep their meaning. Only the first pierce set can show one.
        std::vector<CString> items{PierceSet == 0 && PierceChannel ? CString::Formatted(u"CH%i", Values.PierceFreq)
                                                                   : CString(u"DPWR"),
                                   one, u"NONE"};
        if (PierceSet == 1)
            items.push_back(u"CW");
        return items;
    }
    if (id == kCutMode)
        return {CutChannel ? CString::Formatted(u"CH%i", Values.CutFreq) : CString(u"DPWR"), one};
    if (id == kPierceGas || id == kCutGas) {
        if (options_.ThreeGases)
            return {u"#1", u"#2", u"#3"};
        return {u"#1", u"#2"};
    }
    return CParmEditModel::Items(id);
}

std::pair<int, int> CRV30ParmEditModel::DutyRange(int hz, int mode) const
{
    // The DC minimum is half a percent per 100 Hz, rounded: 1000 Hz allows 5 to 100.
    if (options_.Dc)
        return {int(hz * 0.05 / 10 + 0.5), 100};
    // At 200 Hz this allows 2 to 8. The upper limit grows with the frequency up to 20 at 500 Hz
    // and stays there, so 1000 Hz allows 10 to 20.
    if (mode == kModePuls)
        return {int(hz * 0.1 / 10 + 0.5), hz <= 500 ? hz / 25 : 20};
    // Whole-number division sets the minimum: 500 Hz allows 10 to 99.
    return {hz / 50, 99};
}

std::vector<CFormRow> CRV30ParmEditModel::Fields()
{
    std::vector<CFormRow> f = CParmEditModel::Fields();
    CParmSetValues& v = Values;
    const double l = Units().L;
    const int len = Metric() ? 2 : 3;
    const int pressHi = int(300 * Units().P + 0.5);
    // The DC frequencies are checked by their own rule.
    const int freqLo = options_.Dc ? -32767 : 100, freqHi = options_.Dc ? 32767 : 1000;
    // With a channel the mode and duty boxes show "CHn" instead of a value, so only the frequency
    // box, which holds the channel number, gets a row. Otherwise the duty limits follow the
    // frequency and mode as they stand now.
    auto side = [&](int modeId, int& mode, int freqId, int& freq, int dutyId, int& duty, bool channel) {
        if (!channel)
            f.push_back(Combo(modeId, mode));
        f.push_back(Int(freqId, freq, freqLo, freqHi));
        if (!channel) {
            const auto [lo, hi] = DutyRange(freq, mode);
            f.push_back(Int(dutyId, duty, lo, hi));
        }
    };
    side(kCutMode, v.CutMode, kCutFreq, v.CutFreq, kCutDuty, v.CutDuty, CutChannel);
    f.push_back(Flt(kBurstTime, v.DpcBurstTime, 0, 9.95, 2));
    f.push_back(Int(kNear, v.NearPressure, 0, pressHi));
    f.push_back(Int(kFar, v.FarPressure, 0, pressHi));
    if (PierceSet == 0) {
        side(kPierceMode, v.PierceMode, kPierceFreq, v.PierceFreq, kPierceDuty, v.PierceDuty, PierceChannel);
        // UpdateControls hides the ramp box in mode NONE, so no row is made for it then.
        if (v.PierceMode != kModeNone)
            f.push_back(Combo(kRamped, v.Ramped));
        f.push_back(Int(kPiercePower, v.PiercePower, 0, 9999));
        f.push_back(Flt(kPierceDwell, v.PierceDwell, 0, 99, 2));
        f.push_back(Combo(kPierceGas, v.PierceGas));
        f.push_back(Combo(kPierceCoolant, v.PierceCoolant));
        f.push_back(Int(kPiercePressure, v.PiercePressure, 0, pressHi));
        f.push_back(Flt(kPierceStandoff, v.PierceStandoff, 0.01 * l, 0.4 * l, len));
        f.push_back(Int(kStartPower, v.StartPower, 0, 100));
        const int powers[5] = {kRmp1Power, kRmp2Power, kRmp3Power, kRmp4Power, kRmp5Power};
        const int times[5] = {kStep1Time, kStep2Time, kStep3Time, kStep4Time, kStep5Time};
        // Rapid pierce leaves three ramp steps and without it there are five; UpdateControls hides
        // the boxes of steps 4 and 5 by the same condition.
        for (size_t i = 0; i < (RapidPierce() ? 3u : 5u); ++i) {
            f.push_back(Int(powers[i], v.StepPower[i], 0, 100));
            f.push_back(Flt(times[i], v.StepTime[i], 0, 99.95, 2));
        }
        f.push_back(Flt(kCool, v.CoolTime, 0, 99.95, 2));
        f.push_back(Flt(kAirOff, v.AirOff, 0, 99.9, 2));
        f.push_back(Flt(kAirOn, v.AirOn, 0, 99.9, 2));
    } else if (PierceSet == 1) {
        AddRapidFields(f, kCool, kAirOff, kAirOn, 99.95, 99.9);
    } else {
        f.push_back(Shown(Combo(kPierceMode, shownMode_)));
    }
    return f;
}

CString CRV30ParmEditModel::CheckRules(int& badId)
{
    if (options_.Dc) {
        const std::pair<int, int> sides[] = {{kCutFreq, Values.CutFreq}, {kPierceFreq, Values.PierceFreq}};
        for (const auto& [id, hz] : sides) {
            // The first set's frequency is not in the rows while another set is shown, so it is
            // not held against the user. The cut side comes first and is the one reported if both
            // fail.
            if (id == kPierceFreq && PierceSet != 0)
                continue;
            if (!DcFrequencyAllowed(hz)) {
                badId = id;
                return TableText(kMessageDcFrequency);
            }
        }
    }
    // The name is checked last, once the frequencies have passed.
    return CParmEditModel::CheckRules(badId);
}

void CRV30ParmEditModel::UpdateControls()
{
    ResetControls();
    const bool rp = RapidPierce();
    const bool set1 = PierceSet == 0, set2 = PierceSet == 1;
    const int mode = ShownPierceMode();
    const bool none = mode == kModeNone;
    // Unlike the RV-10, Ramped is left as it is in mode NONE and merely ignored here, so it takes
    // effect again when another mode is picked.
    const bool ramp = set1 && Values.Ramped != 0 && !none;
    DisableUnless(rp, {kPierceSet});
    DisableUnless(set1, {kPierceMode});
    HideUnless(set2 || (set1 && !none),
               {kPiercePower, kPierceFreq, kPierceDuty, kPierceGas, kPierceCoolant, kPiercePressure, kPierceStandoff});
    DisableUnless(set1, {kPierceFreq, kPierceDuty, kPierceGas, kPierceCoolant});
    // While the ramp is on the single dwell gives way to the times of the steps.
    HideUnless(set2 || (set1 && !ramp && !none), {kPierceDwell});
    HideUnless(ramp, {1720, 1721, 1722, 1723, kStartPower, kRmp1Power, kStep1Time, kRmp2Power, kStep2Time, kRmp3Power,
                      kStep3Time, 1704, 1705, 1706});
    HideUnless(ramp && !rp, {1724, 1725, kRmp4Power, kStep4Time, kRmp5Power, kStep5Time});
    HideUnless(set1 && !none, {kRamped, 1719});
    HideUnless(set2 || ramp, {1726, 1727, 1728, 1729, 1730, 1731, kCoolPower, kCool, kAirOff, kAirOn});
    Disable(kCoolPower);
    // The cooling power has no row in Fields(); it is a fixed text in a box that stays disabled.
    texts_[kCoolPower] = u"0";
    const bool pierceDpwr = mode == kModeDpwr, cutDpwr = Values.CutMode == kModeDpwr;
    DisableUnless(pierceDpwr || cutDpwr, {kDpcFeed, kDpcMinimum});
    // The burst time is open for a DPWR pierce, or for a DPWR cut as long as the shown pierce mode
    // is not NONE.
    DisableUnless(pierceDpwr || (cutDpwr && !none), {kBurstTime});
    // The near and far pressures open only while the M67 and cut pressures are equal: 50 and 50
    // opens them, 50 and 60 closes them.
    DisableUnless(Values.M67Pressure == Values.CutPressure, {kNear, kFar});
    // Comes after the rules above, which may leave mode and duty enabled. The overlay is what
    // PierceModeText finds first, and the frequency box stays open so that the channel can be
    // changed.
    if (set1 && PierceChannel) {
        const CString ch = CString::Formatted(u"CH%i", Values.PierceFreq);
        texts_[kPierceMode] = ch;
        texts_[kPierceDuty] = ch;
        Disable(kPierceMode);
        Disable(kPierceDuty);
    }
    // The cut side does not depend on the pierce set, so its overlay applies whichever set is
    // shown.
    if (CutChannel) {
        const CString ch = CString::Formatted(u"CH%i", Values.CutFreq);
        texts_[kCutMode] = ch;
        texts_[kCutDuty] = ch;
        Disable(kCutMode);
        Disable(kCutDuty);
    }
}

} // namespace tarnex::process
