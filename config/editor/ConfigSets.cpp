/*
 * Manages the named configuration files of one folder and supplies default travel limits and arc
 * values. CConfigSets works directly on the caller's configuration, whose name says which file is
 * current. New and SwitchTo save that configuration before moving on, Rename writes the new file
 * before removing the old one, and Delete loads another set after removing the current one. The
 * name list is a cached listing of the folder, read again after each successful New, Rename or
 * Delete, and the overwrite question and the check for a last remaining set depend on it.
 */
#include "config/editor/ConfigSets.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarnex::config {

namespace {

constexpr char16_t kExtension[] = u".CFG";
constexpr char16_t kSetPropsExtension[] = u".PART_PROPS.XML";
// Has to equal the length of `kExtension` without its terminator, since ListConfigs uses it both
// to compare the ending and to cut it off.
constexpr int kExtensionLength = 4;
// Questions and warnings of the configuration sets.
constexpr int kOverwriteQuestion = 2004;
constexpr int kDeleteQuestion = 2005;
constexpr int kOnlyOneConfig = 2006;

CString Text(int id) { return CString(std::string(StringTableText(id))); }

bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// A configuration's part properties go with it: a renamed or deleted one leaves none behind.
void RemoveSetFile(const CString& file)
{
    if (file.IsEmpty())
        return;
    // The error is dropped on purpose: a set may have no such file, and a leftover does not undo
    // the operation.
    std::error_code ec;
    std::filesystem::remove(ToNative(file), ec);
}

} // namespace

std::vector<CString> ListConfigs(const CString& folder)
{
    std::vector<CString> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened yields an empty list instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(ToNative(folder), ec)) {
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc))
            continue;
        const CString file = FromNative(entry.path().filename().string());
        // The length is checked before the ending is taken. "Press.cfg" passes and is listed as
        // "PRESS".
        if (file.GetLength() < kExtensionLength || !SameName(file.Right(kExtensionLength), CString(kExtension)))
            continue;
        CString name = file.Left(file.GetLength() - kExtensionLength);
        names.push_back(name.MakeUpper());
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

// `message` may be null when only the answer matters. The two dots are refused anywhere in the
// name, so "A..B" fails too.
bool IsValidConfigName(const CString& name, CString* message)
{
    if (name.IsEmpty()) {
        if (message)
            *message = u"A configuration needs a name.";
        return false;
    }
    if (!IsPlainFileName(name) || name.Find(u'\\') >= 0 || name.Find(CString(u"..")) >= 0) {
        if (message)
            *message = CString(u"A configuration name may not hold a folder separator or \"..\": ") + name;
        return false;
    }
    return true;
}

TravelLimits DefaultTravelLimits(int machineType, int tableSize)
{
    static constexpr TravelLimits kBySize[] = {
        {-0.5, -0.5, 98.9, 49.7},
        {-0.5, -0.5, 120.5, 60.5},
        {-0.5, -0.5, 144.5, 72.5},
        {-0.5, -0.5, 240.5, 96.5},
        {0, 0, 0, 0},
    };
    // A size outside 0 to 4 falls back to the last row, which is all zeros.
    TravelLimits limits = tableSize >= 0 && tableSize < 5 ? kBySize[tableSize] : kBySize[4];
    // The fiber machine replaces the whole row, so its minimums are 0 and not -0.5, and every size
    // but 2 gets 120 by 60.
    if (IsMachine(machineType, MachineKind::KVFiber))
        return tableSize == 2 ? TravelLimits{0, 0, 158, 79.25} : TravelLimits{0, 0, 120, 60};
    if (tableSize == 2 &&
        (IsMachine(machineType, MachineKind::RV40Fnc) || IsMachine(machineType, MachineKind::RV60Fiber) ||
         IsMachine(machineType, MachineKind::RV50Prc) || IsMachine(machineType, MachineKind::RV70))) {
        // Only the maximums are replaced; the result is -0.5, -0.5, 158, 79.25.
        limits.maxX = 158;
        limits.maxY = 79.25;
    }
    return limits;
}

ArcParms DefaultArcParms(int machineType, int lookAhead, int fastPack, int tableSize)
{
    ArcParms p;
    p.feedrateConstant = CConfigData::DefaultArcFeedrateConstant(machineType, lookAhead, fastPack, tableSize);
    p.toleranceOffset = CConfigData::DefaultArcTolerance(machineType, lookAhead, fastPack, tableSize);
    // These types override the tolerance computed above but keep the computed feed-rate constant.
    if (IsMachine(machineType, MachineKind::RV40Fnc) || IsMachine(machineType, MachineKind::RV40Dc) ||
        IsMachine(machineType, MachineKind::RV60Fiber) || IsMachine(machineType, MachineKind::RV50Prc))
        p.toleranceOffset = 0.00045;
    return p;
}

