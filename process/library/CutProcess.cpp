/*
 * Supplies the values of a cut process and writes them as G89, G102 and G103 or G113 blocks. The
 * values come from one of two sources, told apart by hasLibrary: a library record, or a numbered
 * set of the configuration's parameter table whose whole numbers are scaled here.
 * FindOrChooseLibrary picks the source and fills it, so it has to succeed before the getters and
 * formatters are used. Both sources hold inches and psi, and the formatters convert on output.
 * CCutProcessLibrary wraps the search for callers that need a whole process or just its kerf.
 */
#include "process/library/CutProcess.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "process/library/LibraryStatus.h"

#include <climits>

using namespace tarnex::process;

namespace {

using tarnex::TableText;

constexpr double kMillimetresPerInch = 25.4;
constexpr double kKilopascalsPerPsi = 6.8948;

// The factor is 1 for inch output, so the formatters multiply in either case. A pressure of 10 psi
// becomes 68.948 kPa and is written as 69.
double LengthFactor(bool metric) { return metric ? kMillimetresPerInch : 1.0; }
double PressureFactor(bool metric) { return metric ? kKilopascalsPerPsi : 1.0; }

// Whole part of the value plus a half; values of a damaged file beyond the int range are held to it.
int Round(double value)
{
    const double v = value + 0.5;
    // Written as a negated test so that a NaN, which fails every comparison, also ends here
    // instead of reaching the cast, which is undefined for it.
    if (!(v > INT_MIN))
        return INT_MIN;
    return v < INT_MAX ? static_cast<int>(v) : INT_MAX;
}

// A frequency rounded to hundreds.
int64_t Hundreds(int64_t frequency) { return (frequency + 50) / 100 * 100; }

// The formatters return the length of their text, so 0 tells the caller that there is no block.
int Finish(CString& out, const CString& text)
{
    out = text;
    return out.GetLength();
}

constexpr int kStatusInvalidXCode = 290;
constexpr int kStatusNoParmTable = 291;
constexpr int kStatusNoLibraryEntry = 461;
constexpr int kStatusChooseLibrary = 275;

} // namespace

// The configuration is kept by pointer and must outlive the process.
CCutProcess::CCutProcess(const CConfigData& config) : record(config), config_(&config) {}

int CCutProcess::GetCutFeedrate() const
{
    // The table holds the feedrate in tenths: 1255 is 125.5 and rounds to 126.
    return hasLibrary ? static_cast<int>(record.cutFeedrate) : Round(Entry(1) / 10.0);
}

int CCutProcess::GetAuxFeedrate() const
{
    // A table set has no auxiliary feedrate of its own here, so the entry of the main cut is used.
    return hasLibrary ? static_cast<int>(record.auxFeedrate) : Round(Entry(1) / 10.0);
}

int CCutProcess::GetAuxPower() const { return hasLibrary ? static_cast<int>(record.auxPower) : 0; }
int CCutProcess::GetAuxFrequency() const { return hasLibrary ? static_cast<int>(record.auxFrequency) : 0; }
int CCutProcess::GetAuxDutyCycle() const { return hasLibrary ? static_cast<int>(record.auxDutyCycle) : 0; }
// The table holds the kerf in ten-thousandths of an inch, so 80 is 0.008. The result is in inches
// for both sources; the times below are in hundredths.
double CCutProcess::GetKerfWidth() const { return hasLibrary ? record.KerfWidth : Entry(5) / 10000.0; }
double CCutProcess::GetPierceTime() const { return hasLibrary ? record.GetTotalPierceTime(true) : Entry(10) / 100.0; }
double CCutProcess::GetPrecutDwellTime() const { return hasLibrary ? record.precutDwellTime : Entry(11) / 100.0; }

int CCutProcess::GetBurstLength() const
{
    if (!config_->IsRV10Control())
        return 0;
    if (hasLibrary)
        return static_cast<int>(record.powerBurstLength);
    // A table set counts its burst entry as a length only with rapid pierce; FormatG102Block reads
    // the same entry as a time on the RV30.
    return config_->RapidPierce ? Entry(18) : 0;
}

int CCutProcess::FormatG89Reference(CString& out) const
{
    if (hasLibrary)
        return Finish(out, CString::Formatted(u"G89 P %s", libraryName));
    return Finish(out, CString::Formatted(u"G89 X%i", tableSetNumber));
}

