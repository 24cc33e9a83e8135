// The process library file: the archive form of the RV-10 and Fanuc C lasers, the archive form of
// every other laser, and the XML form. Each binary form is one list of fields in file order with
// the version each group came in; the same list reads and writes, so the two cannot drift apart.
#include "common/LaserTypeNames.h"
#include "common/NumberRange.h"
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "process/library/LibraryStatus.h"
#include "process/library/ProcPrmData.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <variant>

using namespace tarnex::process;

namespace {

using tarnex::TableText;

// Stands right after the process notes in the main form. MainFields writes it and compares it on
// reading, so changing the value would make present files read as ones without a version.
constexpr uint16_t kMainMarker = 7738;

// One pass over the fields of a form, reading or writing. Groups of a version the file does not
// hold are skipped when reading; writing writes every group.
class FieldIO {
public:
    // When saving, `version` is the version to write. When loading it is a placeholder until the
    // form has read its own number and called SetVersion, so no From test may come before that.
    FieldIO(CArchive& ar, uint32_t version) : ar_(ar), loading_(ar.IsLoading()), version_(version) {}

    bool Loading() const { return loading_; }
    uint32_t Version() const { return version_; }
    void SetVersion(uint32_t v) { version_ = v; }
    // A file of version 12 passes From(12) and fails From(13). Saving passes each test whatever
    // the number, so a written file holds all groups of its form and must carry the newest version
    // number.
    bool From(uint32_t v) const { return !loading_ || version_ >= v; }

    // The name gives the width in the file, not that of the field: the two forms store some of the
    // same fields in different widths, such as `cutPower` with 16 bits in one and 32 in the other.
    template <class T> void U16(T& field) { Narrow<uint16_t>(field); }
    // A 16-bit value of a 32-bit signed field, sign-extended on reading.
    void S16(int32_t& field) { Narrow<int16_t>(field); }
    template <class T> void U32(T& field) { Narrow<uint32_t>(field); }
    void F32(float& field) { ar_.IsLoading() ? void(ar_ >> field) : void(ar_ << field); }
    void Str(CString& field) { ar_.IsLoading() ? void(field = ar_.ReadString()) : ar_.WriteString(field); }
    // A gas port stored minus one.
    void Port(int32_t& field)
    {
        // Port 1 is stored as 0, and a stored 0 reads back as port 1. The main form uses this; the
        // RV-10 form stores the port number itself.
        if (loading_) {
            field = ar_.ReadValue<uint16_t>() + 1;
        } else {
            ar_ << static_cast<uint16_t>(field - 1);
        }
    }
    // The whole array goes through, whatever `rampStepCount` says. Its size is therefore part of
    // the file layout: another size would shift every field that follows.
    void Steps(CProcPrmData& r)
    {
        for (auto& step : r.rampSteps) {
            F32(step.time);
            U16(step.power);
        }
    }
    // As with the steps, all layers of the array are exchanged even when `layeredFabric` is off,
    // so the group has the same length in each file.
    void Layers(CProcPrmData& r)
    {
        for (auto& layer : r.fabricLayers) {
            U32(layer.power);
            U32(layer.feedrate);
            U32(layer.pressure);
        }
    }
    // The five-inch-lens flag: written from the lens, read into the flag of old files.
    void LensFlag(CProcPrmData& r)
    {
        // Lens 0 is written as flag 1 and each other lens as 0. Reading leaves `focusLens` alone;
        // UpgradeLensGasPierce turns the flag into a lens for files that do not yet hold the lens
        // itself.
        if (loading_)
            r.legacyFiveInchLens = ar_.ReadValue<uint16_t>();
        else
            ar_ << static_cast<uint16_t>(r.focusLens == 0 ? 1 : 0);
    }

private:
    // `Stored` fixes both the bytes in the file and the sign. The stored word 0xFFFF becomes -1 in
    // an int32_t field when read as int16_t, but 65535 when read as uint16_t.
    template <class Stored, class T> void Narrow(T& field)
    {
        if (loading_)
            field = static_cast<T>(ar_.ReadValue<Stored>());
        else
            ar_ << static_cast<Stored>(field);
    }

