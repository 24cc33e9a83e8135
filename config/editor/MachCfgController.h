#pragma once

#include "config/editor/ConfigBackup.h"
#include "platform/CString.h"

#include <vector>

namespace tarnex::config {

class CConfigEditorModel;
class CMachCfgModel;

// The configuration-set commands of the "Machine Config" page. Each works in the page's folder,
// saves through the editor (every page stored, the working copy written and made the program's
// configuration) and reloads the pages after a load.
class CMachCfgController {
public:
    CMachCfgController(CConfigEditorModel& editor, CMachCfgModel& machine);

    // The names of the page's folder, with the current name when the folder lacks it.
    std::vector<CString> Names() const;
    CString CurrentName() const;

    // Saves the current configuration, then loads the named one.
    bool Switch(const CString& name);
    bool New(const CString& name);
    bool Rename(const CString& name);
    bool Delete();
    // The page lists and saves in another folder from now on; the current configuration stays.
    void Browse(const CString& folder);
    BackupResult Backup(const CString& archivePath);
    // Restores the archive into the page's folder and reads the current configuration again.
    RestoreResult Restore(const CString& archivePath);

private:
    void AfterLoad();

    CConfigEditorModel& editor_;
    CMachCfgModel& machine_;
};

} // namespace tarnex::config
