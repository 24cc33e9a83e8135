/*
 * Builds the machine configuration page and connects its widgets to the model, the editor and the
 * controller of the configuration sets. Field values pass between widgets and model through
 * DoDataExchange, while UpdateControls derives captions and visibility from the model. Commands
 * that switch, add, rename or move sets go to the controller, and Refresh then reloads the page.
 * Changes are reported to the editor, which holds the modified flag for the page. File, folder and
 * name prompts are replaceable callbacks.
 */
#include "config/ui/MachCfgPage.h"

#include "config/editor/ConfigBackup.h"
#include "config/editor/ConfigEditorModel.h"
#include "config/editor/MachCfgController.h"
#include "config/editor/MachCfgModel.h"
#include "config/ui/ClampGrid.h"
#include "config/ui/ConfigDialogParts.h"
#include "config/ui/NewCfgName.h"
#include "config/ui/RepoSettings.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>
#include <iterator>
#include <vector>

namespace tarnex::ui {

using config::CMachCfgModel;

namespace {

// Registers the button under its id, so that the constructor can find it again with ControlAs when
// it connects the clicks.
QPushButton* Button(CExchangeHost& host, QWidget* parent, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    host.AddControl(id, button);
    return button;
}

} // namespace

// The editor, the model and the controller are kept by reference and used by the callbacks, so all
// three must outlive the page.
CMachCfg::CMachCfg(config::CConfigEditorModel& editor, CMachCfgModel& model, config::CMachCfgController& sets,
                   QWidget* parent)
    : CPropertyPageBase(107, QStringLiteral("Machine Config"), parent), editor_(editor), model_(model), sets_(sets)
{
    const bool metric = !editor_.Inches();
    const std::vector<CFormRow>& rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);