    CArchive& ar_;
    bool loading_;
    uint32_t version_;
};

// The order of the calls is the order in the file, here and in the other group functions. Both
// forms share it through kTailRows, so a swapped line would change both.
void NozzleCleaning(FieldIO& io, CProcPrmData& r)
{
    io.U32(r.nozzleCleanEachSheet);
    io.U32(r.nozzleCleanEveryNPierces);
    io.U32(r.nozzleCleanPierceCount);
    io.U32(r.nozzleCleanSpeed);
    io.U32(r.nozzleCleanRepeats);
}

void EdgeScan(FieldIO& io, CProcPrmData& r)
{
    io.U32(r.UseCustomEdgeDetect);
    io.F32(r.ScanStandoffX);
    io.F32(r.ScanStandoffY);
    io.F32(r.ScanThresholdX);
    io.F32(r.ScanThresholdY);
}

// Main files older than version 26 lack these; UpgradeMainForm then fills them from the
// whole-number fields whose names end in Psi.
void FloatPressures(FieldIO& io, CProcPrmData& r)
{
    io.F32(r.pierceAssistGasPressure);
    io.F32(r.rapidPierceGasPressure);
    io.F32(r.cutAssistGasPressure);
    io.F32(r.cutOptionalPressure);
}

// The fields both forms end with, from the nozzle name on, in their order, with the version of
// each form that added them (0: that form has none of them).
struct TailRow {
    // The first version of each form that holds the group. The nozzle cleaning group, for example,
    // is read from version 22 of the main form and from version 14 of the RV-10 form.
    uint32_t mainFrom;
    uint32_t rv10From;
    void (*fields)(FieldIO& io, CProcPrmData& r);
};

// The rows must stay in file order, because each is read where the one before it ended. A new
// group belongs at the end, with a raised version for each form that gets it. Main version 28 has
// no row since it added no field: UpgradeMainForm only corrects the beam profiles of files before
// it.
const TailRow kTailRows[] = {
    {14, 11, [](FieldIO& io, CProcPrmData& r) { io.Str(r.nozzleName); }},
    {15, 11,
     [](FieldIO& io, CProcPrmData& r) {
         io.S16(r.pierceAssistGas);
         io.S16(r.cutAssistGas);
     }},
    {16, 11,
     [](FieldIO& io, CProcPrmData& r) {
         io.S16(r.pierceType);
         io.F32(r.pierceThruDetectCheckTime);
     }},
    {17, 12, [](FieldIO& io, CProcPrmData& r) { io.U16(r.pierceThruDetection); }},
    {18, 12,
     [](FieldIO& io, CProcPrmData& r) {
         io.U16(r.pierceThruLevel);
         io.F32(r.pierceThruValue);
     }},
    {19, 13,
     [](FieldIO& io, CProcPrmData& r) {
         io.U16(r.savedPierceFrequency);
         io.U16(r.savedPierceDuty);
     }},
    {20, 13,
     [](FieldIO& io, CProcPrmData& r) {
         io.U16(r.lossOfCutDetection);
         io.U16(r.lossOfCutLevel);
         io.U16(r.lossOfCutResponse);
     }},
    {22, 14, NozzleCleaning},
    {23, 15,
     [](FieldIO& io, CProcPrmData& r) {
         io.U16(r.pierceThruThreshold);
         io.U16(r.adaptivePierceThreshold);
         io.U16(r.lossOfCutThreshold);
     }},
    {24, 16, [](FieldIO& io, CProcPrmData& r) { io.U16(r.processMonitorGain); }},
    {25, 17,
     [](FieldIO& io, CProcPrmData& r) {
         io.U16(r.UseHSS);
         io.F32(r.Thickness);
     }},
    {26, 18, FloatPressures},
    {27, 19, [](FieldIO& io, CProcPrmData& r) { io.U16(r.pierceAirBlast); }},
    {29, 20, EdgeScan},
    {30, 21, [](FieldIO& io, CProcPrmData& r) { io.F32(r.pierceFinalDwellTime); }},
    {31, 22, [](FieldIO& io, CProcPrmData& r) { io.F32(r.pierceBeamOffTime); }},
    {32, 23,
     [](FieldIO& io, CProcPrmData& r) {
         io.U32(r.DPCFeedPercent);
         io.U32(r.pierceFinalFrequency);
         io.U32(r.pierceFinalDuty);
     }},
    {33, 0,
     [](FieldIO& io, CProcPrmData& r) {
         io.U16(r.dpcMaximumPower);
         io.U16(r.dpcMaxFrequency);
     }},
};

// Exchanges the rows the form's version holds (every row of the form when saving).
void TailFields(FieldIO& io, CProcPrmData& r, bool rv10)
{
    // The test for 0 has to come before From: From(0) holds for any version, so without it the
    // RV-10 form would also exchange the group it does not have. A main file of version 20 takes
    // the rows up to 20 and leaves the fields of the later ones to the upgrade.
    for (const TailRow& row : kTailRows)
        if (const uint32_t from = rv10 ? row.rv10From : row.mainFrom; from != 0 && io.From(from))
            row.fields(io, r);
}

// Raises a step time of 0.02 to 0.1 and leaves 0.5 as it is. Both forms call it only when loading,
// so saving writes the times as they stand in the record.
void RaiseStepTimes(CProcPrmData& r)
{
    for (auto& step : r.rampSteps)
        step.time = std::max(step.time, 0.1f);
}

// The main form after its header, version 33.
void MainFields(FieldIO& io, CProcPrmData& r)
{
    // The version stands behind this first block, so nothing up to the notes can depend on it.
    // These fields, their widths and their order are the same for all main files, and new fields
    // can only go into the versioned groups below.
    io.F32(r.pierceInitialDwellTime);
    io.U16(r.pierceSuperpulse);
    io.U16(r.piercePower);
    io.U16(r.pierceInitialFrequency);
    io.U16(r.pierceInitialDuty);
    // Still written to keep its place in the file. After loading, it matters for the choice of
    // pierce type in files older than the pierce type itself.
    io.U16(r.legacyRampedPierce);
    io.F32(r.PierceStandOffFrom);
    io.F32(r.rampCoolTime);
    io.U16(r.piercePartCoolant);
    io.Port(r.pierceGasPort);
    io.U16(r.pierceGasPressurePsi);
    io.F32(r.precutDwellTime);
    io.U16(r.cutSuperpulse);
    io.U16(r.cutPower);
    io.U16(r.cutFrequency);
    io.U16(r.cutDutyCycle);
    io.U16(r.dynamicPowerControl);
    io.U16(r.dpcFeedrate);
    io.U16(r.dpcMinimumPower);
    io.F32(r.powerBurstTime);
    io.F32(r.CutNozzleStandOff);
    io.F32(r.KerfWidth);
    io.U16(r.cutPartCoolant);
    io.Port(r.cutGasPort);
    io.U16(r.cutGasPressurePsi);
    io.U16(r.optionalPressurePsi);
    io.U16(r.dynamicAssistGas);
    io.U16(r.nearFieldPressure);
    io.U16(r.farFieldPressure);
    io.U16(r.rampStepCount);
    io.Steps(r);
    io.Str(r.processNotes);

    // The marker says whether a version and the feedrate follow; the oldest files have neither.
    uint16_t marker = kMainMarker;
    io.U16(marker);
    // Version 0 makes every From test below fail, so reading ends here and UpgradeMainForm fills
    // in the rest. With the feedrate at 0, the auxiliary feedrate also becomes 0 and the DPC feed
    // percentage becomes 100.
    if (io.Loading() && marker != kMainMarker) {
        io.SetVersion(0);
        r.cutFeedrate = 0;
    } else {
        // The number is 16 bits wide here and 32 bits in the RV-10 form, hence the local copy.
        // SetVersion must follow at once, because the groups below ask for the version just read.
        uint16_t version = static_cast<uint16_t>(io.Version());
        io.U16(version);
        io.SetVersion(version);
        io.U16(r.cutFeedrate);
    }
    // The steps belong to the first block of this form, so they are already complete here, even in
    // a file without a version.
    if (io.Loading())
        RaiseStepTimes(r);

    // From here on each group is read only if the file's version holds it. The groups stand in
    // rising order of version, so the first one that is missing is also the end of an older file.
    if (io.From(2)) {
        io.U32(r.rapidPiercePower);
        io.U32(r.rapidPierceFrequency);
        io.U32(r.rapidPierceDuty);
        io.F32(r.rapidPierceStandOff);
        io.F32(r.rapidPierceTime);
        io.F32(r.rapidPierceCoolTime);
        io.F32(r.airBlastOffTime);
        io.F32(r.airBlastOnTime);
        io.U32(r.rapidPierceGasPressurePsi);
        io.U16(r.rapidPierceAutoMist);
    }
    if (io.From(3)) {
        io.U16(r.layeredFabric);
        io.Layers(r);
    }
    if (io.From(4))
        io.F32(r.OptionalCutStandOff);
    if (io.From(5)) {
        io.F32(r.cutFocus);
        io.F32(r.cutFocusFar);
        io.F32(r.pierceFocusRampFrom);
        io.F32(r.pierceFocusFar);
        // The flag came with version 5 and the lens itself with version 13. Files from 5 to 12
        // therefore get their lens from this flag.
        io.LensFlag(r);
    }
    if (io.From(6)) {
        io.U16(r.dpcPwmAnalogPower);
        io.U16(r.dpcMinFrequency);
        io.U16(r.dpcPwmThreshold);
        io.U16(r.auxFeedrate);
    }
    if (io.From(7))
        io.F32(r.ZHoldDistance);
    if (io.From(8))
        io.F32(r.pierceFocusRamp);
    if (io.From(9))
        io.F32(r.PierceStandOffTo);
    if (io.From(10)) {
        io.U32(r.nearFieldOptionalPressure);
        io.U32(r.farFieldOptionalPressure);
    }
    if (io.From(11)) {
        io.U32(r.powerBurstLength);
        io.U32(r.focusPressureMode);
        io.U32(r.rampStartFrequency);
        io.U32(r.rampEndFrequency);
        io.U32(r.rampStartDuty);
        io.U32(r.rampEndDuty);
        io.F32(r.rampTime);
        io.F32(r.rampHoldTime);
        // The second place of this field in the form: the first block holds it too. Saving writes
        // the same value twice, and on loading from version 11 on this later one wins. Neither can
        // be dropped without shifting the fields behind it.
        io.F32(r.rampCoolTime);
    }
    // Read by UpgradeLensGasPierce to tell a micro-weld pierce in files that do not hold the
    // pierce type yet.
    if (io.From(12))
        io.U16(r.legacyMicroWeld);
    if (io.From(13)) {
        io.U32(r.pierceBeamProfile);
        io.U32(r.cutBeamProfile);
        io.S16(r.focusLens);
        // With this head configured, the lens number in the file is overruled by 1. Saving writes
        // whatever the record holds.
        if (io.Loading() && r.Config().VeviduvoHead)
            r.focusLens = 1;
    }
    // Has to be the last exchange of the form: LoadFile refuses a file that has bytes left after
    // the record.
    TailFields(io, r, false);
}

// The RV-10 form after its header, version 23.
void Rv10Fields(FieldIO& io, CProcPrmData& r)
{
    // Unlike the main form, the version comes first, before any field. The block up to the notes
    // is still exchanged for every version; the tests start with version 2.
    uint32_t version = io.Version();
    io.U32(version);
    io.SetVersion(version);
    io.U32(r.piercePower);
    io.U32(r.pierceInitialFrequency);
    io.U32(r.pierceInitialDuty);
    io.F32(r.PierceStandOffFrom);
    io.F32(r.pierceInitialDwellTime);
    // Stored as it is, without the shift by one of the main form, and in 32 bits.
    io.U32(r.pierceGasPort);
    io.U32(r.pierceGasPressurePsi);
    io.U16(r.piercePartCoolant);
    io.U16(r.legacyRampedPierce);
    // This form has no rapid pierce frequency or duty. UpgradeRv10Form sets both after each load,
    // whatever the version.
    io.U32(r.rapidPiercePower);
    io.F32(r.rapidPierceStandOff);
    io.F32(r.rapidPierceTime);
    io.F32(r.rapidPierceCoolTime);
    io.F32(r.airBlastOffTime);
    io.F32(r.airBlastOnTime);
    io.U32(r.rapidPierceGasPressurePsi);
    io.U32(r.rampStartFrequency);
    io.U32(r.rampEndFrequency);
    io.U32(r.rampStartDuty);
    io.U32(r.rampEndDuty);
    io.F32(r.rampTime);
    io.F32(r.rampHoldTime);
    io.F32(r.rampCoolTime);
    io.U32(r.cutPower);
    io.U32(r.cutFrequency);
    io.U32(r.cutDutyCycle);
    io.F32(r.precutDwellTime);
    io.U32(r.cutFeedrate);
    io.F32(r.KerfWidth);
    io.F32(r.CutNozzleStandOff);
    io.F32(r.OptionalCutStandOff);
    io.U16(r.cutPartCoolant);
    io.U16(r.dynamicPowerControl);
    io.U16(r.dynamicAssistGas);
    io.U32(r.cutGasPort);
    io.U32(r.cutGasPressurePsi);
    io.U32(r.optionalPressurePsi);
    io.U32(r.powerBurstLength);
    io.U32(r.dpcMinimumPower);
    io.U32(r.dpcFeedrate);
    io.U32(r.nearFieldPressure);
    io.U32(r.farFieldPressure);
    io.U32(r.focusPressureMode);
    io.Str(r.processNotes);

    if (io.From(2)) {
        io.U16(r.layeredFabric);
        io.Layers(r);
    }
    if (io.From(3)) {
        io.F32(r.cutFocus);
        io.F32(r.cutFocusFar);
        io.F32(r.pierceFocusRampFrom);
        io.F32(r.pierceFocusFar);
        io.LensFlag(r);
    }
    if (io.From(4)) {
        io.U32(r.auxPower);
        io.U32(r.auxFrequency);
        io.U32(r.auxDutyCycle);
        io.U32(r.auxFeedrate);
        // Nesting the tests of versions 5 and 6 in that of version 4 gives the same result as
        // testing them one after the other, since a file that passes the later test also passes
        // the earlier one. The same holds for 9 within 8 below.
        if (io.From(5))
            io.F32(r.ZHoldDistance);
        if (io.From(6))
            io.F32(r.pierceFocusRamp);
    }
    if (io.From(7))
        io.F32(r.PierceStandOffTo);
    if (io.From(8)) {
        io.U32(r.nearFieldOptionalPressure);
        io.U32(r.farFieldOptionalPressure);
        if (io.From(9)) {
            io.F32(r.powerBurstTime);
            io.U16(r.rampStepCount);
            io.Steps(r);
        }
    }
    if (io.From(10))
        io.U16(r.legacyMicroWeld);
    if (io.From(11)) {
        io.U32(r.pierceBeamProfile);
        io.U32(r.cutBeamProfile);
        io.S16(r.focusLens);
    }
    TailFields(io, r, true);
    // The steps come with the version 9 group in this form, so their times can be raised only
    // after the groups are read. In older files this works on the steps the record already had.
    if (io.Loading())
        RaiseStepTimes(r);
}

// The DPC feedrate as a whole percentage of the cutting feedrate, rounded down and at most 100:
// 150 of 400 gives 37, and 500 of 400 gives 100 instead of 125. A cutting feedrate of 0 gives 100,
// which also avoids the division by zero. The product is formed in 64 bits so that it cannot
// overflow before the division.
uint32_t DpcFeedPercentOf(const CProcPrmData& r)
{
    if (r.cutFeedrate == 0)
        return 100;
    return std::min<uint32_t>(100, static_cast<uint32_t>(uint64_t(r.dpcFeedrate) * 100 / r.cutFeedrate));
}

// Turns the old three-step level into a threshold: 0 gives 600, 2 gives 3400, and 1 or any other
// number gives 2000. All three lie within the 0 to 4095 that kRanges accepts.
uint16_t ThresholdOfLevel(uint16_t level) { return level == 0 ? 600 : (level == 2 ? 3400 : 2000); }

} // namespace

