/*
 * Gives a machine configuration its default and derived values, answers questions about its
 * machine type and looks up its process entries. Reset copies the plain defaults first, then
 * computes the arc feed table, the sheet position and the time-study values. The last two depend
 * on machine type and table size, so those must be set before they are computed. Weight and
 * part-property lookups take the first entry whose material matches without regard to case. The
 * process-wide configuration is an installed one, or else a default built on first use.
 */
#include "config/ConfigData.h"

#include "config/DefaultPartProps.h"
#include "config/InstallConfig.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "part/ops/PartOpsServices.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

IMPLEMENT_SERIAL(CConfigData, CObject, 1)

using namespace tarnex;

namespace {

// Linux has no Windows folder; the event sounds start from the system's sound folder.
constexpr const char16_t* kSystemSoundFolder = u"/usr/share/sounds";
constexpr const char16_t* kDefaultSoundFile = u"media/notify.wav";

// The arc feed-rate model of the path elements.
using tarnex::part::ArcFeedFromPolynomial;

// The radius from which arcs of tolerance t reach their highest feed, and that feed.
void SearchArcFeedTable(double t, FeedrateMax& row)
{
    // Climbs from radius 2 in steps of 1 until the feed drops, then searches again in steps of
    // 0.1. v holds the feed of the previous radius, so each pass compares two neighbours. The
    // climb also ends once the radius passes 100.
    double s = 1.0, r = 2.0, v = ArcFeedFromPolynomial(t, 2.0);
    bool done = false;
    do {
        r += s;
        double w = ArcFeedFromPolynomial(t, r);
        if (v > w) {
            if (s <= 0.1) {
                done = true;
                w = v;
            } else {
                // The peak may lie on either side of the last good radius, so the fine search
                // restarts two steps back. If the feed first drops at 7, it resumes from 5 and
                // tries 5.1 next.
                r -= 2 * s;
                s /= 10;
                w = ArcFeedFromPolynomial(t, r);
            }
        }
        v = w;
    } while (!(r > 100 || done));
    // After a drop in the fine search, r is one step past the best radius, hence r - s; v was kept
    // at that radius's feed. The feed loses its fraction.
    row.Tolerance = static_cast<float>(t);
    row.Radius = static_cast<float>(r - s);
    row.Feedrate = static_cast<int32_t>(v);
}

struct LocateRow {
    float x, y;
};
// Indexed by TableSize, 0 to 4.
constexpr LocateRow kLocateByTable[5] = {{98, 49}, {120, 60}, {144, 72}, {240, 96}, {0, 0}};

} // namespace

// The members start at their defaults: only the derived values are set.
CConfigData::CConfigData() : builtInSettings_(std::make_shared<CLaserReg>()) { ResetDerived(); }

CConfigData::~CConfigData() = default;
CConfigData::CConfigData(const CConfigData&) = default;
CConfigData& CConfigData::operator=(const CConfigData&) = default;

// Settings is a plain pointer that the destructor does not delete, so its owner must keep the
// record alive while it is set here.
CLaserReg& CConfigData::SettingsRecord() const { return Settings ? *Settings : *builtInSettings_; }

void CConfigData::ClearProcessEntries() { ProcessEntries.RemoveAll(); }

void CConfigData::Reset()
{
    // Copied from one set of defaults made once: a configuration is reset for every file read,
    // and making its hundreds of members afresh each time was most of reading a small file.
    static const ConfigDataValues kDefaults;
    // Only the base-class values are overwritten. The parameter table, the RVI materials, the
    // folders and the Settings pointer belong to the derived class and survive a reset; the
    // process entries are emptied in the next step.
    static_cast<ConfigDataValues&>(*this) = kDefaults;
    ResetDerived();
}

void CConfigData::ResetDerived()
{
    ClearProcessEntries();
    SetDefaults();
    ResetCommonPosting();
    ResetTimeStudy();
}

void CConfigData::SetDefaults()
{
    const double tolerances[4] = {0.003, 0.004, 0.005, 0.006};
    for (int i = 0; i < 4; ++i)
        SearchArcFeedTable(tolerances[i], ArcFeedTable[i]);
    NestDoneSoundFile = ConvertDoneSoundFile = NcDoneSoundFile = JoinPath(kSystemSoundFolder, kDefaultSoundFile);
}

void CConfigData::ResetCommonPosting()
{
    // A table size outside 0 to 4 locates the sheet at 0, 0 instead of reading past the table. The
    // default size 2 gives 144, 72.
    const LocateRow loc = TableSize >= 0 && TableSize < 5 ? kLocateByTable[TableSize] : LocateRow{0, 0};
    LocateSheetX = std::trunc(loc.x);
    LocateSheetY = std::trunc(loc.y);
    NozzleToProbe = IsRV30Control() ? 3.69f : IsRV10Control() ? 5.6f : 6.98f;
}

