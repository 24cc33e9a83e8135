/*
 * Shows the drawing conversion settings as a dialog built from the model's rows, and passes values
 * between the controls and the model. The constructor initialises the model, lays its rows out by
 * group, adds three property pages working on the model's part properties, and registers the
 * change handlers. After that, exchanges and visibility rules fetch the rows from the model again,
 * so they follow its present state. Browsing and accepting both store the controls first, and only
 * accepting commits the model.
 */
#include "cad/ui/CadConvertDlg.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/ops/StrokeFont.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FolderPicker.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::cad::ui {

CCadConvertDlg::CCadConvertDlg(CConfigData& config, CLaserReg& settings, const CString& drawingPath, bool batch,
                               int drawingUnits, const CTypedPtrList<CLayerItem>* layers, bool hasText,
                               bool inchDisplay, IInteraction& interaction, QWidget* parent)
    : CDialogBase(Model::kDialogId, QString(), parent), config_(config), settings_(settings),
      model_(config, settings, interaction, drawingPath, batch, drawingUnits, layers, hasText, inchDisplay),
      context_{config, settings, inchDisplay}
{
    SetInteraction(&interaction);
    setObjectName(QStringLiteral("CCadConvertDlg"));
    // Init comes first, since the caption and the rows are read from the model straight after it.
    model_.Init(tarnex::part::StrokeFontNames());
    setWindowTitle(Q(model_.Caption()));
    // The dialog and its controls stand on white.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const bool metric = !inchDisplay;
    const std::vector<CFormRow> rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);
    auto* output = new QGridLayout;
    tarnex::ui::BuildRows(*this, *output, RowsOf(rows, Model::kGroupOutput), metric);
    if (QWidget* edit = Control(Model::kOutput))
        edit->setMinimumWidth(360);
    output->addWidget(AddButton(Model::kBrowse, new QPushButton(QStringLiteral("Browse..."), this)), 0, 2);
    output->setColumnStretch(1, 1);
    layout->addLayout(output);

    auto* settingsRow = new QHBoxLayout;
    auto* left = new QGridLayout;
    // The settings down to the cleanup on the left; the text's rows and the last switches beside
    // them, so that the dialog fits a small screen.
    std::vector<CFormRow> first = RowsOf(rows, Model::kGroupSettings);
    // Splits the settings rows at feature avoidance: with rows A, B, FeatAvoid, D and a text row
    // T, the left column gets A, B and the right one T, FeatAvoid, D. If that row is absent,
    // `last` is the end and nothing moves.
    const auto last =
        std::find_if(first.begin(), first.end(), [](const CFormRow& row) { return row.Id == Model::kFeatAvoid; });
    std::vector<CFormRow> beside = RowsOf(rows, Model::kGroupText);
    // The copy has to precede the erase, which invalidates `last`.
    beside.insert(beside.end(), last, first.end());
    first.erase(last, first.end());
    tarnex::ui::BuildRows(*this, *left, first, metric);
    // The stretch goes to the empty row after the last one, so it takes the spare height and the
    // rows stay together at the top.
    left->setRowStretch(left->rowCount(), 1);
    settingsRow->addLayout(left);
    auto* right = new QGridLayout;
    tarnex::ui::BuildRows(*this, *right, beside, metric);
    right->setRowStretch(right->rowCount(), 1);
    settingsRow->addLayout(right);
    settingsRow->addStretch(1);
    layout->addLayout(settingsRow);

    auto* group = new QGroupBox(Q(CString(Model::kGroupMaterial)), this);
    // Registering the group under an id lets UpdateControls find it and hide it together with its
    // pages.
    AddControl(Model::kPropsGroup, group);
    auto* groupColumn = new QVBoxLayout(group);
    auto* material = new QGridLayout;
    tarnex::ui::BuildRows(*this, *material, RowsOf(rows, Model::kGroupMaterial), metric);
    material->setColumnStretch(1, 1);
    groupColumn->addLayout(material);
    pages_ = new tarnex::ui::CPropertyPageHost(group);
    pages_->setObjectName(QStringLiteral("id%1").arg(int(Model::kTabs)));
    general_ = new CCadConvertSubDlg1(model_.Settings.Props, context_, model_.DrawingLayers());
    advanced_ = new CCadConvertSubDlg2(model_.Settings.Props, context_);
    leads_ = new CCadConvertSubDlg3(model_.Settings.Props, context_);
    // Each page gets the dialog's interaction before it joins the host, so its messages go the
    // same way as the dialog's own.
    for (tarnex::ui::CPropertyPageBase* page :
         std::initializer_list<tarnex::ui::CPropertyPageBase*>{general_, advanced_, leads_}) {
        page->SetInteraction(&Interaction());
        pages_->AddPage(page);
    }
    groupColumn->addWidget(pages_, 1);
    layout->addWidget(group, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(tarnex::ui::kIdOk, new QPushButton(QStringLiteral("Convert"), this)));
    buttons->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);

    tarnex::ui::WatchRows(*this, rows, metric);
    // After the row itself is stored: the output name follows "Convert to", the pages the material.
    WatchChanges(Model::kConvertTo, [this] {
        model_.ConvertToChanged();
        tarnex::ui::CDataExchange dx(*this, false);
        // Only the output row is loaded back into its control; the other controls are left alone.
        // The rules run afterwards because the choice also decides the output label and whether
        // the material group shows.
        for (const CFormRow& row : model_.Rows())
            if (row.Id == Model::kOutput)
                tarnex::ui::ExchangeRow(dx, row, !context_.InchDisplay);
        UpdateControls();
    });
    WatchChanges(Model::kMaterial, [this] {
        // The row watcher has already stored the new choice in MaterialIndex, so the model can be
        // told its own value. The pages are then reloaded to show the properties as they now
        // stand.
        model_.MaterialChanged(model_.MaterialIndex);
        ReloadPages();
    });
}