// Shared by both forms. Each `...From` argument is the first version of the calling form that
// holds the group, and a file older than that gets the group derived from its older fields. It
// must run after the fields are read, as it relies on the flags, ports and dwell time.
void CProcPrmData::UpgradeLensGasPierce(uint32_t version, uint32_t lensFrom, uint32_t nozzleFrom, uint32_t gasFrom,
                                        uint32_t pierceFrom)
{
    // The reverse of LensFlag: flag 1 means lens 0, and flag 0 means lens 1. Any other number in
    // the flag leaves the lens as it was.
    if (version < lensFrom) {
        if (legacyFiveInchLens == 1)
            focusLens = 0;
        else if (legacyFiveInchLens == 0)
            focusLens = 1;
    }
    if (version < nozzleFrom)
        nozzleName.Empty();
    // Old files name only a port. Port 1 is taken as oxygen and every other port as unset. This
    // counts on the port number after the shift in FieldIO::Port, where a main file's stored 0 has
    // already become 1.
    if (version < gasFrom) {
        pierceAssistGas = pierceGasPort == 1 ? kGasOxygen : kGasUnset;
        cutAssistGas = cutGasPort == 1 ? kGasOxygen : kGasUnset;
    }
    // The order decides when several signs are present: the ramped flag wins over the micro-weld
    // flag, and both win over the dwell time. Without flags, a dwell of 0.005 gives no pierce and
    // is raised to 0.01, while a dwell of 0.5 gives a fixed dwell pierce.
    if (version < pierceFrom) {
        if (legacyRampedPierce)
            pierceType = kPierceRamped;
        else if (legacyMicroWeld)
            pierceType = kPierceMicroWeld;
        else if (pierceInitialDwellTime < 0.01f) {
            pierceType = kPierceNone;
            pierceInitialDwellTime = 0.01f;
        } else {
            pierceType = kPierceFixedDwell;
        }
    }
}