void CConfigData::SetKVFiberTimeStudy()
{
    PalletExchangeTime = 45;
    RapidSpeed = 5868;
    RapidAccel = 2.0f;
    ContourAccel = 1.0f;
    ContourRampTime = 100;
    RapidRampTime = 200;
    HighStandoffTime = 100;
}

void CConfigData::ResetTimeStudy()
{
    // Sets only the fields that matter to the machine's family; the others keep what they held,
    // which after Reset is their initialiser. A type that fits none of the branches gets just the
    // pallet exchange time of 15.
    if (IsRV70OrKVFiberControl()) {
        if (IsMachine(MachineType, MachineKind::KVFiber)) {
            SetKVFiberTimeStudy();
        } else {
            PalletExchangeTime = 45;
            RapidSpeed = 4724;
            RapidAccel = ContourAccel = 1.5f;
            ContourRampTime = RapidRampTime = 50;
            HighStandoffTime = 230;
        }
        GasPurgeTime = 2000;
        ShutterOpenTime = 0;
        AssistGasTime = 100;
        const int32_t nonContact[4] = {380, 320, 415, 580};
        std::copy(std::begin(nonContact), std::end(nonContact), NonContactZ);
        RapidAccelTime = M25Time = CuttingAccelTime = G89Time = G84Time = 0;
        BeforeInterpolationTime = AfterInterpolationTime = 0;
        StandoffChangeTime = 250;
        FocusChangeTime = 220;
        // This is a posting option rather than a time, so recomputing the times for these machines
        // also switches it off.
        FastPackMachine = 0;
        // The jerks come from the accelerations and ramp times set just above, so this must follow
        // both branches, which also guarantee non-zero divisors. For 1.5 and 50 ms: 1.5 * 386.09 /
        // 0.05 = 11582.7, stored as 11582.
        RapidJerk = static_cast<int32_t>(RapidAccel * 386.09 / (RapidRampTime / 1000.0));
        MaxCuttingJerk = static_cast<int32_t>(ContourAccel * 386.09 / (ContourRampTime / 1000.0));
    } else {
        PalletExchangeTime = 15;
        if (IsFullFeatureControl()) {
            BeamSizeChangeTime = 1600;
            ContourRampTime = 30;
            // Tested before the fiber trait, so this machine keeps 500 even if its type carries
            // that trait too.
            if (IsMachine(MachineType, MachineKind::RV50Prc))
                BeamSizeChangeTime = 500;
            else if (IsFiberControl())
                BeamSizeChangeTime = 100;
            // RS, RA, CA, MJ and the jerk of one row of the table.
            auto row = [this](int32_t rs, float ra, float ca, int32_t mj, int32_t j) {
                RapidSpeed = rs;
                RapidAccel = ra;
                ContourAccel = ca;
                MaxCuttingJerk = mj;
                RapidJerk = SmartRapidJerk = j;
            };
            // The first match wins, so the order matters: an RV30 PC control with table 3 still
            // takes its own row, and table 3 on an RV20 overrides the fast-pack values.
            if (IsRV30PcControl()) {
                row(TableSize == 0 ? 1600 : TableSize == 1 ? 1400 : 1200, 0.5f, 0.1f, 1000, 3000);
                // Must follow row(), which sets both rapid jerks to the same value, here 3000.
                SmartRapidJerk = 2000;
            } else if (TableSize == 3) {
                row(6000, 1.0f, 1.0f, 18000, 8000);
            } else if (IsRV20Control() && !FastPackMachine) {
                // Both accelerations share this value: table 1 gives 1.1 for rapids and contours
                // alike.
                const float a = TableSize == 0 ? 1.2f : TableSize == 1 ? 1.1f : 1.0f;
                row(6000, a, a, 18000, 8000);
            } else if (IsRV20Control()) {
                row(7200, 1.5f, TableSize == 0 ? 1.8f : TableSize == 1 ? 1.65f : 1.5f, 24000, 18000);
            } else {
                const float ra = TableSize == 0 ? 1.8f : TableSize == 1 ? 1.5f : 1.3f;
                const float ca = TableSize == 0 ? 1.8f : TableSize == 1 ? 1.65f : 1.5f;
                row(7200, ra, ca, 24000, 18000);
            }
            HighStandoffTime = 230;
            GasPurgeTime = 2000;
            ShutterOpenTime = IsFiberControl() ? 0 : 375;
            AssistGasTime = 100;
            const int32_t nonContact[4] = {380, 320, 415, 580};
            const int32_t contact[4] = {540, 300, 750, 1000};
            std::copy(std::begin(nonContact), std::end(nonContact), NonContactZ);
            std::copy(std::begin(contact), std::end(contact), ContactZ);
            RapidAccelTime = M25Time = CuttingAccelTime = G89Time = G84Time = 0;
            BeforeInterpolationTime = AfterInterpolationTime = 0;
            StandoffChangeTime = 250;
            FocusChangeTime = 220;
        } else if (IsOlderControl() || IsMachine(MachineType, MachineKind::GenericPost)) {
            RapidSpeed = TableSize == 0 ? 1600 : TableSize == 1 ? 1400 : 1200;
            BeforeInterpolationTime = TableSize == 0 || TableSize == 1 ? 96 : 112;
            const int32_t nonContact[4] = {500, 275, 525, 850};
            const int32_t contact[4] = {590, 275, 850, 1125};
            std::copy(std::begin(nonContact), std::end(nonContact), NonContactZ);
            std::copy(std::begin(contact), std::end(contact), ContactZ);
            if (IsRV30Control()) {
                ShutterOpenTime = 375;
                G89Time = 850;
                G84Time = 295;
            } else {
                ShutterOpenTime = 800;
                G89Time = 1150;
                G84Time = 390;
            }
            StandoffChangeTime = 350;
            RapidAccelTime = 144;
            M25Time = 230;
            CuttingAccelTime = 96;
            AfterInterpolationTime = 24;
            AssistGasTime = 0;
            RapidAccel = ContourAccel = 1.2f;
            // An earlier call for another machine type may have filled these, so they are cleared
            // explicitly.
            FocusChangeTime = BeamSizeChangeTime = HighStandoffTime = GasPurgeTime = 0;
        }
    }
}

