#pragma once

#include "config/ClampGridModel.h"
#include "platform/ui/DialogBase.h"

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarnex::config {
class CConfigEditorModel;
class CMachCfgController;
class CMachCfgModel;
} // namespace tarnex::config

namespace tarnex::ui {

class CClampGrid;

// "Machine Config": the configuration sets of the folder and the machine itself.
class CMachCfg : public CPropertyPageBase {
public:
    CMachCfg(config::CConfigEditorModel& editor, config::CMachCfgModel& model, config::CMachCfgController& sets,
             QWidget* parent = nullptr);

    // What the page asks outside itself; each has a default of Qt's own dialogs.
    std::function<std::optional<CString>(QWidget* owner)> AskName;
    std::function<CString(QWidget* owner, const CString& start)> ChooseFolder;
    std::function<CString(QWidget* owner, const CString& suggested)> ChooseBackupFile;
    std::function<CString(QWidget* owner)> ChooseRestoreFile;
    // "Settings..." (manual repositioning) and "Custom Code" (machine type 15); true when accepted.
    std::function<bool()> OpenRepoSettings;
    std::function<bool()> OpenCustomCode;

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnSetActive() override;
    // The list of names and the values again, after a load or a save.
    void Refresh();

    void OnNew();
    void OnRename();
    void OnDelete();
    void OnBrowse();
    void OnBackup();
    void OnRestore();
    void OnSettings();

private:
    void FillConfigCombo();
    void OnSelChangeConfig();

    config::CConfigEditorModel& editor_;
    config::CMachCfgModel& model_;
    config::CMachCfgController& sets_;
    config::CClampGridModel gridModel_;
    QComboBox* configs_ = nullptr;
    QGroupBox* travel_ = nullptr;
    QGroupBox* clamps_ = nullptr;
    QGroupBox* arc_ = nullptr;
    QGroupBox* repo_ = nullptr;
    QLabel* minArcUnits_ = nullptr;
    QPushButton* settings_ = nullptr;
    CClampGrid* grid_ = nullptr;
    CString folderShown_;
};

} // namespace tarnex::ui
