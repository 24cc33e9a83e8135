#pragma once

#include "config/editor/RepoSettingsModel.h"
#include "platform/ui/DialogBase.h"

#include <functional>
#include <optional>

namespace tarnex::ui {

// Chooses a custom lead file, starting at the current name; none for Cancel. `leadOut` chooses a
// lead-out (".ldt") rather than a lead-in (".ldn").
using LeadFileChooser = std::function<std::optional<CString>(QWidget* owner, const CString& current, bool leadOut)>;

// The chooser Browse opens: the program puts its custom lead chooser, with the lead's preview,
// here; without one a plain file dialog opens.
LeadFileChooser& ProgramLeadChooser();

// "Edit Probe Lead in/out": the probe holes' leads, standard or custom.
class CProbeLead : public CDialogBase {
public:
    CProbeLead(const config::RepoValues& values, bool inches, QWidget* parent = nullptr);

    config::CProbeLeadModel& Model() { return model_; }
    // The program's chooser when there is one.
    LeadFileChooser ChooseLead;

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

private:
    void OnBrowse(bool leadOut);

    config::CProbeLeadModel model_;
    bool inches_;
};

// "Manual Reposition Settings": edits a copy of the values, handed back on OK.
class CRepoSettings : public CDialogBase {
public:
    CRepoSettings(const config::RepoValues& values, const std::vector<CString>& processNames, bool probe, float maxX,
                  bool inches, QWidget* parent = nullptr);

    const config::RepoValues& Values() const { return values_; }
    // Given to the lead dialog.
    std::function<std::optional<CString>(QWidget* owner, const CString& current, bool leadOut)> ChooseLead;

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

private:
    void OnEditLeads();

    config::RepoValues values_;
    config::CRepoSettingsModel model_;
    bool inches_;
};

} // namespace tarnex::ui