// The predicates look up the traits on every call and cache nothing, so a changed MachineType
// takes effect at once. The derived times and positions do not follow until their reset methods
// run again.
bool CConfigData::IsFullFeatureControl() const { return MachineTypeHas(MachineType, kTraitFullFeature); }
bool CConfigData::SupportsNcMacros() const { return MachineTypeHas(MachineType, kTraitNcMacros); }
bool CConfigData::IsRV10Control() const { return MachineTypeHas(MachineType, kTraitRV10); }
bool CConfigData::IsRV20Control() const { return MachineTypeHas(MachineType, kTraitRV20); }
bool CConfigData::IsRV30Control() const { return MachineTypeHas(MachineType, kTraitRV30); }
bool CConfigData::IsRV30PcControl() const { return MachineTypeHas(MachineType, kTraitRV30Pc); }
bool CConfigData::IsRV40Control() const { return MachineTypeHas(MachineType, kTraitRV40); }
bool CConfigData::IsFiberControl() const { return MachineTypeHas(MachineType, kTraitFiber); }
bool CConfigData::IsRV70Control() const { return MachineTypeHas(MachineType, kTraitRV70); }
bool CConfigData::IsRV70OrKVFiberControl() const { return MachineTypeHas(MachineType, kTraitRV70OrKVFiber); }
bool CConfigData::IsOlderControl() const { return MachineTypeHas(MachineType, kTraitOlder); }
bool CConfigData::IsPpmacControl() const { return MachineTypeHas(MachineType, kTraitPpmac); }
bool CConfigData::IsFeedTableControl() const { return MachineTypeHas(MachineType, kTraitFeedTable); }
bool CConfigData::IsModelType11Or15() const
{
    return IsMachine(MachineType, MachineKind::GenericPost) || IsMachine(MachineType, MachineKind::KVFiber);
}

int CConfigData::GetLibraryFamily() const { return MachineTypeRow(MachineType).libraryFamily; }

int CConfigData::GetMaxProgramNumber() const { return IsOlderControl() ? 7999 : 9999999; }

// The option may stay set in a configuration whose control has no NC macros; it then reads as off.
bool CConfigData::UsesOpticalProbe() const { return OpticalProbe != 0 && SupportsNcMacros(); }

bool CConfigData::UsesMacroReposition() const { return RepositionMode != 0 && SupportsNcMacros(); }

bool CConfigData::FirstActiveDprnt(int& index) const
{
    // The caller's index is the loop counter itself: it ends at the first enabled entry, or at 6,
    // one past the array, when the answer is false.
    for (index = 0; index < 6; ++index)
        if (Dprnt[index].Enabled)
            return true;
    return false;
}

float CConfigData::GetProcessWeightFactor(const CString& name) const
{
    // The process index plays no part here: with several entries for one material, the first in
    // the list decides. An unknown material gives 0, the same as a stored factor of 0.
    for (const CProcParmEntry* e : ProcessEntries)
        if (e->Material.CompareNoCase(name) == 0)
            return e->WeightFactor;
    return 0;
}