bool CCadConvertDlg::OnInitDialog()
{
    const bool ok = CDialogBase::OnInitDialog();
    pages_->SetActivePage(0);
    return ok;
}

void CCadConvertDlg::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), !context_.InchDisplay);
    // The font is taken only when saving, and after the exchange, when the model holds what the
    // controls show.
    if (dx.SaveAndValidate)
        model_.TakeFont();
}

// The output label is found by its object name, "label" followed by the control's id; its text
// comes from the model. The material group, pages included, is visible only while the model says
// part properties apply.
void CCadConvertDlg::UpdateControls()
{
    tarnex::ui::ApplyRowRules(*this, model_.Rows());
    if (auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(int(Model::kOutput))))
        label->setText(Q(model_.OutputLabel()));
    Control(Model::kPropsGroup)->setVisible(model_.PartPropertiesShown());
}

// Reloads every page, not just the active one, so that switching tabs shows no old values. Values
// go in before the rules run, as the rules may depend on them.
void CCadConvertDlg::ReloadPages()
{
    for (int i = 0; i < pages_->PageCount(); ++i) {
        tarnex::ui::CPropertyPageBase* page = pages_->Page(i);
        page->UpdateData(false);
        page->UpdateControls();
    }
}

void CCadConvertDlg::OnOK()
{
    // Both checks come before Commit: a rejected entry in the dialog or on the active page keeps
    // the dialog open with nothing committed. The page is checked only for a part.
    if (!UpdateData(true))
        return;
    // The page on show is checked too; its values stay in the record either way.
    if (model_.IsPart() && pages_->ActivePage() && !pages_->ActivePage()->OnKillActive())
        return;
    model_.Commit();
    EndDialog(tarnex::ui::kIdOk);
}

void CCadConvertDlg::OnCommand(int id)
{
    // Storing the controls first lets the model propose a name and folder from what is typed now;
    // an entry that fails validation stops the browse.
    if (id != Model::kBrowse || !UpdateData(true))
        return;
    const Model::CBrowse ask = model_.Browse();
    CString chosen;
    // A ChooseOutput callback, when set, replaces both pickers and receives the same request.
    if (ChooseOutput) {
        chosen = ChooseOutput(ask);
    } else if (ask.Folder) {
        char16_t buffer[1024] = {};
        // Any result other than 1 leaves `chosen` empty, which ends the command below without
        // touching the model.
        if (tarnex::ui::BrowseForFolder(this, ask.StartFolder, buffer, 1024) == 1)
            chosen = CString(std::u16string(buffer));
    } else {
        tarnex::ui::CPersistOpenDlg save(false, ask.Extension, ask.Name, ask.Filter, this);
        save.setWindowTitle(Q(ask.Title));
        save.SetInitialFolder(ask.StartFolder);
        if (save.DoModal() == QDialog::Accepted && !save.ChosenFiles().empty())
            chosen = save.ChosenFiles().front();
    }
    if (chosen.IsEmpty())
        return;
    model_.Browsed(chosen);
    // Reloading all controls loses no edits, because they were stored at the start of this
    // command.
    UpdateData(false);
}

} // namespace tarnex::cad::ui
