/*
 * Converts one set of 16-bit slots into display values and back, for the RV-10 and RV-30 layouts.
 * Each decoder and encoder first handles the slots common to both families, then those whose
 * meaning depends on the family and its options. The encoders write into a set supplied by the
 * caller and leave the slots they do not handle as they were, so it should already hold the stored
 * set. Units and options must be the same in both directions, because nothing in the slots handled
 * here records which were used.
 */
#include "process/records/ParmSetCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnex::process {

// The lower end is -32767, not -32768, so the range is symmetric and a result can be negated
// without overflow. 40000 stores as 32767.
int16_t ClampSlot(long long value) { return static_cast<int16_t>(std::clamp<long long>(value, -32767, 32767)); }

namespace {
// Halves away from zero, so that a negative focus does not creep by a count each time it is stored.
long long Rounded(double value) { return std::llround(value); }
} // namespace

float SlotToLength(int slot, double l) { return float(slot / 10000.0 * l); }
// A slot counts ten-thousandths of an inch: 1.27 mm / 25.4 * 10000 gives 500, and SlotToLength
// turns 500 back into 1.27. Rounding absorbs the small error of the float. The largest length is
// 3.2767 inches, and anything longer stores as that.
int16_t LengthToSlot(double shown, double l) { return ClampSlot(Rounded(shown / l * 10000.0)); }
// The slot holds tenths. Adding 5 before the integer division rounds a slot of zero or more to the
// nearest whole: at factor 1, 14 shows as 1 and 15 as 2.
int SlotToWhole(int slot, double factor) { return static_cast<int>(slot * factor + 5.0) / 10; }
// The tenths that SlotToWhole rounded off do not come back: at factor 1, slot 1503 shows as 150
// and is stored again as 1500.
int16_t WholeToSlot(int shown, double factor) { return ClampSlot(Rounded(shown / factor * 10.0)); }
float SlotToTime(int slot) { return float(slot / 100.0); }
int16_t TimeToSlot(double seconds) { return ClampSlot(Rounded(seconds * 100.0)); }

int UnstorableNameChar(const CString& name)
{
    const int length = std::min(name.GetLength(), CParmTableFile::kNameChars);
    // EncodeSetName packs two characters as first * 100 + second, so a second code of 100 or more
    // would carry into the first. "Ad" would give 65 * 100 + 100 = 6600, which reads back as "B".
    // First places have room for any code up to 255, so only odd positions are tested.
    for (int i = 1; i < length; i += 2) {
        // The same replacement as in EncodeSetName: a character beyond 255 is stored as '?', code
        // 63, which fits, so it is not reported.
        const char16_t c = name[i] < 256 ? name[i] : u'?';
        if (c >= 100)
            return i;
    }
    return -1;
}

