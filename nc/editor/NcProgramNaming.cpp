/*
 * Derives what a save dialog starts with from the nest's path, the machine configuration and the
 * laser settings: the offered name, the file type filter and the opening folder. The inputs are
 * only read, and the result is a new value, so calls do not affect each other.
 */
#include "nc/editor/NcProgramNaming.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"

#include "platform/Path.h"

namespace tarnex::nc {

CNcProgramNaming CNcProgramNaming::For(const CString& nestPath, const CConfigData& config, const CLaserReg& settings)
{
    const CString name = FileNamePart(nestPath);
    // Only the last extension goes: "a.b.nst" gives "A.B".
    CString base = name.Left(name.GetLength() - ExtensionPart(name).GetLength());
    base.MakeUpper();
    const CString folder = FolderPart(NormalizeSeparators(nestPath));
    CNcProgramNaming naming;
    if (IsMachine(config.MachineType, MachineKind::KVFiber)) {
        naming.DefaultName = base + u".nc";
        naming.Filter = u"Program Files (*.nc) |*.nc|All Files (*.*) |*.*||";
    } else {
        naming.DefaultName = base + u".cnc";
        naming.Filter = u"Program Files (*.cnc) |*.cnc|All Files (*.*) |*.*||";
    }
    // The sorter's folder wins over the nest's own, and a nest path without a folder falls through
    // to the CNC path of the settings.
    if (config.SorterInterface)
        naming.InitialFolder = config.SorterFolders[2];
    else if (config.OneFolderForAll && !folder.IsEmpty())
        naming.InitialFolder = folder;
    else
        naming.InitialFolder = settings.CncFilePath;
    return naming;
}

} // namespace tarnex::nc