// Both sources give the same words in the same order. T to D describe the cut and the pierce
// dwell, Q to J the pierce, and K closes with the kerf. Without a pierce dwell the words Q to J
// are left out.
int CCutProcess::FormatG89Block(CString& out, bool metric) const
{
    const double lf = LengthFactor(metric), pf = PressureFactor(metric);
    const CProcPrmData& r = record;
    if (hasLibrary) {
        // S packs two values: the frequency rounded to hundreds, with the duty in the last two
        // digits. Frequency 1040 and duty 35 give 1000 + 35 = 1035; a duty of 100 is written as
        // 00. The gas port is written plus 10, in 64 bits so that a huge port cannot wrap.
        CString s = CString::Formatted(u"G89T%iA%iI%iM%iS%iC%iU%iV%iD%.3f", static_cast<int>(r.cutPower),
                                       int64_t(r.cutGasPort) + 10, Round(r.cutGasPressurePsi * pf),
                                       r.cutSuperpulse ? 63 : 66, Hundreds(r.cutFrequency) + r.cutDutyCycle % 100,
                                       r.cutPartCoolant ? 8 : 9, Round(r.dpcFeedrate * lf),
                                       static_cast<int>(r.dpcMinimumPower), double(r.pierceInitialDwellTime));
        if (r.pierceInitialDwellTime > 0)
            s += CString::Formatted(u"Q%iB%iE%iH%iR%iJ%i", static_cast<int>(r.piercePower),
                                    int64_t(r.pierceGasPort) + 10, Round(r.pierceGasPressurePsi * pf),
                                    r.pierceSuperpulse ? 63 : 66,
                                    Hundreds(r.pierceInitialFrequency) + static_cast<int>(r.pierceInitialDuty % 100),
                                    r.piercePartCoolant ? 8 : 9);
        s += CString::Formatted(u"K%.3f", r.KerfWidth * lf);
        return Finish(out, s);
    }
    // Three digits hold three choices: 312 is superpulse 3, coolant 1 and ports 2.
    const int options = Entry(30);
    const int superpulse = options / 100 % 10, coolant = options / 10 % 10, ports = options % 10;
    const int on = config_->IsRV10Control() ? 62 : 63;
    int m = 66, h = 66;
    bool noDwell = false;
    // The digit selects superpulse for the cut (m) and the pierce (h): 0 neither, 1 cut, 2 pierce,
    // 3 both. From 4 on the dwell is dropped, and with it the pierce words; from 5 on the cut has
    // superpulse as well.
    switch (superpulse) {
    case 0:
        break;
    case 1:
        m = on;
        break;
    case 2:
        h = on;
        break;
    case 3:
        m = h = on;
        break;
    case 4:
        noDwell = true;
        break;
    default:
        m = on;
        noDwell = true;
        break;
    }
    int c = 9, j = 9;
    // 8 switches the part coolant on and 9 off, c for the cut and j for the pierce: 0 is both, 1
    // the pierce only, 2 the cut only, anything else neither.
    switch (coolant) {
    case 0:
        c = 8;
        j = 8;
        break;
    case 1:
        c = 9;
        j = 8;
        break;
    case 2:
        c = 8;
        j = 9;
        break;
    default:
        break;
    }
    int b = 11, a = 11;
    // With three gases the digit counts through the pairs, the cut gas changing fastest: 5 gives
    // pierce 12 and cut 13. There is no tenth pair, so 9 repeats 8, and the arrays have an element
    // for each digit.
    if (config_->ThreeAssistGases && config_->IsRV30Control()) {
        static constexpr int kPierce[10] = {11, 11, 11, 12, 12, 12, 13, 13, 13, 13};
        static constexpr int kCut[10] = {11, 12, 13, 11, 12, 13, 11, 12, 13, 13};
        b = kPierce[ports];
        a = kCut[ports];
    } else if (ports >= 3) {
        // With two gases, 0 is 11 for both, 1 and 2 change only the cut to 12, and 3 or more
        // change both.
        b = a = 12;
    } else if (ports >= 1) {
        a = 12;
    }
    const double dwell = noDwell ? 0.0 : Entry(10) / 100.0;
    // Pressures and the feedrate are in tenths. Entry 28 packs both duties: with 4535 the cut
    // takes the remainder 35 here, and the pierce takes the quotient 45 in R below.
    CString s =
        CString::Formatted(u"G89T%iA%iI%iM%iS%iC%iU%iV%iD%.3f", Entry(7), a, Round(Entry(15) / 10.0 * pf), m,
                           Hundreds(Entry(9)) + Entry(28) % 100, c, Round(Entry(16) / 10.0 * lf), Entry(17), dwell);
    if (dwell > 0)
        s += CString::Formatted(u"Q%iB%iE%iH%iR%iJ%i", Entry(6), b, Round(Entry(14) / 10.0 * pf), h,
                                Hundreds(Entry(8)) + Entry(28) / 100, j);
    s += CString::Formatted(u"K%.3f", Entry(5) / 10000.0 * lf);
    return Finish(out, s);
}