// Fills what a file of version `v` did not hold. The steps are separate tests, not a chain of
// else, so a file of version 3 passes through all of those that fit its age. Each number is the
// first version that needs no such help and must agree with the From tests and kTailRows.
void CProcPrmData::UpgradeMainForm(uint32_t v)
{
    const CConfigData& cfg = Config();
    if (v < 4)
        OptionalCutStandOff = CutNozzleStandOff;
    if (v < 6) {
        dpcPwmAnalogPower = 20000;
        dpcMinFrequency = 50;
        dpcPwmThreshold = 20;
        auxFeedrate = cutFeedrate;
    }
    if (v < 7)
        ZHoldDistance = 0.1f;
    // Older files know one stand-off; using it for both ends keeps the height constant during the
    // pierce.
    if (v < 9)
        PierceStandOffTo = PierceStandOffFrom;
    if (v < 10)
        nearFieldOptionalPressure = farFieldOptionalPressure = optionalPressurePsi;
    UpgradeLensGasPierce(v, 13, 14, 15, 16);
    // The levels came with versions 18 and 20. A file of version 21 converts its own two levels;
    // for a file without them, the levels the record held before loading decide.
    if (v < 23) {
        pierceThruThreshold = ThresholdOfLevel(pierceThruLevel);
        lossOfCutThreshold = ThresholdOfLevel(lossOfCutLevel);
    }
    // The numbers are taken over unchanged, only as float: a whole-number pressure of 85 becomes
    // 85.0.
    if (v < 26) {
        pierceAssistGasPressure = static_cast<float>(pierceGasPressurePsi);
        rapidPierceGasPressure = static_cast<float>(rapidPierceGasPressurePsi);
        cutAssistGasPressure = static_cast<float>(cutGasPressurePsi);
        cutOptionalPressure = static_cast<float>(optionalPressurePsi);
    }
    // Replaces both profiles even when the file held its own, which is possible from version 13
    // on.
    if (v < 28 && cfg.Raruze)
        pierceBeamProfile = cutBeamProfile = 3;
    // Equal first and last values mean that frequency and duty do not change during the pierce,
    // which is all that older files could describe.
    if (v < 32) {
        DPCFeedPercent = DpcFeedPercentOf(*this);
        pierceFinalFrequency = pierceInitialFrequency;
        pierceFinalDuty = pierceInitialDuty;
    }
    // Despite its name, `dpcMaximumPower` takes the duty cycle here. The XML reader likewise fills
    // that field from the key `dpcMaxDuty`.
    if (v < 33) {
        dpcMaximumPower = cutDutyCycle;
        dpcMaxFrequency = cutFrequency;
    }
    // When the header gave code 0, the laser is derived from the values. A frequency above 1000 is
    // tested first and wins over the family: with family 3, a cut frequency of 1500 gives code 2,
    // and one of 800 gives code 8.
    if (laserCode == 0) {
        const int family = cfg.GetLibraryFamily();
        if (pierceInitialFrequency > 1000 || cutFrequency > 1000 || family == 2)
            laserCode = 2;
        else if (family == 3)
            laserCode = 8;
        else if (family == 4)
            laserCode = 13;
        else if (family == 5 || family == 6)
            laserCode = 14;
        else
            laserCode = 1;
    }
}

void CProcPrmData::UpgradeRv10Form(uint32_t v)
{
    // Older files have no auxiliary values, so the auxiliary process starts out the same as the
    // cut.
    if (v < 4) {
        auxPower = cutPower;
        auxFrequency = cutFrequency;
        auxDutyCycle = cutDutyCycle;
        auxFeedrate = cutFeedrate;
    }
    if (v < 7)
        PierceStandOffTo = PierceStandOffFrom;
    if (v < 8)
        nearFieldOptionalPressure = farFieldOptionalPressure = optionalPressurePsi;
    // Lens, nozzle, gases and pierce type all came with version 11 of this form, so an older file
    // gets all four derived together.
    UpgradeLensGasPierce(v, 11, 11, 11, 11);
    // Done for every version, because the form does not store these two. The frequency must be set
    // first, since the greatest duty is asked for at that frequency.
    rapidPierceFrequency = static_cast<uint32_t>(GetMaxFrequency());
    rapidPierceDuty = static_cast<uint32_t>(GetMaxDutyCycle(static_cast<int>(rapidPierceFrequency), false));
}