namespace {

// A slot of two percentages, first times 100 plus second; a percentage of 100 is kept as 0.
void DecodeDutyPair(int slot, int& first, int& second)
{
    // A negative slot reads as 0, which gives 100 for both. 5000 gives 50 and 100.
    slot = std::max(slot, 0);
    first = slot / 100 % 100;
    second = slot % 100;
    if (first == 0)
        first = 100;
    if (second == 0)
        second = 100;
}
int16_t EncodeDutyPair(int first, int second) { return ClampSlot(100LL * (first % 100) + second % 100); }

// A slot of two digits each one less than its percentage (the DC duties, the RV-30 step powers).
void DecodeLessOnePair(int slot, int& first, int& second)
{
    slot = std::max(slot, 0);
    first = slot / 100 % 100 + 1;
    second = slot % 100 + 1;
}
int16_t EncodeLessOnePair(int first, int second)
{
    // Clamping to 1..100 first keeps each part within two digits: 30 and 100 store as 2999, and 0
    // stores as if it were 1.
    return ClampSlot(100LL * (std::clamp(first, 1, 100) - 1) + (std::clamp(second, 1, 100) - 1));
}

// Slot 30: units digit gas ports, tens digit coolant, hundreds digit modes.
void DecodeSlot30(int slot, int gasBase, CParmSetValues& v)
{
    // With two gases, 311 splits into gases 1, coolant 1 and modes 3: pierce gas 0, cut gas 1,
    // pierce coolant on, cut coolant off, both modes kModePuls. Coolant digits count what is off,
    // so slot 0 means both on.
    slot = std::max(slot, 0);
    const int gases = std::min(slot % 10, gasBase * gasBase - 1);
    const int coolant = std::min(slot / 10 % 10, 3);
    const int modes = std::min(slot / 100, 5);
    v.PierceGas = gases / gasBase;
    v.CutGas = gases % gasBase;
    v.PierceCoolant = coolant / 2 == 0 ? 1 : 0;
    v.CutCoolant = coolant % 2 == 0 ? 1 : 0;
    v.PierceMode = modes / 2;
    v.CutMode = modes % 2;
}
int16_t EncodeSlot30(const CParmSetValues& v, int gasBase)
{
    // The gas digit depends on the base: pierce port 1 with cut port 0 is 2 with two gases but 3
    // with three. The clamps keep the whole slot at 538 or less, so it needs no ClampSlot.
    const int gases = gasBase * std::clamp(v.PierceGas, 0, gasBase - 1) + std::clamp(v.CutGas, 0, gasBase - 1);
    const int coolant = 2 * (v.PierceCoolant ? 0 : 1) + (v.CutCoolant ? 0 : 1);
    const int modes = 2 * std::clamp(v.PierceMode, 0, 2) + std::clamp(v.CutMode, 0, 1);
    return static_cast<int16_t>(modes * 100 + coolant * 10 + gases);
}

// The slots both families share.
void DecodeCommon(const CParmSet& s, const CParmUnits& u, CParmSetValues& v)
{
    v.Feed = SlotToWhole(s[1], u.L);
    // The last digit is the head and the rest the lens in hundredths of an inch: 5002 is head 2
    // and a 5 inch lens.
    v.Head = std::abs(s[2] % 10);
    v.Lens = float((s[2] / 10) / 100.0 * u.L);
    v.Focus = SlotToLength(s[3], u.L);
    v.Thickness = SlotToLength(s[4], u.L);
    v.Kerf = SlotToLength(s[5], u.L);
    v.PiercePower = s[6];
    v.CutPower = s[7];
    v.PierceFreq = s[8];
    v.CutFreq = s[9];
    v.PierceDwell = SlotToTime(s[10]);
    v.CutDwell = SlotToTime(s[11]);
    v.PierceStandoff = SlotToLength(s[12], u.L);
    v.CutStandoff = SlotToLength(s[13], u.L);
    v.PiercePressure = SlotToWhole(s[14], u.P);
    v.CutPressure = SlotToWhole(s[15], u.P);
    v.DpcFeed = SlotToWhole(s[16], u.L);
    v.DpcMinimum = s[17];
    v.M67Pressure = SlotToWhole(s[19], u.P);
    v.Name = CParmTableFile::DecodeSetName(s);
    v.Nozzle = SlotToLength(s[29], u.L);
    v.Group = s[31];
    // Only the sign is read here; the family decoders take the time from the same slot with abs.
    v.Ramped = s[34] < 0 ? 1 : 0;
}
void EncodeCommon(const CParmSetValues& v, const CParmUnits& u, CParmSet& s)
{
    s[1] = WholeToSlot(v.Feed, u.L);
    s[2] = ClampSlot(Rounded(v.Lens / u.L * 100.0) * 10 + std::clamp(v.Head, 0, 9));
    s[3] = LengthToSlot(v.Focus, u.L);
    s[4] = LengthToSlot(v.Thickness, u.L);
    s[5] = LengthToSlot(v.Kerf, u.L);
    s[6] = ClampSlot(v.PiercePower);
    s[7] = ClampSlot(v.CutPower);
    s[8] = ClampSlot(v.PierceFreq);
    s[9] = ClampSlot(v.CutFreq);
    s[10] = TimeToSlot(v.PierceDwell);
    s[11] = TimeToSlot(v.CutDwell);
    s[12] = LengthToSlot(v.PierceStandoff, u.L);
    s[13] = LengthToSlot(v.CutStandoff, u.L);
    s[14] = WholeToSlot(v.PiercePressure, u.P);
    s[15] = WholeToSlot(v.CutPressure, u.P);
    s[16] = WholeToSlot(v.DpcFeed, u.L);
    s[17] = ClampSlot(v.DpcMinimum);
    s[19] = WholeToSlot(v.M67Pressure, u.P);
    CParmTableFile::EncodeSetName(s, v.Name);
    s[29] = LengthToSlot(v.Nozzle, u.L);
    s[31] = ClampSlot(v.Group);
}
// Slot 34: a time, negated while ramped pierce is on.
int16_t RampSlot(bool ramped, float seconds)
{
    // Dropping the sign of the time first leaves the sign free for the flag: 2.5 seconds stores as
    // 250, or as -250 when ramped.
    const int16_t t = TimeToSlot(std::abs(seconds));
    return ramped ? static_cast<int16_t>(-t) : t;
}

} // namespace

