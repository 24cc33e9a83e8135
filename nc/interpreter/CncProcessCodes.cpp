// The laser process codes of the interpreter: G84 and G85 pierce, G89 selects a process (a
// library by name or number, or the values as words), G102 sets pierce details and G103 ramped
// piercing.
#include "common/MachineKind.h"
#include "nc/interpreter/CncParser.h"

#include "nc/interpreter/NcStatus.h"
#include "platform/Path.h"
#include "platform/TextEncoding.h"
#include "process/library/ProcPrmData.h"

#include <cmath>
#include <string>

using namespace tarnex::nc;

namespace {

constexpr int kLaserModeError = 7053;
constexpr int kCoolantError = 7059;
constexpr int kZeroPeckDwell = 7068;
constexpr int kTooManyRampSteps = 7069;
constexpr int kLibraryLoadError = kLibraryNotLoaded;
constexpr int kNozzleIndexError = 8106;
// Each step has one letter in kTimes and one in kPowers of SetRampedPierce; a higher limit needs
// longer lists there, or the loop would index past them.
constexpr int kMaxRampSteps = 5;

// A name with a drive or a leading separator is a path of its own.
bool IsRootedName(const CString& name)
{
    if (name.IsEmpty())
        return false;
    return name[0] == u'\\' || name[0] == u'/' || (name.GetLength() >= 2 && name[1] == u':');
}

// Frequency and duty from one word: 2050 is 2000 Hz at 50 %.
void SplitFrequencyDuty(double word, int32_t& frequency, int32_t& duty)
{
    int value = 0;
    CMathFunc::TruncateToInt(word, value);
    // The last two digits are the duty, so 2000 gives duty 0. A word cannot express 100 %;
    // SelectProcessByWords sets that itself for the continuous modes.
    duty = value % 100;
    frequency = value - duty;
}

} // namespace

// Rooted names skip both search and cache. The cache compares the folder along with the name,
// since a name can stand for another file once libraryFolder_ changes. The answer of a failed
// search is kept too.
CString CCncParser::LibraryFilePath(const CString& name) const
{
    if (IsRootedName(name))
        return tarnex::NormalizeSeparators(name);
    for (const FoundLibrary& found : foundLibraries_) {
        if (found.name == name && found.folder == libraryFolder_)
            return found.path;
    }
    CString path = FindLibraryFile(name);
    foundLibraries_.push_back({libraryFolder_, name, path});
    return path;
}

CString CCncParser::FindLibraryFile(const CString& name) const
{
    // The library folder first; without it the program's folders, never the working folder.
    if (!libraryFolder_.IsEmpty()) {
        const CString found = tarnex::ResolveInFolder(libraryFolder_, name);
        if (!found.IsEmpty())
            return found;
    }
    if (programs_) {
        const CString found = programs_->ResolveProgramName(name);
        if (!found.IsEmpty())
            return found;
    }
    // Nothing was found: with a library folder set, the path the file would have there goes back,
    // so that a failed load can name it in full.
    return libraryFolder_.IsEmpty() ? CString() : tarnex::JoinPath(libraryFolder_, name);
}

int CCncParser::LoadNamedLibrary(const CString& name)
{
    const CString path = LibraryFilePath(name);
    // LoadProcessLibrary overwrites failedLibrary_ with the path it gets, so the bare name can go
    // in only after this call.
    const int status = LoadProcessLibrary(path);
    // A name found in no folder is still named in the message.
    if (path.IsEmpty())
        failedLibrary_ = name;
    return status;
}

int CCncParser::DoPierce(bool)
{
    if (!processSelected_)
        return kPierceBeforeG89;
    State().pierceRequest = true;
    return kOk;
}

int CCncParser::SelectProcess()
{
    int status = kOk;
    if (HasP()) {
        CString name;
        // A text P wins over a number. P12.7 becomes the name 12, without an extension; a P that
        // yields neither leaves the name empty and ends in kG89CallError.
        if (!PText().empty()) {
            name = CString(tarnex::DecodeWindows1252(PText()));
        } else if (PEvaluated()) {
            int n = 0;
            if (TruncateToInt(Value('P'), n))
                name = CString(std::to_string(n));
        }
        if (name.IsEmpty())
            return kG89CallError;
        status = LoadNamedLibrary(name);
    } else if (Has('X')) {
        int n = 0;
        // X is rounded where P is cut off, and the extension is added: X12.6 selects 13.lib.
        if (!TruncateToInt(Value('X') + 0.5, n))
            return kDataRange;
        status = LoadNamedLibrary(CString(std::to_string(n) + ".lib"));
    } else {
        status = SelectProcessByWords();
    }
    if (status != kOk)
        return status;
    // Libraries and words pass the same check. DoPierce, SetPierceProcess and SetRampedPierce
    // refuse to work until a G89 has come through it with kOk.
    status = State().process.Get().CheckRanges();
    if (status == kOk)
        processSelected_ = true;
    return status;
}