// Reads or writes the whole record, depending on the archive. Loading runs in a fixed order:
// header, fields, upgrade, clamping. If the archive throws on the way, the record is left partly
// filled and the upgrade has not run.
void CProcPrmData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Codes 3 and 12 use the RV-10 form. Loading makes the same choice from the header text,
        // so the text written for a code must lead back to a code of the same form.
        const bool rv10 = laserCode == 3 || laserCode == 12;
        ar.WriteString(CString(tarnex::LaserTextFromCode(laserCode)));
        FieldIO io(ar, rv10 ? kRv10Version : kMainVersion);
        if (rv10)
            Rv10Fields(io, *this);
        else
            MainFields(io, *this);
        return;
    }
    // The header decides the form and the laser code before any field is read.
    const CString header = ar.ReadString();
    laserCode = tarnex::LaserCodeFromText(header.View());
    // Version 0 is only a start value; the form replaces it with the number in the file. The
    // upgrades and `fileVersion` therefore ask `io` after the fields have been read.
    FieldIO io(ar, 0);
    if (laserCode == 3 || laserCode == 12) {
        Rv10Fields(io, *this);
        fileVersion = io.Version();
        UpgradeRv10Form(io.Version());
    } else {
        MainFields(io, *this);
        fileVersion = io.Version();
        UpgradeMainForm(io.Version());
    }
    // Comes after the upgrade for a reason: the upgrade copies frequencies into newer fields, and
    // it compares the frequencies as the file gave them with 1000 to find the laser.
    ClampFrequencies();
}

// The XML form.
namespace {

// The kind chooses the conversion between field and element. For `pierceType`, `focusRampTo` and
// `nozzle`, BuildXml and ReadXml work on the named members directly and make no use of the row's
// field pointer.
enum class XKind { integer, real, boolean, gas, text, pierceType, focusRampTo, nozzle };

using FieldRef = std::variant<uint16_t*, uint32_t*, int32_t*, float*, CString*>;

// `field` returns a pointer into the record it is given, so that record must outlive the pointer.
// The kind has to fit the member's type: `real` needs a float and `text` a CString, otherwise
// std::get throws.
struct XRow {
    const char16_t* key;
    XKind kind;
    bool write;
    bool read;
    FieldRef (*field)(CProcPrmData&);
    // A second key the reader takes the field from when the first is missing.
    const char16_t* fallback = nullptr;
};

// A row that is both written and read. The member's type picks the alternative of FieldRef, so a
// member of a type not listed there does not compile.
#define XW(key, kind, f)                                                                                               \
    XRow                                                                                                               \
    {                                                                                                                  \
        key, XKind::kind, true, true, [](CProcPrmData& r) -> FieldRef { return &r.f; }                                 \
    }
// For keys that are written but not looked up under this row. The reader gets such a field from
// another row, if at all: `ZHoldDistance` is written under two keys and read back from
// `headServoHoldRange`.
#define XWO(key, kind, f)                                                                                              \
    XRow                                                                                                               \
    {                                                                                                                  \
        key, XKind::kind, true, false, [](CProcPrmData& r) -> FieldRef { return &r.f; }                                \
    }
// For keys that are looked up but not written; `fb` is the second key, or nullptr for none.
#define XRO(key, kind, f, fb)                                                                                          \
    XRow                                                                                                               \
    {                                                                                                                  \
        key, XKind::kind, false, true, [](CProcPrmData& r) -> FieldRef { return &r.f; }, fb                            \
    }

// The order is that of the elements in the file, and it also matters for reading:
// `pierceFocusRampFrom` must stand before `pierceFocusRampTo`, because the ramp is worked out from
// the start value just read.
const XRow kXmlRows[] = {
    XW(u"cutPower", integer, cutPower),
    XW(u"cutFrequency", integer, cutFrequency),
    XW(u"cutDutyCycle", integer, cutDutyCycle),
    XW(u"precutDwellTime", real, precutDwellTime),
    XW(u"cutFeedrate", integer, cutFeedrate),
    XW(u"KerfWidth", real, KerfWidth),
    XW(u"CutNozzleStandOff", real, CutNozzleStandOff),
    XW(u"OptionalCutStandOff", real, OptionalCutStandOff),
    XW(u"cutBeamProfile", integer, cutBeamProfile),
    XW(u"lossOfCutDetection", boolean, lossOfCutDetection),
    XW(u"cutAssistGas", gas, cutAssistGas),
    XW(u"cutAssistGasPressure", real, cutAssistGasPressure),
    XW(u"cutOptionalPressure", real, cutOptionalPressure),
    XW(u"dynamicPowerControl", boolean, dynamicPowerControl),
    XW(u"Thickness", real, Thickness),
    XW(u"processMonitorGain", integer, processMonitorGain),
    XWO(u"lossOfCutResponse", integer, lossOfCutResponse),
    XW(u"lossOfCutThreshold", integer, lossOfCutThreshold),
    XW(u"powerBurstTime", real, powerBurstTime),
    XW(u"headServoHoldRange", real, ZHoldDistance),
    XW(u"pierceType", pierceType, pierceType),
    XW(u"piercePower", integer, piercePower),
    XW(u"pierceInitialFrequency", integer, pierceInitialFrequency),
    XW(u"pierceFinalFrequency", integer, pierceFinalFrequency),
    XW(u"pierceInitialDuty", integer, pierceInitialDuty),
    XW(u"pierceFinalDuty", integer, pierceFinalDuty),
    XW(u"PierceStandOffFrom", real, PierceStandOffFrom),
    XW(u"PierceStandOffTo", real, PierceStandOffTo),
    XWO(u"ZHoldDistance", real, ZHoldDistance),
    XW(u"pierceInitialDwellTime", real, pierceInitialDwellTime),
    XW(u"pierceFinalDwellTime", real, pierceFinalDwellTime),
    XW(u"pierceBeamOffTime", real, pierceBeamOffTime),
    XW(u"pierceThruThreshold", integer, pierceThruThreshold),
    XW(u"pierceAssistGas", gas, pierceAssistGas),
    XW(u"pierceAssistGasPressure", real, pierceAssistGasPressure),
    XW(u"pierceThruDetectCheckTime", real, pierceThruDetectCheckTime),
    XW(u"pierceThruDetection", boolean, pierceThruDetection),
    XW(u"pierceBeamProfile", integer, pierceBeamProfile),
    XW(u"nozzleCleanEachSheet", boolean, nozzleCleanEachSheet),
    XW(u"nozzleCleanEveryNPierces", boolean, nozzleCleanEveryNPierces),
    XW(u"nozzleCleanPierceCount", integer, nozzleCleanPierceCount),
    XW(u"nozzleCleanRepeats", integer, nozzleCleanRepeats),
    XW(u"nozzleCleanSpeed", integer, nozzleCleanSpeed),
    XW(u"processNotes", text, processNotes),
    XWO(u"dpcMinimumPower", integer, dpcMinimumPower),
    XWO(u"dpcMaximumPower", integer, dpcMaximumPower),
    XW(u"dpcFeedrate", integer, dpcFeedrate),
    XWO(u"dpcMinFrequency", integer, dpcMinFrequency),
    XWO(u"dpcMaxFrequency", integer, dpcMaxFrequency),
    XW(u"DPCFeedPercent", integer, DPCFeedPercent),
    XW(u"pierceFocusRampFrom", real, pierceFocusRampFrom),
    XW(u"pierceFocusRampTo", focusRampTo, pierceFocusRamp),
    XW(u"cutFocus", real, cutFocus),
    XW(u"nozzleID", nozzle, nozzleName),
    XW(u"LaserType", integer, LaserType),
    XW(u"Version", integer, Version),
    XW(u"ReleaseName", text, ReleaseName),
    XW(u"lossOfCutResponseTime", integer, lossOfCutResponseTime),
    XW(u"lossOfCutFeedratePercent", real, lossOfCutFeedratePercent),
    XW(u"lossOfCutTimeToIgnore", integer, lossOfCutTimeToIgnore),
    XW(u"lossOfCutVoltageFilterTime", integer, lossOfCutVoltageFilterTime),
    XW(u"lossOfCutRetry", boolean, lossOfCutRetry),
    XW(u"lossOfCutRetryCount", integer, lossOfCutRetryCount),
    XW(u"pierceStandoffRampTime", integer, pierceStandoffRampTime),
    XW(u"pierceToCutRampTime", integer, pierceToCutRampTime),
    XW(u"CalibrationCurve", integer, CalibrationCurve),
    // Keys only the reader knows. The DPC keys of the reader and the writer differ; the reader
    // falls back to the writer's key, so what WriteXml saves reads back whole.
    XRO(u"UseHSS", boolean, UseHSS, nullptr),
    XRO(u"UseCustomEdgeDetect", boolean, UseCustomEdgeDetect, nullptr),
    XRO(u"ScanStandoffX", real, ScanStandoffX, nullptr),
    XRO(u"ScanStandoffY", real, ScanStandoffY, nullptr),
    XRO(u"ScanThresholdX", real, ScanThresholdX, nullptr),
    XRO(u"ScanThresholdY", real, ScanThresholdY, nullptr),
    XRO(u"dpcMinDuty", integer, dpcMinimumPower, u"dpcMinimumPower"),
    XRO(u"dpcMaxDuty", integer, dpcMaximumPower, u"dpcMaximumPower"),
    XRO(u"dpcPwmAnalogPower", integer, dpcPwmAnalogPower, nullptr),
    XRO(u"dpcMinFreq", integer, dpcMinFrequency, u"dpcMinFrequency"),
    XRO(u"dpcMaxFreq", integer, dpcMaxFrequency, u"dpcMaxFrequency"),
    XRO(u"dpcPwmThreshold", integer, dpcPwmThreshold, nullptr),
};

#undef XW
#undef XWO
#undef XRO

// A float loses its fraction, and a text gives 0, since std::visit needs an answer for each type a
// FieldRef can hold.
int64_t IntOf(const FieldRef& ref)
{
    return std::visit(
        [](auto* p) -> int64_t {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, CString>)
                return 0;
            else
                return static_cast<int64_t>(*p);
        },
        ref);
}

