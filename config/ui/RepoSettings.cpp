/*
 * Builds and runs two dialogs over row tables supplied by their models: the manual reposition
 * settings, and the probe lead in/out opened from them. In both, DoDataExchange moves the rows
 * between controls and model, and UpdateControls then shows or enables what the current values
 * allow. The settings dialog keeps its own copy of the values and passes that copy to the lead
 * dialog, which writes back into it on OK only. A lead file is picked through a replaceable
 * chooser, so the program can put its own in place of the plain file dialog.
 */
#include "config/ui/RepoSettings.h"

#include "config/ui/ConfigDialogParts.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

using config::CProbeLeadModel;
using config::CRepoSettingsModel;

LeadFileChooser& ProgramLeadChooser()
{
    // One chooser for the whole program, empty until somebody assigns through the returned
    // reference. An empty std::function tests false, which the constructor below relies on.
    static LeadFileChooser chooser;
    return chooser;
}

CProbeLead::CProbeLead(const config::RepoValues& values, bool inches, QWidget* parent)
    : CDialogBase(425, QStringLiteral("Edit Probe Lead in/out"), parent), model_(values), inches_(inches)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    BuildRows(*this, *grid, model_.Rows(), !inches);
    WatchRows(*this, model_.Rows(), !inches);
    layout->addLayout(grid);
    for (const auto& [id, leadOut, row] :
         {std::tuple{CProbeLeadModel::kIdInBrowse, false, CProbeLeadModel::kIdInName},
          std::tuple{CProbeLeadModel::kIdOutBrowse, true, CProbeLeadModel::kIdOutName}}) {
        auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
        AddControl(id, browse);
        if (QWidget* name = Control(row)) {
            // The button goes into column 2 of whichever grid row holds the name field, so it
            // follows the row table when rows move. The spans are only there because
            // getItemPosition demands them.
            int at = grid->indexOf(name), r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(at, &r, &c, &rs, &cs);
            grid->addWidget(browse, r, 2);
        }
        // The init capture gives the handler its own copy of the flag, as a structured binding
        // cannot be captured by its plain name in C++17.
        QObject::connect(browse, &QPushButton::clicked, this, [this, out = leadOut] { OnBrowse(out); });
    }
    layout->addLayout(OkCancelRow(*this));
    // The program's chooser is copied here, so one installed later reaches only dialogs built
    // after that.
    if (ProgramLeadChooser()) {
        ChooseLead = ProgramLeadChooser();
        return;
    }
    ChooseLead = [](QWidget* owner, const CString& current, bool leadOut) -> std::optional<CString> {
        QFileDialog dialog(owner, QStringLiteral("Open"), Q(current));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(leadOut ? QStringLiteral("Lead out Files (*.ldt)")
                                     : QStringLiteral("Custom Lead In Files (*.ldn)"));
        // Cancel gives no value at all rather than an empty name, and OnBrowse then leaves the old
        // name alone.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return CString(dialog.selectedFiles().front().toStdU16String());
    };
}

void CProbeLead::DoDataExchange(CDataExchange& dx)
{
    ExchangeRows(dx, model_.Rows(), !inches_);
    // The second read and the range check happen only on saving and only for a standard lead in;
    // with a custom one the feed gets no range check here.
    if (dx.SaveAndValidate && model_.CustomLeadIn == 0) {
        // The feed's limits depend on its unit, exchanged just before.
        DDX_Text(dx, CProbeLeadModel::kIdFeed, model_.Feed);
        DDV_MinMaxInt(dx, model_.Feed, model_.FeedMin(), model_.FeedMax());
    }
}

void CProbeLead::UpdateControls()
{
    ApplyRowRules(*this, model_.Rows());
    Control(CProbeLeadModel::kIdInBrowse)->setVisible(model_.CustomLeadIn != 0);
    Control(CProbeLeadModel::kIdOutBrowse)->setVisible(model_.CustomLeadOut != 0);
}

void CProbeLead::OnBrowse(bool leadOut)
{
    // Edits still on the screen go into the model first, because UpdateData(false) below reloads
    // the controls from it.
    UpdateData(true);
    CString& name = leadOut ? model_.LeadOutName : model_.LeadInName;
    if (const std::optional<CString> chosen = ChooseLead(this, name, leadOut)) {
        name = *chosen;
        UpdateData(false);
    }
}

// values_ must stay declared before model_ in the class, since the model is built from that member
// and not from the parameter.
CRepoSettings::CRepoSettings(const config::RepoValues& values, const std::vector<CString>& processNames, bool probe,
                             float maxX, bool inches, QWidget* parent)
    : CDialogBase(2532, QStringLiteral("Manual Reposition Settings"), parent), values_(values),
      model_(values_, processNames, probe, maxX), inches_(inches)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    BuildRows(*this, *grid, model_.Rows(), !inches);
    WatchRows(*this, model_.Rows(), !inches);
    layout->addLayout(grid);
    auto* leads = new QPushButton(QStringLiteral("Edit Lead in/out"), this);
    AddControl(CRepoSettingsModel::kIdEditLeads, leads);
    if (QWidget* process = Control(CRepoSettingsModel::kIdProbeProcess)) {
        int at = grid->indexOf(process), r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(at, &r, &c, &rs, &cs);
        grid->addWidget(leads, r, 2);
    }
    QObject::connect(leads, &QPushButton::clicked, this, [this] { OnEditLeads(); });
    layout->addLayout(OkCancelRow(*this));
}

void CRepoSettings::DoDataExchange(CDataExchange& dx)
{
    model_.RefreshLimits();
    ExchangeRows(dx, model_.Rows(), !inches_);
}

void CRepoSettings::UpdateControls()
{
    // Limits are brought up to date before the row rules are applied, just as they are before the
    // exchange.
    model_.RefreshLimits();
    ApplyRowRules(*this, model_.Rows());
    Control(CRepoSettingsModel::kIdEditLeads)->setEnabled(model_.EditLeadsEnabled());
}

void CRepoSettings::OnEditLeads()
{
    UpdateData(true);
    CProbeLead dialog(values_, inches_, this);
    dialog.SetInteraction(&Interaction());
    // A chooser set on this dialog wins; otherwise the lead dialog keeps the one its constructor
    // picked.
    dialog.ChooseLead = ChooseLead ? ChooseLead : dialog.ChooseLead;
    if (dialog.DoModal() == kIdOk)
        dialog.Model().StoreTo(values_);
}

} // namespace tarnex::ui