int CConfigData::CopyProcessProps(CDefaultPartProps& props, const CString& name, int processIndex) const
{
    for (const CProcParmEntry* e : ProcessEntries)
        if (e->Process == processIndex && e->Material.CompareNoCase(name) == 0) {
            // An entry without a property set answers 0 like a missing entry, and props stays
            // unchanged.
            if (!e->Props)
                return 0;
            props.Copy(*e->Props);
            return 1;
        }
    return 0;
}

int CConfigData::StoreProcessProps(const CDefaultPartProps& props, const CString& name, int processIndex)
{
    for (CProcParmEntry* e : ProcessEntries)
        if (e->Process == processIndex && e->Material.CompareNoCase(name) == 0) {
            e->Props->Copy(props);
            // The set must keep naming its entry, or the next load could not match it.
            e->SyncProps();
            // Kept in memory all the same; the caller tells of the file.
            return SavePartProps() ? 1 : -1;
        }
    return 0;
}

int32_t CConfigData::DefaultArcFeedrateConstant(int machineType, int lookAhead, int fastPack, int tableSize)
{
    // Look-ahead matters only to the older group, fast pack and table size only to rv20. There,
    // fast pack raises 18000 to 26500 except on table 3.
    switch (MachineTypeRow(machineType).arc) {
    case ArcDefaults::rv20:
        return tableSize != 3 && fastPack ? 26500 : 18000;
    case ArcDefaults::older:
        return lookAhead ? 6000 : 4242;
    case ArcDefaults::fine:
    case ArcDefaults::standard:
        return 18000;
    case ArcDefaults::slow:
        return 4242;
    case ArcDefaults::pc:
        return 6000;
    }
    return 6000;
}

float CConfigData::DefaultArcTolerance(int machineType, int, int, int tableSize)
{
    // Takes the same arguments as the feed-rate constant, but only the machine type and table size
    // count: rv20 gives 0.0002 on table 2 and 0.001 on table 3.
    switch (MachineTypeRow(machineType).arc) {
    case ArcDefaults::rv20:
        return tableSize != 3 ? 0.0002f : 0.001f;
    case ArcDefaults::fine:
        return 0.003f;
    default:
        return 0.001f;
    }
}

CString CConfigData::GetLibraryFolder() const
{
    // Older controls other than the RV10_160i get the parent of the library path: "lib/steel"
    // gives "lib". A path with no separator, or only a leading one, gives an empty string.
    if (!IsOlderControl() || IsMachine(MachineType, MachineKind::RV10_160i))
        return LibraryPath;
    const CString path = NormalizeSeparators(LibraryPath);
    const int cut = path.ReverseFind(u'/');
    return cut > 0 ? path.Left(cut) : CString();
}

namespace {

void AddSorted(std::vector<CString>& list, const CString& selected)
{
    // The selected name is appended after sorting, so a missing one stands last, out of
    // alphabetical order.
    std::sort(list.begin(), list.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    if (!selected.IsEmpty() &&
        std::none_of(list.begin(), list.end(), [&](const CString& s) { return s.CompareNoCase(selected) == 0; }))
        list.push_back(selected);
}

} // namespace

std::vector<CString> CConfigData::LibraryChoices(const CString& selected) const
{
    std::vector<CString> names;
    std::error_code ec;
    const std::string folder = ToNative(LibraryPath);
    // With the error code, a folder that cannot be opened gives no names instead of throwing, and
    // the list then holds at most the selected name.
    if (!folder.empty())
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const CString name = FromNative(entry.path().filename().string());
            if (ExtensionPart(name).CompareNoCase(CString(u".LIB")) == 0)
                names.push_back(name);
        }
    AddSorted(names, selected);
    return names;
}

std::vector<CString> CConfigData::MaterialChoices(const CString& selected) const
{
    std::vector<CString> names;
    // Names keep the order of the process entries and are not sorted; a linear search drops
    // repeats without disturbing that order.
    for (const CProcParmEntry* e : ProcessEntries)
        if (!e->Material.IsEmpty() &&
            std::none_of(names.begin(), names.end(), [&](const CString& s) { return s == e->Material; }))
            names.push_back(e->Material);
    if (!selected.IsEmpty() && std::find(names.begin(), names.end(), selected) == names.end())
        names.push_back(selected);
    return names;
}

namespace {
CConfigData* g_installedConfig = nullptr;
}

CConfigData& TheConfig()
{
    // The fallback is built only if this is reached with nothing installed. References handed out
    // earlier do not follow a later install.
    if (g_installedConfig)
        return *g_installedConfig;
    static CConfigData config;
    return config;
}

// The pointer is not owned, so the configuration must outlive its installation; passing null
// brings the fallback back.
void InstallTheConfig(CConfigData* config) { g_installedConfig = config; }