// Converts to the width of the field without checking the value. RefuseOutOfRange looks at the
// result later, for the fields that have a row in kRanges. A text field is left unchanged.
void SetInt(const FieldRef& ref, int64_t value)
{
    std::visit(
        [value](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (!std::is_same_v<T, CString>)
                *p = static_cast<T>(value);
        },
        ref);
}

} // namespace

void CProcPrmData::BuildXml(CXmlDoc& doc) const
{
    // The rows hand out pointers to members that can be changed, which a const record does not
    // allow; the copy is only read.
    CProcPrmData copy = *this;
    doc.AddChildElem(u"Variables");
    doc.IntoElem();
    for (const XRow& row : kXmlRows) {
        if (!row.write)
            continue;
        const FieldRef ref = row.field(copy);
        switch (row.kind) {
        case XKind::integer:
            doc.AddChildElemInt(row.key, static_cast<int32_t>(IntOf(ref)));
            break;
        case XKind::real:
            doc.AddChildElemDouble(row.key, *std::get<float*>(ref), 5);
            break;
        case XKind::boolean:
            doc.AddChildElemBool(row.key, IntOf(ref) != 0);
            break;
        case XKind::gas:
            // The file numbers the gases differently from the record, so the code is converted
            // here and converted back with GasCodeFromFile on reading.
            doc.AddChildElemInt(row.key, GasCodeToFile(static_cast<int>(IntOf(ref))));
            break;
        case XKind::text:
            doc.AddChildElem(row.key, *std::get<CString*>(ref));
            break;
        case XKind::pierceType: {
            // The file knows three values: 0 for none, 2 for precision and 1 for all other types.
            // A ramped or micro-weld pierce thus goes out as 1 and comes back as a fixed dwell
            // pierce.
            const int32_t t = pierceType == kPierceNone ? 0 : (pierceType == kPiercePrecision ? 2 : 1);
            doc.AddChildElemInt(row.key, t);
            break;
        }
        case XKind::focusRampTo:
            // The record keeps the ramp as a difference, the file as an end position: a start of
            // 0.10 and a ramp of -0.25 are written as -0.15.
            doc.AddChildElemDouble(row.key, double(pierceFocusRampFrom) + double(pierceFocusRamp), 5);
            break;
        case XKind::nozzle:
            doc.AddChildElemInt(row.key, NozzleIdFromName(nozzleName));
            break;
        }
    }
    doc.OutOfElem();
}

bool CProcPrmData::WriteXml(const CString& path) const
{
    CXmlDoc doc(u"ProcessParameters");
    BuildXml(doc);
    return doc.SaveFile(path) == CXmlDoc::saveOk;
}