void SetDefaultArcParms(CConfigData& config)
{
    const ArcParms p =
        DefaultArcParms(config.MachineType, config.LookAheadControl, config.FastPackMachine, config.TableSize);
    config.ArcFeedrateConstant = p.feedrateConstant;
    config.ArcToleranceOffset = static_cast<float>(p.toleranceOffset);
}

CConfigSets::CConfigSets(CConfigData& config, const CString& folder, IInteraction& interaction)
    : config_(config), folder_(folder), interaction_(interaction)
{
    config_.ConfigFolder = folder_;
    Refresh();
}

void CConfigSets::Refresh() { names_ = ListConfigs(folder_); }

bool CConfigSets::HasName(const CString& name) const
{
    return std::any_of(names_.begin(), names_.end(), [&](const CString& n) { return SameName(n, name); });
}

bool CConfigSets::Save()
{
    // Points the configuration at this object's folder again, in case its own member was changed
    // since the last call.
    config_.ConfigFolder = folder_;
    if (config_.Save(&interaction_))
        return true;
    interaction_.ShowMessage(CString(u"Unable to write the configuration file ") +
                                 JoinPath(folder_, config_.Name + CString(kExtension)),
                             MessageKind::warning);
    return false;
}

CFileResult CConfigSets::Load(const CString& name)
{
    config_.ConfigFolder = folder_;
    CFileResult result = config_.Load(name);
    // Set a second time so that the member names this folder whatever the load has left in it.
    config_.ConfigFolder = folder_;
    // The status of a failed load serves directly as the string table id of its message.
    if (!result)
        interaction_.ShowMessage(Text(result.status), MessageKind::warning);
    return result;
}

// False means that the save failed and nothing was switched. A failed load is shown by Load itself
// and still returns true.
bool CConfigSets::SwitchTo(const CString& name)
{
    if (SameName(name, config_.Name))
        return true;
    if (!Save())
        return false;
    Load(name);
    return true;
}

bool CConfigSets::New(const CString& name)
{
    CString message;
    if (!IsValidConfigName(name, &message)) {
        interaction_.ShowMessage(message, MessageKind::warning);
        return false;
    }
    if (HasName(name) && !interaction_.AskYesNo(Text(kOverwriteQuestion), true))
        return false;
    // Saves under the old name first, so the set being left keeps its current values; the second
    // save below writes the same values under the new name.
    if (!Save())
        return false;
    const CString old = config_.Name;
    config_.Name = name;
    if (!Save()) {
        // The name goes back so that the configuration still refers to the set that was saved.
        config_.Name = old;
        return false;
    }
    Refresh();
    return true;
}

bool CConfigSets::Rename(const CString& name)
{
    CString message;
    if (!IsValidConfigName(name, &message)) {
        interaction_.ShowMessage(message, MessageKind::warning);
        return false;
    }
    // The comparison ignores case, so a change of capitals alone is not a rename.
    if (SameName(name, config_.Name))
        return false;
    if (HasName(name) && !interaction_.AskYesNo(Text(kOverwriteQuestion), true))
        return false;
    const CString old = config_.Name;
    // Both old paths are worked out before the name changes, because they are needed after the
    // save.
    const CString oldFile = ResolveInFolder(folder_, old + CString(kExtension));
    const CString oldProps = ResolveInFolder(folder_, old + CString(kSetPropsExtension));
    config_.Name = name;
    // The new file first: when it cannot be written, the old one is still there.
    if (!Save()) {
        config_.Name = old;
        return false;
    }
    const CString newFile = ResolveInFolder(folder_, name + CString(kExtension));
    // Guards the file just written: if both names resolve to the same path, nothing is removed.
    if (oldFile != newFile)
        RemoveSetFile(oldFile);
    if (oldProps != ResolveInFolder(folder_, name + CString(kSetPropsExtension)))
        RemoveSetFile(oldProps);
    Refresh();
    return true;
}

bool CConfigSets::Delete()
{
    if (!interaction_.AskYesNo(Text(kDeleteQuestion), true))
        return false;
    if (names_.size() < 2) {
        interaction_.ShowMessage(Text(kOnlyOneConfig), MessageKind::warning);
        return false;
    }
    const CString file = ResolveInFolder(folder_, config_.Name + CString(kExtension));
    if (!file.IsEmpty()) {
        std::error_code ec;
        // A file that is already gone makes remove return false without an error and counts as
        // deleted; only a real error stops here, with the configuration still loaded.
        if (!std::filesystem::remove(ToNative(file), ec) && ec) {
            interaction_.ShowMessage(CString(u"Unable to delete ") + file, MessageKind::warning);
            return false;
        }
    }
    RemoveSetFile(ResolveInFolder(folder_, config_.Name + CString(kSetPropsExtension)));
    // A copy is needed because Load works on the configuration that holds this name. With A, B and
    // C listed and B current, A is loaded.
    const CString current = config_.Name;
    for (const CString& n : names_)
        if (!SameName(n, current)) {
            Load(n);
            break;
        }
    // Comes after the loop because it replaces the list that the loop walks through.
    Refresh();
    return true;
}

} // namespace tarnex::config