    auto* setsBox = new QGroupBox(QStringLiteral("Configuration"), this);
    auto* setsGrid = new QGridLayout(setsBox);
    configs_ = new QComboBox(setsBox);
    AddControl(CMachCfgModel::kIdConfigs, configs_);
    setsGrid->addWidget(configs_, 0, 0);
    auto* names = new QHBoxLayout;
    names->addWidget(Button(*this, setsBox, CMachCfgModel::kIdRename, "Rename"));
    names->addWidget(Button(*this, setsBox, CMachCfgModel::kIdNew, "New"));
    names->addWidget(Button(*this, setsBox, CMachCfgModel::kIdDelete, "Delete"));
    setsGrid->addLayout(names, 0, 1);
    auto* folder = new QLineEdit(setsBox);
    folder->setReadOnly(true);
    AddControl(CMachCfgModel::kIdFolder, folder);
    setsGrid->addWidget(folder, 1, 0);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addWidget(Button(*this, setsBox, CMachCfgModel::kIdBrowse, "Browse..."));
    folderButtons->addWidget(Button(*this, setsBox, CMachCfgModel::kIdBackup, "Backup Configs"));
    folderButtons->addWidget(Button(*this, setsBox, CMachCfgModel::kIdRestore, "Restore Configs"));
    setsGrid->addLayout(folderButtons, 1, 1);
    setsGrid->setColumnStretch(0, 1);
    layout->addWidget(setsBox);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* machine = new QGridLayout;
    BuildRows(*this, *machine, RowsOf(rows, CMachCfgModel::kGroupMachine), metric);
    left->addLayout(machine);
    travel_ = new QGroupBox(this);
    travel_->setObjectName(QStringLiteral("id3055"));
    auto* travelGrid = new QGridLayout(travel_);
    BuildRows(*this, *travelGrid, RowsOf(rows, CMachCfgModel::kGroupTravel), metric);
    left->addWidget(travel_);
    arc_ = new QGroupBox(QStringLiteral("Arc Feedrate Parms"), this);
    arc_->setObjectName(QStringLiteral("id3331"));
    auto* arcGrid = new QGridLayout(arc_);
    BuildRows(*this, *arcGrid, RowsOf(rows, CMachCfgModel::kGroupArc), metric);
    // BuildRows has made this label; it is found by object name to give it a subscript, which Qt
    // shows because it recognises the text as rich text.
    if (auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(CMachCfgModel::kIdTolerance)))
        label->setText(QStringLiteral("T<sub>o</sub>:"));
    auto* feedUnits = new QLabel(QStringLiteral("1/min."), arc_);
    arcGrid->addWidget(feedUnits, 0, 2);
    // Left empty here, since UpdateControls sets the text from the model.
    minArcUnits_ = new QLabel(arc_);
    minArcUnits_->setObjectName(QStringLiteral("id3052"));
    arcGrid->addWidget(minArcUnits_, 2, 2);
    left->addWidget(arc_);
    repo_ = new QGroupBox(QStringLiteral("Repositioning"), this);
    repo_->setObjectName(QStringLiteral("id3330"));
    auto* repoGrid = new QGridLayout(repo_);
    BuildRows(*this, *repoGrid, RowsOf(rows, CMachCfgModel::kGroupRepositioning), metric);
    settings_ = Button(*this, repo_, CMachCfgModel::kIdSettings, "Settings...");
    repoGrid->addWidget(settings_, 1, 1);
    left->addWidget(repo_);
    left->addStretch(1);
    middle->addLayout(left);

    clamps_ = new QGroupBox(this);
    clamps_->setObjectName(QStringLiteral("id3085"));
    auto* clampLayout = new QVBoxLayout(clamps_);
    grid_ = new CClampGrid(clamps_);
    AddControl(CMachCfgModel::kIdClampGrid, grid_);
    // The grid model is given the machine model's zones before the grid is set up from it; Refresh
    // relies on the same link and only sets up the grid again.
    gridModel_.Setup(editor_.Inches(), &model_.Zones());
    grid_->Setup(gridModel_);
    grid_->GridModified = [this] { editor_.SetModified(true); };
    grid_->ShowMessage = [this](const CString& text) { editor_.Interaction().ShowMessage(text, MessageKind::warning); };
    clampLayout->addWidget(grid_);
    middle->addWidget(clamps_, 1);
    layout->addLayout(middle, 1);

    WatchRows(*this, rows, metric);
    // Passes the page's modified flag on to the editor. The page's own flag is cleared at once, so
    // the editor's is the one that counts, and the early return keeps a call with false from
    // marking the editor.
    ModifiedChanged = [this](bool modified) {
        if (!modified)
            return;
        SetModified(false);
        editor_.SetModified(true);
    };
    // A new machine type can change other values as well as which controls apply, so the fields
    // are rewritten from the model and the control rules run again.
    WatchChanges(CMachCfgModel::kIdType, [this] {
        model_.OnMachineTypeChanged();
        UpdateData(false);
        UpdateControls();
    });
    // The three table size controls share one handler; id is captured by value, so each one tells
    // the model which control changed.
    for (int id : {CMachCfgModel::kIdTableSize, CMachCfgModel::kIdTableSize14, CMachCfgModel::kIdTableSize15})
        WatchChanges(id, [this, id] {
            model_.OnTableSizeChanged(id);
            UpdateData(false);
        });
    // Qt emits activated only for a choice made by the user, so FillConfigCombo can clear and
    // refill the list without switching sets.
    QObject::connect(configs_, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelChangeConfig(); });
    const std::pair<int, void (CMachCfg::*)()> buttons[] = {
        {CMachCfgModel::kIdNew, &CMachCfg::OnNew},           {CMachCfgModel::kIdRename, &CMachCfg::OnRename},
        {CMachCfgModel::kIdDelete, &CMachCfg::OnDelete},     {CMachCfgModel::kIdBrowse, &CMachCfg::OnBrowse},
        {CMachCfgModel::kIdBackup, &CMachCfg::OnBackup},     {CMachCfgModel::kIdRestore, &CMachCfg::OnRestore},
        {CMachCfgModel::kIdSettings, &CMachCfg::OnSettings},
    };
    // The init capture copies the member pointer: the loop variable is gone by the time of the
    // click, and a structured binding cannot be captured by plain name before C++20.
    for (const auto& [id, handler] : buttons)
        QObject::connect(ControlAs<QPushButton>(id), &QPushButton::clicked, this,
                         [this, h = handler] { (this->*h)(); });

    // No value means the dialog was cancelled, which keeps that case apart from any name, even an
    // empty one.
    AskName = [](QWidget* owner) -> std::optional<CString> {
        CNewCfgName dialog(owner);
        if (dialog.DoModal() != kIdOk)
            return std::nullopt;
        return dialog.Name();
    };
    ChooseFolder = ChooseConfigFolder;
    // Returns an empty string on cancel, which OnBackup takes as "do nothing". A name typed
    // without an extension gets the suffix: "shop" comes back as "shop.zip".
    ChooseBackupFile = [](QWidget* owner, const CString& suggested) {
        QFileDialog dialog(owner, QStringLiteral("Save As"), Q(suggested));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("zip"));
        dialog.selectFile(Q(suggested));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? C(dialog.selectedFiles().front())
                   : CString();
    };
    // The dialog's values are copied to the model only after OK. The result tells OnSettings
    // whether to mark the editor modified.
    OpenRepoSettings = [this] {
        const std::vector<CString> processNames(std::begin(editor_.Work().ProcessNames),
                                                std::end(editor_.Work().ProcessNames));
        CRepoSettings dialog(model_.Repo, processNames, editor_.ProbeAvailable(), model_.MaxX(), editor_.Inches(),
                             this);
        dialog.SetInteraction(&editor_.Interaction());
        if (dialog.DoModal() != kIdOk)
            return false;
        model_.Repo = dialog.Values();
        return true;
    };
    ChooseRestoreFile = [](QWidget* owner) {
        QFileDialog dialog(owner, QStringLiteral("Open"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("Backup Files (*.zip)"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? C(dialog.selectedFiles().front())
                   : CString();
    };
}

// The folder goes only from the model to its read-only field; it is changed through Browse, not by
// typing.
void CMachCfg::DoDataExchange(CDataExchange& dx)
{
    ExchangeRows(dx, model_.Rows(), !editor_.Inches());
    if (!dx.SaveAndValidate)
        DDX_Text(dx, CMachCfgModel::kIdFolder, model_.Folder);
}

// The general row rules run first, so that the explicit settings below have the last word on the
// controls they touch.
void CMachCfg::UpdateControls()
{
    ApplyRowRules(*this, model_.Rows());
    arc_->setVisible(model_.ArcParmsShown());
    repo_->setVisible(true);
    // Only the repositioning list is hidden; its group stays visible because it also holds the
    // settings button.
    if (QWidget* list = Control(CMachCfgModel::kIdRepositioning))
        list->setVisible(model_.RepositioningShown());
    settings_->setText(Q(model_.SettingsCaption()));
    settings_->setEnabled(model_.SettingsEnabled());
    travel_->setTitle(Q(model_.TravelCaption()));
    clamps_->setTitle(Q(model_.ClampCaption()));
    minArcUnits_->setText(Q(model_.MinArcFeedUnits()));
}

void CMachCfg::OnSetActive()
{
    UpdateData(false);
    UpdateControls();
    FillConfigCombo();
}

// To be called after anything that replaces the model's values. Unlike OnSetActive it also sets up
// the clamp grid again.
void CMachCfg::Refresh()
{
    grid_->Setup(gridModel_);
    UpdateData(false);
    UpdateControls();
    FillConfigCombo();
}

// Rebuilds the list and selects the current set, ignoring case. If no name matches, current stays
// -1 and the combo shows no selection.
void CMachCfg::FillConfigCombo()
{
    const std::vector<CString> names = sets_.Names();
    configs_->clear();
    int current = -1;
    for (const CString& name : names) {
        // The count is read before the item is added, so it equals the index the item will get:
        // for the third name it is 2.
        if (name.EqualsNoCase(sets_.CurrentName()))
            current = configs_->count();
        configs_->addItem(Q(name));
    }
    configs_->setCurrentIndex(current);
}

// The choice is read first, because FillConfigCombo would replace it. If the fields are refused,
// the refill puts the combo back on the current set; choosing the current set again takes the
// fields in but switches nothing.
void CMachCfg::OnSelChangeConfig()
{
    const CString chosen = C(configs_->currentText());
    if (!UpdateData(true)) {
        FillConfigCombo();
        return;
    }
    if (chosen.EqualsNoCase(sets_.CurrentName()))
        return;
    sets_.Switch(chosen);
    Refresh();
}

// Fields that are refused stop the command before a name is asked for, and a cancelled prompt
// leaves the sets untouched.
void CMachCfg::OnNew()
{
    if (!UpdateData(true))
        return;
    const std::optional<CString> name = AskName(this);
    if (!name)
        return;
    sets_.New(*name);
    Refresh();
}

void CMachCfg::OnRename()
{
    if (!UpdateData(true))
        return;
    const std::optional<CString> name = AskName(this);
    if (!name)
        return;
    sets_.Rename(*name);
    Refresh();
}

// The page is reloaded only when the controller reports a deletion.
void CMachCfg::OnDelete()
{
    if (sets_.Delete())
        Refresh();
}

// The result of the exchange is not tested, so a refused field does not keep the user from moving
// to another folder. An empty folder means the prompt was cancelled.
void CMachCfg::OnBrowse()
{
    UpdateData(true);
    const CString folder = ChooseFolder(this, model_.Folder);
    if (folder.IsEmpty())
        return;
    sets_.Browse(folder);
    Refresh();
}

void CMachCfg::OnBackup()
{
    const CString path = ChooseBackupFile(this, config::SuggestedBackupName(std::time(nullptr)));
    if (path.IsEmpty())
        return;
    // The backup says itself how it went.
    sets_.Backup(path);
}

// The page is reloaded whatever the outcome of the restore, so it shows what the model holds
// afterwards.
void CMachCfg::OnRestore()
{
    const CString path = ChooseRestoreFile(this);
    if (path.IsEmpty())
        return;
    sets_.Restore(path);
    Refresh();
}

void CMachCfg::OnSettings()
{
    // The dialog starts from the travel shown now.
    if (!UpdateData(true))
        return;
    // Machine type 15 has its own dialog. OpenCustomCode gets no default in the constructor, and
    // calling an empty std::function throws, so it is tested first.
    const std::function<bool()>& open = model_.MachineTypeChosen() == 15 ? OpenCustomCode : OpenRepoSettings;
    if (open && open())
        editor_.SetModified(true);
}

} // namespace tarnex::ui