// Fills the record from the `Variables` element, or returns false with the record unchanged if
// there is none. An integer whose key is missing keeps its former value, so the result depends on
// what the record held before. A true result does not mean that all numbers were readable; the
// callers also ask the document for its first bad number.
bool CProcPrmData::ReadXml(CXmlDoc& doc)
{
    doc.ResetPos();
    if (!doc.FindElem() || !doc.FindChildElemFromStart(u"Variables"))
        return false;
    doc.IntoElem();
    bool dpcPercentFound = false;
    for (const XRow& row : kXmlRows) {
        if (!row.read)
            continue;
        const FieldRef ref = row.field(*this);
        // The second key is tried only when the first gives no number, so the reader's own key
        // wins if a file has both.
        auto findInt = [&](int32_t& v) {
            return doc.FindChildInt(row.key, v, true) || (row.fallback && doc.FindChildInt(row.fallback, v, true));
        };
        switch (row.kind) {
        case XKind::integer: {
            int32_t v = static_cast<int32_t>(IntOf(ref));
            const bool found = findInt(v);
            if (found)
                SetInt(ref, v);
            // Remembers whether the file gave the percentage itself, since a missing one is worked
            // out after the loop.
            if (std::u16string_view(row.key) == u"DPCFeedPercent")
                dpcPercentFound = found;
            break;
        }
        case XKind::real:
            // Read as the float it is kept in, so that 1e308 is noted as no number the field holds.
            doc.FindChildFloat(row.key, *std::get<float*>(ref), true);
            break;
        case XKind::boolean: {
            int32_t v = static_cast<int32_t>(IntOf(ref));
            if (doc.FindChildBoolInt(row.key, v, true))
                SetInt(ref, v ? 1 : 0);
            break;
        }
        case XKind::gas: {
            int32_t v = 0;
            if (doc.FindChildInt(row.key, v, true))
                SetInt(ref, GasCodeFromFile(v));
            break;
        }
        case XKind::text:
            doc.FindChildString(row.key, *std::get<CString*>(ref), true);
            break;
        case XKind::pierceType: {
            int32_t v = 0;
            // Numbers other than 0 and 2 count as a fixed dwell pierce. Without the key, the type
            // stays as it was.
            if (doc.FindChildInt(row.key, v, true))
                pierceType = v == 0 ? kPierceNone : (v == 2 ? kPiercePrecision : kPierceFixedDwell);
            break;
        }
        case XKind::focusRampTo: {
            double to = 0;
            // Undoes the sum of BuildXml: an end of 0.15 and a start of 0.10 give a ramp of 0.05.
            // Unlike most fields, a missing key does not keep the old value but sets the ramp to
            // 0, so that the focus stays at its start.
            pierceFocusRamp =
                doc.FindChildDouble(row.key, to, true) ? static_cast<float>(to - pierceFocusRampFrom) : 0.0f;
            break;
        }
        case XKind::nozzle: {
            int32_t id = 0;
            if (doc.FindChildInt(row.key, id, true))
                nozzleName = NozzleNameFromId(id);
            break;
        }
        }
    }
    // Waits until the loop is over because it needs both feedrates: a DPC feedrate of 300 and a
    // cutting feedrate of 400 give 75.
    if (!dpcPercentFound)
        DPCFeedPercent = DpcFeedPercentOf(*this);
    doc.OutOfElem();
    return true;
}

// Files.
namespace {

// `head` and `reason` are numbers of texts in the string table. The reason goes on a second line;
// 0 means that none is known, and the message ends after the path.
CString ErrorText(int head, const CString& path, int reason)
{
    CString text = TableText(head) + path + CString(u".\r\n");
    if (reason != 0)
        text += TableText(reason);
    return text;
}

// The member's name is kept as text and ends up in the error message, so renaming a member changes
// what the user reads. Values are compared as double, which lets whole-number and float members
// share one table.
#define RANGE(f, low, high)                                                                                            \
    tarnex::FieldRange<CProcPrmData>                                                                                   \
    {                                                                                                                  \
#f, [](const CProcPrmData& r) { return double(r.f); }, low, high                                               \
    }

// What the record and its pages accept for every laser. A value outside is damage, not a value to
// cut with: a power of -1 W is 4294967295 W in its field, and a negative kerf offsets the wrong way.
const tarnex::FieldRange<CProcPrmData> kRanges[] = {
    RANGE(piercePower, 0, 20000),
    RANGE(rapidPiercePower, 0, 20000),
    RANGE(cutPower, 0, 20000),
    RANGE(auxPower, 0, 20000),
    RANGE(pierceAssistGasPressure, 0, 500),
    RANGE(rapidPierceGasPressure, 0, 500),
    RANGE(cutAssistGasPressure, 0, 500),
    RANGE(cutOptionalPressure, 0, 500),
    RANGE(pierceThruLevel, 0, 2),
    RANGE(pierceThruThreshold, 0, 4095),
    RANGE(adaptivePierceThreshold, 0, 4095),
    RANGE(precutDwellTime, 0, 100),
    RANGE(KerfWidth, 0, 0.5),
    RANGE(DPCFeedPercent, 0, 100),
    RANGE(powerBurstLength, 0, 100),
    RANGE(powerBurstTime, 0, 100),
    RANGE(Thickness, 0.005, 2),
    RANGE(lossOfCutLevel, 0, 2),
    RANGE(lossOfCutThreshold, 0, 4095),
    RANGE(focusPressureMode, 0, 1),
    RANGE(cutFocus, -0.75, 0.75),
    RANGE(cutFocusFar, -0.75, 0.75),
    RANGE(pierceFocusRampFrom, -0.75, 0.75),
    RANGE(pierceFocusFar, -0.75, 0.75),
};

#undef RANGE

// A record read whole whose value lies outside its field's range is refused as a damaged file.
bool RefuseOutOfRange(const CProcPrmData& r, const CString& path, CString& errorText)
{
    // An empty result means that every value is in range; otherwise it is the text shown in
    // brackets after the message. The record is already filled at this point and is not reset.
    const std::string outside = tarnex::FirstOutOfRange<CProcPrmData>(r, kRanges);
    if (outside.empty())
        return false;
    errorText = ErrorText(kLibLoadError, path, kLibCorrupt) + CString(u" (") + CString::FromUtf8(outside) + u")";
    return true;
}

} // namespace

