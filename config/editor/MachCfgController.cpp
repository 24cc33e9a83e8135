/*
 * Runs the commands on the configurations in the machine page's folder, building a CConfigSets
 * over the editor's working copy and that folder for one operation at a time. Switch, New and
 * Rename store the pages first, so that the set works on what the user has entered. Switch, Delete
 * and Restore end in AfterLoad, which commits and then reloads the pages. When a switch, creation,
 * rename or deletion fails, the method returns false before anything is committed.
 */
#include "config/editor/MachCfgController.h"

#include "config/editor/ConfigEditorModel.h"
#include "config/editor/ConfigSets.h"
#include "config/editor/MachCfgModel.h"

#include <algorithm>

namespace tarnex::config {

CMachCfgController::CMachCfgController(CConfigEditorModel& editor, CMachCfgModel& machine)
    : editor_(editor), machine_(machine)
{}

std::vector<CString> CMachCfgController::Names() const
{
    std::vector<CString> names = ListConfigs(machine_.Folder);
    const CString current = CurrentName();
    // Case is ignored, so a listed JOB1 matches a current name Job1 and is not shown twice. A
    // missing name is appended in upper case, which is why the list is sorted again.
    if (std::none_of(names.begin(), names.end(), [&](const CString& n) { return n.EqualsNoCase(current); })) {
        CString upper = current;
        names.push_back(upper.MakeUpper());
        std::sort(names.begin(), names.end(),
                  [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    }
    return names;
}

CString CMachCfgController::CurrentName() const { return editor_.Work().Name; }

void CMachCfgController::AfterLoad()
{
    editor_.Commit();
    editor_.ReloadPages();
}

bool CMachCfgController::Switch(const CString& name)
{
    // Choosing the current name again, in whatever case, counts as success without a store, load
    // or commit.
    if (name.EqualsNoCase(CurrentName()))
        return true;
    editor_.StorePages();
    CConfigSets sets(editor_.Work(), machine_.Folder, editor_.Interaction());
    if (!sets.SwitchTo(name))
        return false;
    AfterLoad();
    return true;
}

bool CMachCfgController::New(const CString& name)
{
    editor_.StorePages();
    CConfigSets sets(editor_.Work(), machine_.Folder, editor_.Interaction());
    if (!sets.New(name))
        return false;
    editor_.Commit();
    editor_.SetModified(false);
    return true;
}

bool CMachCfgController::Rename(const CString& name)
{
    editor_.StorePages();
    CConfigSets sets(editor_.Work(), machine_.Folder, editor_.Interaction());
    if (!sets.Rename(name))
        return false;
    editor_.Commit();
    editor_.SetModified(false);
    return true;
}

bool CMachCfgController::Delete()
{
    CConfigSets sets(editor_.Work(), machine_.Folder, editor_.Interaction());
    if (!sets.Delete())
        return false;
    AfterLoad();
    return true;
}

void CMachCfgController::Browse(const CString& folder)
{
    machine_.Folder = folder;
    // The folder reaches the configuration only when the model's StoreToConfig runs, so the editor
    // is marked modified.
    editor_.SetModified(true);
}

BackupResult CMachCfgController::Backup(const CString& archivePath)
{
    return WriteBackup(machine_.Folder, archivePath, editor_.Interaction());
}

RestoreResult CMachCfgController::Restore(const CString& archivePath)
{
    RestoreResult result = RestoreBackup(machine_.Folder, archivePath, editor_.Interaction());
    CConfigSets sets(editor_.Work(), machine_.Folder, editor_.Interaction());
    sets.Load(CurrentName());
    AfterLoad();
    return result;
}

} // namespace tarnex::config