int CCutProcess::FormatG102Block(CString& out, bool metric) const
{
    const double lf = LengthFactor(metric), pf = PressureFactor(metric);
    if (hasLibrary) {
        const CProcPrmData& r = record;
        CString s = CString::Formatted(u"G102S%.3fZ%.3fD%.3f", r.PierceStandOffFrom * lf, r.CutNozzleStandOff * lf,
                                       double(r.precutDwellTime));
        s += CString::Formatted(u"I%i", Round(r.optionalPressurePsi * pf));
        if (r.powerBurstTime > 0)
            s += CString::Formatted(u"T%.3f", double(r.powerBurstTime));
        if (r.dynamicAssistGas)
            s += CString::Formatted(u"A%iB%i", Round(r.nearFieldPressure * pf), Round(r.farFieldPressure * pf));
        return Finish(out, s);
    }
    const bool rv30 = config_->IsRV30Control();
    // On an RV30 a table set gives this block only with the macro executor or when the
    // configuration asks for it; otherwise the text is emptied and the length is 0.
    if (rv30 && !config_->MacroExecutor && !config_->PostG102) {
        out.Empty();
        return 0;
    }
    CString s = CString::Formatted(u"G102S%.3fZ%.3fD%.3f", Entry(12) / 10000.0 * lf, Entry(13) / 10000.0 * lf,
                                   Entry(11) / 100.0);
    // On the RV30, equal cut and optional pressures select the near and far field pressures A and
    // B in place of I.
    const bool fieldPressures = rv30 && Entry(15) == Entry(19);
    if (!fieldPressures)
        s += CString::Formatted(u"I%i", Round(Entry(19) / 10.0 * pf));
    const double burst = rv30 ? Entry(18) / 100.0 : 0.0;
    if (burst > 0)
        s += CString::Formatted(u"T%.3f", burst);
    if (fieldPressures)
        s += CString::Formatted(u"A%iB%i", Round(Entry(32) / 10.0 * pf), Round(Entry(33) / 10.0 * pf));
    return Finish(out, s);
}