// Works out after a failed open or save why it failed, by looking at the path as it is now. It
// opens nothing itself, and returns the number of a text for ErrorText.
int tarnex::process::OpenFailureReason(const CString& path, bool forWriting)
{
    namespace fs = std::filesystem;
    // With an error code passed in, the file system queries report a failure as false instead of
    // throwing, so a folder that cannot be examined counts as missing.
    std::error_code ec;
    const fs::path p(tarnex::ToNative(path));
    if (path.IsEmpty())
        return kLibInvalidPath;
    if (forWriting) {
        // A bare file name has no parent path and means the current folder.
        const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
        if (!fs::is_directory(folder, ec) || fs::is_directory(p, ec))
            return kLibInvalidPath;
        // The right to write is tested on the folder, not on a file already there. If the folder
        // allows writing, the cause lies elsewhere and the general reason is given.
        return ::access(folder.c_str(), W_OK) == 0 ? kLibWriteFailed : kLibAccessDenied;
    }
    if (!fs::exists(p, ec)) {
        // A missing file in an existing folder is "not found"; if the folder is missing too, the
        // path itself is taken as wrong.
        const fs::path folder = p.parent_path();
        return folder.empty() || fs::is_directory(folder, ec) ? kLibFileNotFound : kLibInvalidPath;
    }
    if (fs::is_directory(p, ec))
        return kLibInvalidPath;
    // What remains is a path that exists and is no folder, yet could not be opened.
    return kLibAccessDenied;
}

namespace {

// Why an XML library did not load: the file's reason, or its first number that is not one.
CString XmlLoadError(const CString& path, const CXmlDoc& doc, int loaded)
{
    if (loaded == CXmlDoc::loadCannotOpen)
        return ErrorText(kLibLoadError, path, tarnex::process::OpenFailureReason(path, false));
    CString text = ErrorText(kLibLoadError, path, kLibCorrupt);
    // The text is empty when no number was at fault, for example when the `Variables` element is
    // missing. The message then gives only the general reason.
    if (!doc.BadNumberText().IsEmpty())
        text += CString(u" (") + doc.BadNumberText() + u")";
    return text;
}

} // namespace

bool CProcPrmData::LoadXmlFile(const CString& path, CString& errorText)
{
    // The XML rows do not set the laser code, so it comes from the way the file was recognised: 17
    // for the LIBX ending, 15 in LoadFile for XML under another ending.
    laserCode = 17;
    CXmlDoc doc;
    const int loaded = doc.LoadFile(path);
    // The order of the tests matters: ReadXml needs a loaded document, and bad numbers are noted
    // only while ReadXml fetches the values.
    if (loaded != CXmlDoc::loadOk || !ReadXml(doc) || !doc.FirstBadNumber().name.IsEmpty()) {
        errorText = XmlLoadError(path, doc, loaded);
        return false;
    }
    return !RefuseOutOfRange(*this, path, errorText);
}

// Chooses the form by ending first, then by content, and otherwise reads the archive form. False
// always comes with `errorText` set, but the record may by then hold part of the file, so callers
// should not go on using it.
bool CProcPrmData::LoadFile(const CString& path, CString& errorText)
{
    if (path.Right(4).MakeUpper() == CString(u"LIBX"))
        return LoadXmlFile(path, errorText);
    std::string bytes;
    // Files above 64 MiB (67108864 bytes) are not read in.
    const auto read = tarnex::ReadFileBytes(tarnex::ToNative(path), bytes, 64u << 20);
    if (read != tarnex::ReadResult::ok) {
        // Only a file that cannot be opened has a reason that the path can explain; for other read
        // failures the message ends after the path.
        errorText =
            ErrorText(kLibLoadError, path, read == tarnex::ReadResult::cannotOpen ? OpenFailureReason(path, false) : 0);
        return false;
    }
    // Ten bytes leave room for a three-byte UTF-8 mark in front of `<?xml`. A shorter file simply
    // gives a shorter view.
    const std::string_view head = std::string_view(bytes).substr(0, 10);
    if (head.find("<?xml") != std::string_view::npos || head.find("<Process") != std::string_view::npos) {
        laserCode = 15;
        CXmlDoc doc;
        const int loaded = doc.LoadFile(path);
        if (loaded != CXmlDoc::loadOk || !ReadXml(doc) || !doc.FirstBadNumber().name.IsEmpty()) {
            errorText = XmlLoadError(path, doc, loaded);
            return false;
        }
        return !RefuseOutOfRange(*this, path, errorText);
    }
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    size_t stopped = 0;
    bool ours = true;
    try {
        // A library starts with the name of its laser, a text: random bytes rarely read as one.
        CArchive start(data);
        // The header is read once on its own, as a test. Serialize reads it again, which is why it
        // gets a second archive that starts at the first byte.
        const CString laser = start.ReadString();
        // One control character in the laser name is enough to refuse the file before any field of
        // the record is touched.
        for (const char16_t c : laser.View())
            ours = ours && c >= 0x20 && c != 0x7F;
        // Kept for the message: the end of the header if the name was refused, later the end of
        // the record if bytes are left over.
        stopped = start.Position();
        CArchive ar(data);
        if (ours) {
            Serialize(ar);
            // The record ends the file: more bytes after it are not a library of ours.
            ours = ar.AtEnd();
            stopped = ar.Position();
        }
    } catch (const CArchiveException& e) {
        // The archive ended or could not be read in the middle of the record, so the file counts
        // as damaged. Files that read through but do not fit are reported below as not being a
        // library.
        errorText =
            ErrorText(kLibLoadError, path, kLibCorrupt) + CString::Formatted(u" (stopped at byte %zu)", e.m_offset);
        return false;
    }
    if (!ours) {
        errorText =
            ErrorText(kLibLoadError, path, kLibNotALibrary) + CString::Formatted(u" (stopped at byte %zu)", stopped);
        return false;
    }
    // The range check comes after the upgrade, so it also covers values that were derived for an
    // older file.
    return !RefuseOutOfRange(*this, path, errorText);
}

std::vector<uint8_t> CProcPrmData::ArchiveBytes() const
{
    // Serialize is not const, because the same function also loads; saving therefore works on a
    // copy.
    CProcPrmData copy = *this;
    CArchive ar;
    copy.Serialize(ar);
    return ar.Buffer();
}

bool CProcPrmData::SaveFile(const CString& path, CString& errorText) const
{
    // The whole record is turned into bytes before the file is touched, so a failure up to here
    // leaves an existing library as it was.
    const std::vector<uint8_t> bytes = ArchiveBytes();
    if (!tarnex::AtomicSaveFile(tarnex::ToNative(path),
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        // The reason is looked up only after the save has failed, and describes the folder and
        // path at that moment.
        errorText = ErrorText(kLibWriteError, path, OpenFailureReason(path, true));
        return false;
    }
    return true;
}