int CCncParser::SelectProcessByWords()
{
    SetLibraryName(CString());
    // The words are laid over the process values already in the state: an absent letter leaves its
    // value as it was, apart from the frequency and duty that a continuous mode sets.
    CNcProcessParams& p = State().process.Edit();
    const double u = GetUnitFactor();
    const CNcProcessParams defaults(Config());
    // Turns the mode character of H or M into the superpulse flag and the continuous mark. An
    // unlisted character leaves the flag alone and returns false, which ends the G89 with
    // kLaserModeError.
    auto mode = [&](char letter, int32_t& flag, bool& continuous) {
        continuous = false;
        switch (LaserMode(letter)) {
        case '=':
            continuous = true;
            flag = 0;
            return true;
        case '>':
        case 'B':
            flag = 0;
            return true;
        case '?':
            flag = 1;
            return true;
        default:
            return false;
        }
    };
    bool pierceContinuous = false, cutContinuous = false;
    if (Has('H') && !mode('H', p.pierceSuperpulse, pierceContinuous)) {
        p.SetDefaults();
        return kLaserModeError;
    }
    if (Has('M') && !mode('M', p.cutSuperpulse, cutContinuous)) {
        p.SetDefaults();
        return kLaserModeError;
    }
    for (char letter : {'C', 'J'}) {
        if (!Has(letter))
            continue;
        const double v = Value(letter);
        if (v != 8 && v != 9) {
            p.SetDefaults();
            return kCoolantError;
        }
        (letter == 'C' ? p.piercePartCoolant : p.cutPartCoolant) = v == 8 ? 1 : 0;
    }
    int value = 0;
    // Writes out only when the number fits, so a word out of range does not touch its field.
    auto toInt = [&](double v, int32_t& out) {
        if (!TruncateToInt(v, value))
            return false;
        out = value;
        return true;
    };
    if (Has('D'))
        p.pierceTime = static_cast<float>(Value('D'));
    if (Has('Q') && !toInt(Value('Q'), p.piercePower))
        return kDataRange;
    if (Has('T') && !toInt(Value('T'), p.cutPower))
        return kDataRange;
    // Continuous mode fixes the duty at 100 and takes the frequency from values built fresh from
    // the configuration; a programmed R is then ignored.
    if (pierceContinuous) {
        p.pierceDuty = 100;
        p.pierceFrequency = defaults.pierceFrequency;
    } else if (Has('R')) {
        SplitFrequencyDuty(Value('R'), p.pierceFrequency, p.pierceDuty);
    }
    if (cutContinuous) {
        p.cutDuty = 100;
        p.cutFrequency = defaults.cutFrequency;
    } else if (Has('S')) {
        SplitFrequencyDuty(Value('S'), p.cutFrequency, p.cutDuty);
    }
    if (Has('K'))
        p.kerfWidth = static_cast<float>(Value('K') / u);
    // Gas ports are programmed ten higher than they are stored: B12 gives port 2, and A follows
    // the same scheme.
    if (Has('B') && !toInt(Value('B') - 10, p.pierceGasPort))
        return kDataRange;
    if (Has('A') && !toInt(Value('A') - 10, p.cutGasPort))
        return kDataRange;
    if (Has('E'))
        p.pierceGasPressure = std::trunc(static_cast<float>(State().xform.Get().ConvertPressure(Value('E')) + 0.5));
    if (Has('I'))
        p.cutGasPressure = std::trunc(static_cast<float>(State().xform.Get().ConvertPressure(Value('I')) + 0.5));
    return kOk;
}

int CCncParser::SetPierceProcess()
{
    if (!processSelected_)
        return kG102BeforeG89;
    CNcProcessParams& p = State().process.Edit();
    // The G102 dwell before the cut.
    if (Has('D'))
        p.precutDwellTime = static_cast<float>(Value('D'));
    return p.CheckRanges();
}