int CCutProcess::FormatG103Block(CString& out) const
{
    // Emptied first, so that the early returns below leave no old text with the caller.
    out.Empty();
    if (hasLibrary) {
        const CProcPrmData& r = record;
        // There are five letters each for times and powers, so a sixth step would read past them.
        if (!r.legacyRampedPierce || r.rampStepCount > 5)
            return 0;
        CString s = CString::Formatted(u"G103Q%iF%.3fR%i", static_cast<int>(r.rampStepCount), double(r.rampCoolTime),
                                       static_cast<int>(r.rampSteps[0].power));
        static constexpr char16_t kTimes[] = u"ABCDE";
        static constexpr char16_t kPowers[] = u"STUVW";
        // Step 0 gives only its power, as R. Each later step adds a time and a power letter: two
        // steps write A and S, then B and T.
        for (uint32_t n = 1; n <= r.rampStepCount; ++n)
            s += CString(kTimes[n - 1]) + CString::Formatted(u"%.2f", double(r.rampSteps[n].time)) +
                 CString(kPowers[n - 1]) + CString::Formatted(u"%i", static_cast<int>(r.rampSteps[n].power));
        return Finish(out, s);
    }
    // The sign of entry 34 marks a ramped pierce, and its size is the first time in hundredths:
    // -50 is written as A0.50.
    if (!config_->MacroExecutor || Entry(34) >= 0)
        return 0;
    if (config_->IsRV30Control()) {
        // One entry packs two powers, each stored one lower so that 100 fits in two digits: 4999
        // gives R50 and S100.
        CString s = CString::Formatted(u"G103F%.2fR%iA%.2fS%i", Entry(39) / 100.0, Entry(40) / 100 + 1,
                                       -Entry(34) / 100.0, Entry(40) % 100 + 1);
        // The pair A and S is already written, so the count for Q starts at 1.
        int pairs = 1;
        struct Pair {
            const char16_t* format;
            int time;
            int power;
        };
        const Pair more[] = {
            {u"B%.2fT%i", Entry(35), Entry(41) / 100 + 1},
            {u"C%.2fU%i", Entry(36), Entry(41) % 100 + 1},
            {u"D%.2fV%i", Entry(37), Entry(42) / 100 + 1},
            {u"E%.2fW%i", Entry(38), Entry(42) % 100 + 1},
        };
        const int available = config_->RapidPierce ? 2 : 4;
        // The first time that is not positive ends the list, even if a later one is set: times of
        // 30, 0 and 20 add only B, and Q is 2.
        for (int i = 0; i < available && more[i].time > 0; ++i, ++pairs)
            s += CString::Formatted(more[i].format, more[i].time / 100.0, more[i].power);
        s += CString::Formatted(u"Q%i", pairs);
        if (Entry(43) > 0)
            s += CString::Formatted(u"I%.2f", Entry(43) / 100.0);
        if (Entry(44) > 0)
            s += CString::Formatted(u"J%.2f", Entry(44) / 100.0);
        return Finish(out, s);
    }
    CString s = CString::Formatted(u"G113A%.2fB%.2f", -Entry(34) / 100.0, Entry(35) / 100.0);
    if (config_->RapidPierce)
        s += CString::Formatted(u"D%.2fE%.2fF%.2f", Entry(43) / 100.0, Entry(44) / 100.0, Entry(39) / 100.0);
    // Here the powers are stored as they are, and 0 stands for 100, which two digits cannot hold:
    // 80 gives R100 and S80, 5000 gives R50 and S100.
    const int high = Entry(40) / 100, low = Entry(40) % 100;
    s += CString::Formatted(u"H%iI%iR%iS%i", Entry(41), Entry(42), high == 0 ? 100 : high, low == 0 ? 100 : low);
    return Finish(out, s);
}

