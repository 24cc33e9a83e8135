#pragma once

#include "platform/CString.h"
#include "platform/FileResult.h"

#include <vector>

class CConfigData;

namespace tarnex {
class IInteraction;
}

// Named machine configurations: one "<name>.CFG" file each in the configuration folder, with its
// part-properties file beside it. The operations work on the current configuration, read and
// write in the folder they are given and ask their questions through the interaction.
namespace tarnex::config {

// The configuration names of a folder: every file ending in ".CFG" in any case, without the
// extension, in capitals, sorted without regard to case.
std::vector<CString> ListConfigs(const CString& folder);

// True when a configuration can be stored under the name: not empty, no separator, no "..".
// Otherwise `message` says why.
bool IsValidConfigName(const CString& name, CString* message);

// Default travel limits in inches for a table size, with the exceptions of the machine types.
struct TravelLimits {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
TravelLimits DefaultTravelLimits(int machineType, int tableSize);

// The arc feed-rate constant and the arc tolerance offset that a machine type starts with.
struct ArcParms {
    int32_t feedrateConstant = 0;
    double toleranceOffset = 0;
};
ArcParms DefaultArcParms(int machineType, int lookAhead, int fastPack, int tableSize);
// Sets the configuration's arc feed-rate constant and arc tolerance offset to those defaults.
void SetDefaultArcParms(CConfigData& config);

class CConfigSets {
public:
    // The configuration is the current one; its folder becomes `folder`.
    CConfigSets(CConfigData& config, const CString& folder, IInteraction& interaction);

    const std::vector<CString>& Names() const { return names_; }
    void Refresh();

    // Loads the named configuration as the current one; any status but success is shown as a
    // warning and the defaults stay in place.
    CFileResult Load(const CString& name);
    // Saves the current configuration, then loads the named one (nothing when it is the current).
    bool SwitchTo(const CString& name);
    // The current values saved under a new name, which becomes the current one. An existing
    // name is replaced only when the user agrees.
    bool New(const CString& name);
    // The current configuration saved under the new name with its part properties, then its old
    // files deleted. A failed save keeps the old files.
    bool Rename(const CString& name);
    // Deletes the current configuration's file and its part properties after asking, then loads
    // the first other one; refused with 2006 when it is the only one.
    bool Delete();

private:
    bool Save();
    bool HasName(const CString& name) const;

    CConfigData& config_;
    CString folder_;
    IInteraction& interaction_;
    std::vector<CString> names_;
};

} // namespace tarnex::config