int CCncParser::SetRampedPierce()
{
    if (!processSelected_)
        return kG103BeforeG89;
    CNcProcessParams& p = State().process.Edit();
    // The first step falls back on this time when A is absent, so ramping needs one that is not
    // zero.
    if (p.pierceTime == 0)
        return kZeroPeckDwell;
    const double q = Has('Q') ? Value('Q') : 0;
    if (!(q >= 0 && q <= kMaxRampSteps))
        return kTooManyRampSteps;
    const int count = static_cast<int>(q);
    int base = 100;
    if (Has('R') && !TruncateToInt(Value('R'), base))
        return kDataRange;
    static constexpr char kTimes[] = {'A', 'B', 'C', 'D', 'E'};
    static constexpr char kPowers[] = {'S', 'T', 'U', 'V', 'W'};
    double total = 0;
    // The power carries over from step to step: with Q3 R80 S60 U90 the steps get 60, 60 and 90.
    // Steps before the first power word get R, or 100 without R.
    int power = base;
    for (int i = 0; i < count; ++i) {
        const double t = Has(kTimes[i]) ? Value(kTimes[i]) : i == 0 ? p.pierceTime : 0.0;
        if (Has(kPowers[i]) && !TruncateToInt(Value(kPowers[i]), power))
            return kDataRange;
        p.stepTimes[static_cast<size_t>(i)] = static_cast<float>(t);
        p.stepPowers[static_cast<size_t>(i)] = power;
        total += t;
    }
    p.stepCount = count;
    p.stepStartPower = base;
    p.stepCoolTime = static_cast<float>(Has('F') ? Value('F') : 0.0);
    // The total replaces the single pierce time, so this must follow the loop, which still reads
    // the old one. An old time of 2 with Q3, B0.5 and F1, but no A or C, gives 2 + 0.5 + 0 + 1 =
    // 3.5.
    p.pierceTime = static_cast<float>(total + p.stepCoolTime);
    p.steppedPierce = 1;
    return p.CheckRanges();
}

int CCncParser::LoadProcessLibrary(const CString& path, bool force)
{
    failedLibrary_ = path;
    if (path.IsEmpty())
        return kLibraryLoadError;
    for (const auto& [readPath, record] : readLibraries_) {
        if (readPath == path)
            return CopyProcessValues(path, *record, State().process.Edit(), force);
    }
    auto record = std::make_shared<CProcPrmData>(Config());
    CString error;
    if (!record->LoadFile(path, error))
        return kLibraryLoadError;
    // Only a record that loaded is kept, so a file that failed is read again at the next try. A
    // kept record still goes through CopyProcessValues at every selection.
    readLibraries_.emplace_back(path, record);
    return CopyProcessValues(path, *record, State().process.Edit(), force);
}

int CCncParser::CopyProcessValues(const CString& path, const CProcPrmData& record, CNcProcessParams& values, bool)
{
    const int nozzle = GetNozzleIndex();
    if (record.IsLayeredFabricActive() && (nozzle < 1 || nozzle > 32))
        return kNozzleIndexError;
    const int status = values.LoadFromLibrary(record, nozzle);
    if (status != kOk)
        return status;
    // The name and the variables below change only after the values have loaded, so a failing
    // library leaves the previous ones in force.
    libraryName_ = path;
    SetLibraryName(path);
    const double u = GetUnitFactor();
    const CConfigData& config = Config();
    if (!tarnex::IsMachine(config.MachineType, tarnex::MachineKind::RV20Sm))
        SetVariable(148, record.cutFeedrate * u, false, false);
    // A stored length of 250 reaches variable 509 as 2.5; zero leaves the variable as it was.
    if (config.IsRV10Control() && record.powerBurstLength != 0)
        SetVariable(509, record.powerBurstLength / 100.0, false, false);
    if (tarnex::IsMachine(config.MachineType, tarnex::MachineKind::RV10_160i)) {
        SetVariable(136, record.auxFeedrate * u, false, false);
        SetVariable(515, record.dynamicPowerControl, false, false);
        SetVariable(139, std::trunc(record.dynamicPowerControl * 25.4 + 0.5), false, false);
    }
    return kOk;
}