// Looks up the configuration's entry for the process and material, lets the user choose a library
// when there is none, then takes the values from the entry, the parameter table or the library
// file, depending on the machine. A quiet call shows no message and never adds an entry. False
// means the process must not be used.
bool CCutProcess::FindOrChooseLibrary(int processIndex, const CString& material, const CString& partName, bool quiet,
                                      tarnex::IInteraction* interaction, CConfigData& config)
{
    auto warn = [&](const CString& text) {
        if (!quiet && interaction)
            interaction->ShowMessage(text, tarnex::MessageKind::warning);
    };
    const bool tableControl =
        !config.IsFullFeatureControl() && !tarnex::IsMachine(config.MachineType, tarnex::MachineKind::RV10_160i);
    CProcParmEntry* entry = nullptr;
    // The first match wins, and the material is compared without regard to case.
    for (CProcParmEntry* e : config.ProcessEntries)
        if (e->Process == processIndex && e->Material.CompareNoCase(material) == 0) {
            entry = e;
            break;
        }
    if (!entry) {
        if (quiet)
            return false;
        const CString processName =
            processIndex >= 0 && processIndex < 12 ? config.ProcessNames[processIndex] : CString();
        if (tableControl) {
            warn(CString::Formatted(TableText(kStatusNoLibraryEntry), partName, processName, material));
            return false;
        }
        const std::vector<CString> choices = config.LibraryChoices(CString());
        // Without an interaction nobody can choose, which counts as declining, like an index
        // outside the list.
        const int chosen = interaction ? interaction->ChooseLibrary(CString::Formatted(TableText(kStatusChooseLibrary),
                                                                                       partName, processName, material),
                                                                    choices)
                                       : -1;
        if (chosen < 0 || chosen >= static_cast<int>(choices.size()))
            return false;
        auto added = std::make_unique<CProcParmEntry>(config.SettingsRecord());
        added->Process = processIndex;
        added->Material = material;
        added->LibraryFile = choices[static_cast<size_t>(chosen)];
        added->ComputeWeightFactor();
        // The pointer is taken before the move, since the list owns the entry from then on and the
        // code below still reads it.
        entry = added.get();
        config.ProcessEntries.AddTail(std::move(added));
        config.Save(interaction);
    }
    // The generic post and the RV-20 (SM) cut at the entry's feedrate, which no library sets on
    // the control: without one no control would run the program.
    const auto feedMissing = [&] {
        if (entry->FeedrateCode >= 1 && entry->FeedrateCode <= 9999)
            return false;
        warn(CString::Formatted(u"Invalid feedrate %i for material [%s]: the configuration's process "
                                u"parameters give it from 1 to 9999 in./min.",
                                entry->FeedrateCode, material));
        return true;
    };
    if (tableControl) {
        // These models read no library file: the feedrate and kerf come from the entry, and
        // hasLibrary is set so that the getters take them from the record. The rest of the record
        // stays as constructed.
        if (config.IsModelType11Or15()) {
            if (tarnex::IsMachine(config.MachineType, tarnex::MachineKind::GenericPost) && feedMissing())
                return false;
            hasLibrary = 1;
            record.cutFeedrate = static_cast<uint32_t>(entry->FeedrateCode);
            record.KerfWidth = entry->Kerf;
            if (tarnex::IsMachine(config.MachineType, tarnex::MachineKind::KVFiber)) {
                entryText = entry->PostMaterial;
                entryValue = static_cast<int32_t>(entry->PostThickness);
            }
            return true;
        }
        // The code is used directly as the index of the set, so it is checked before the table is
        // read.
        if (entry->XCode < 1 || entry->XCode > 100) {
            warn(TableText(kStatusInvalidXCode));
            return false;
        }
        if (!config.ParmTable.loaded) {
            warn(TableText(kStatusNoParmTable));
            return false;
        }
        hasLibrary = 0;
        tableSetNumber = entry->XCode;
        tableSet = config.ParmTable.values[static_cast<size_t>(entry->XCode)];
        return true;
    }
    // The entry's file name comes from the configuration file: it must name a file of the library
    // folder and nothing outside it.
    const CString folder = config.GetLibraryFolder();
    if (!tarnex::IsPlainFileName(entry->LibraryFile)) {
        // An entry without a file still says which one it is.
        const CString named = entry->LibraryFile.IsEmpty()
                                  ? CString::Formatted(u"(none given for material [%s])", material)
                                  : entry->LibraryFile;
        warn(TableText(kLibLoadError) + named + CString(u".\r\n") + TableText(kLibInvalidPath));
        return false;
    }
    const bool rv20sm = tarnex::IsMachine(config.MachineType, tarnex::MachineKind::RV20Sm);
    if (rv20sm && feedMissing())
        return false;
    CString path = tarnex::ResolveInFolder(folder, entry->LibraryFile);
    // If the folder lookup gives no path, the joined one is still tried, so that LoadFile reports
    // the error with a file to name.
    if (path.IsEmpty())
        path = tarnex::JoinPath(folder, entry->LibraryFile);
    CString error;
    if (!record.LoadFile(path, error)) {
        warn(error); // it names the file
        return false;
    }
    // Set only after the load has succeeded, so a failed one does not switch the source to the
    // library.
    libraryName = entry->LibraryFile;
    hasLibrary = 1;
    // This must follow the load, which fills the record and would otherwise replace the entry's
    // feedrate.
    if (rv20sm)
        record.cutFeedrate = static_cast<uint32_t>(entry->FeedrateCode);
    return true;
}

// The caller owns the process; null means it was not found, was declined or failed to load. As the
// search is not quiet, it may ask the user and add the choice to the configuration.
std::unique_ptr<tarnex::part::ICutProcess> CCutProcessLibrary::Load(int slot, const CString& material,
                                                                    const CString& partText)
{
    auto process = std::make_unique<CCutProcess>(config_);
    if (!process->FindOrChooseLibrary(slot, material, partText, false, interaction_, config_))
        return nullptr;
    return process;
}

// Searches quietly with a process of its own, so no state is kept between calls and a library file
// is loaded again each time. The kerf is in inches, 0 when the search fails.
double CCutProcessLibrary::MicroWeldKerf(int processSlot, const CString& material) const
{
    CCutProcess process(config_);
    if (!process.FindOrChooseLibrary(processSlot, material, CString(), true, nullptr, config_))
        return 0;
    return process.GetKerfWidth();
}