CParmSetValues DecodeRV10Set(const CParmSet& s, const CParmUnits& u, bool rapidPierce)
{
    CParmSetValues v;
    DecodeCommon(s, u, v);
    DecodeDutyPair(s[28], v.PierceDuty, v.CutDuty);
    DecodeSlot30(s[30], 2, v);
    v.RampTime = SlotToTime(std::abs(s[34]));
    v.HoldTime = SlotToTime(s[35]);
    DecodeDutyPair(s[40], v.StartDuty, v.EndDuty);
    v.StartFreq = s[41];
    v.EndFreq = s[42];
    // Cool time and the air times depend on the option here, while the RV-30 decoder reads them in
    // either case.
    if (rapidPierce) {
        v.BurstLength = s[18];
        v.RapidPower = s[36];
        v.RapidPressure = SlotToWhole(s[37], u.P);
        v.RapidStandoff = SlotToLength(s[38], u.L);
        v.CoolTime = SlotToTime(s[39]);
        v.AirOff = SlotToTime(s[43]);
        v.AirOn = SlotToTime(s[44]);
        v.RapidDwell = SlotToTime(s[45]);
        v.RapidCool = SlotToTime(s[46]);
        v.RapidAirOff = SlotToTime(s[47]);
        v.RapidAirOn = SlotToTime(s[48]);
    }
    return v;
}

void EncodeRV10Set(const CParmSetValues& v, const CParmUnits& u, bool rapidPierce, CParmSet& s)
{
    EncodeCommon(v, u, s);
    s[28] = EncodeDutyPair(v.PierceDuty, v.CutDuty);
    s[30] = EncodeSlot30(v, 2);
    s[34] = RampSlot(v.Ramped != 0, v.RampTime);
    s[35] = TimeToSlot(v.HoldTime);
    s[40] = EncodeDutyPair(v.StartDuty, v.EndDuty);
    s[41] = ClampSlot(v.StartFreq);
    s[42] = ClampSlot(v.EndFreq);
    if (rapidPierce) {
        s[18] = ClampSlot(v.BurstLength);
        s[36] = ClampSlot(v.RapidPower);
        s[37] = WholeToSlot(v.RapidPressure, u.P);
        s[38] = LengthToSlot(v.RapidStandoff, u.L);
        s[39] = TimeToSlot(v.CoolTime);
        s[43] = TimeToSlot(v.AirOff);
        s[44] = TimeToSlot(v.AirOn);
        s[45] = TimeToSlot(v.RapidDwell);
        s[46] = TimeToSlot(v.RapidCool);
        s[47] = TimeToSlot(v.RapidAirOff);
        s[48] = TimeToSlot(v.RapidAirOn);
    }
}

CParmSetValues DecodeRV30Set(const CParmSet& s, const CParmUnits& u, const CRV30Options& o)
{
    CParmSetValues v;
    DecodeCommon(s, u, v);
    v.DpcBurstTime = SlotToTime(s[18]);
    if (o.Dc)
        DecodeLessOnePair(s[28], v.PierceDuty, v.CutDuty);
    else
        DecodeDutyPair(s[28], v.PierceDuty, v.CutDuty);
    DecodeSlot30(s[30], o.ThreeGases ? 3 : 2, v);
    v.NearPressure = SlotToWhole(s[32], u.P);
    v.FarPressure = SlotToWhole(s[33], u.P);
    v.StepTime[0] = SlotToTime(std::abs(s[34]));
    v.StepTime[1] = SlotToTime(s[35]);
    v.StepTime[2] = SlotToTime(s[36]);
    v.CoolTime = SlotToTime(s[39]);
    // The start power takes the first half of slot 40, so the steps sit one place later: step 1
    // here, steps 2 and 3 in slot 41, steps 4 and 5 in slot 42.
    DecodeLessOnePair(s[40], v.StartPower, v.StepPower[0]);
    DecodeLessOnePair(s[41], v.StepPower[1], v.StepPower[2]);
    v.AirOff = SlotToTime(s[43]);
    v.AirOn = SlotToTime(s[44]);
    // Slots 37, 38 and 42 have two meanings: pressure, standoff and power of the rapid pierce, or
    // times and powers of steps 4 and 5. A slot 42 of 2999 is a power of 2999 with the option, and
    // powers 30 and 100 without it.
    if (o.RapidPierce) {
        v.RapidPressure = SlotToWhole(s[37], u.P);
        v.RapidStandoff = SlotToLength(s[38], u.L);
        v.RapidPower = s[42];
        v.RapidDwell = SlotToTime(s[45]);
        v.RapidCool = SlotToTime(s[46]);
        v.RapidAirOff = SlotToTime(s[47]);
        v.RapidAirOn = SlotToTime(s[48]);
    } else {
        v.StepTime[3] = SlotToTime(s[37]);
        v.StepTime[4] = SlotToTime(s[38]);
        DecodeLessOnePair(s[42], v.StepPower[3], v.StepPower[4]);
    }
    return v;
}

void EncodeRV30Set(const CParmSetValues& v, const CParmUnits& u, const CRV30Options& o, CParmSet& s)
{
    EncodeCommon(v, u, s);
    s[18] = TimeToSlot(v.DpcBurstTime);
    s[28] = o.Dc ? EncodeLessOnePair(v.PierceDuty, v.CutDuty) : EncodeDutyPair(v.PierceDuty, v.CutDuty);
    s[30] = EncodeSlot30(v, o.ThreeGases ? 3 : 2);
    s[32] = WholeToSlot(v.NearPressure, u.P);
    s[33] = WholeToSlot(v.FarPressure, u.P);
    s[34] = RampSlot(v.Ramped != 0, v.StepTime[0]);
    s[35] = TimeToSlot(v.StepTime[1]);
    s[36] = TimeToSlot(v.StepTime[2]);
    s[39] = TimeToSlot(v.CoolTime);
    s[40] = EncodeLessOnePair(v.StartPower, v.StepPower[0]);
    s[41] = EncodeLessOnePair(v.StepPower[1], v.StepPower[2]);
    s[43] = TimeToSlot(v.AirOff);
    s[44] = TimeToSlot(v.AirOn);
    if (o.RapidPierce) {
        s[37] = WholeToSlot(v.RapidPressure, u.P);
        s[38] = LengthToSlot(v.RapidStandoff, u.L);
        s[42] = ClampSlot(v.RapidPower);
        s[45] = TimeToSlot(v.RapidDwell);
        s[46] = TimeToSlot(v.RapidCool);
        s[47] = TimeToSlot(v.RapidAirOff);
        s[48] = TimeToSlot(v.RapidAirOn);
    } else {
        s[37] = TimeToSlot(v.StepTime[3]);
        s[38] = TimeToSlot(v.StepTime[4]);
        s[42] = EncodeLessOnePair(v.StepPower[3], v.StepPower[4]);
    }
}

} // namespace tarnex::process
