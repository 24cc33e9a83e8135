/*
 * Builds the tab dialog's rows and groups from the model's row list, moves values between controls
 * and model, and shows either the two lead groups or the micro weld group. The controls it must
 * find again are registered under model ids. OK and the browse buttons first read the controls
 * into the model and stop when that fails. UpdateControls decides what shows from the model, so
 * the model has to be current before it runs.
 */
#include "partedit/dialogs/ui/TabEdit.h"

#include "partedit/dialogs/LeadChooserModel.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/dialogs/ui/RowGroups.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::ui {

namespace {

// A unit text after the control of the row in the grid's last built line.
void AddUnit(CExchangeHost& host, QGridLayout& grid, int row, int id, const CString& text)
{
    auto* label = new QLabel(Q(text), &host.Window());
    grid.addWidget(host.AddControl(id, label), row, 2);
}

} // namespace

CTabEdit::CTabEdit(const Model::CArgs& args, const CConfigData& config, CLaserReg& settings, bool inchDisplay,
                   QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Add/Modify Part Tab"), parent), settings_(settings),
      model_(args, config, inchDisplay)
{
    // The default chooser captures inchDisplay by value because the parameter is gone by the time
    // a browse button is pressed. settings_ is a reference, so the caller's object must outlive
    // the dialog.
    ChooseLead = [this, inchDisplay](CString& name, bool leadIn) {
        return ChooseLeadFile(settings_, name, leadIn, inchDisplay, this);
    };

    const std::vector<CFormRow> rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    BuildRows(*this, *top, PickRows(rows, {Model::kTabType, Model::kTabLength, Model::kInherit}), false);
    // The row number given to AddUnit repeats the place of the field in the id list above it,
    // counted from 0: kTabLength is second, so its unit goes in row 1. Adding or moving an id in a
    // list means renumbering the units and buttons beside it.
    AddUnit(*this, *top, 1, Model::kTabLengthUnits, model_.UnitText());
    layout->addLayout(top);

    // The micro weld group takes the place of the lead-in group; only one of them shows.
    auto* groups = new QGridLayout;
    leadIn_ = new QGroupBox(QStringLiteral("Lead In"), this);
    AddControl(Model::kLeadInGroup, leadIn_);
    auto* in = new QGridLayout(leadIn_);
    BuildRows(*this, *in,
              PickRows(rows, {Model::kCustomIn, Model::kInLength, Model::kInAngle, Model::kInFeed, Model::kFeedValue,
                              Model::kExactStop, Model::kInName}),
              false);
    AddUnit(*this, *in, 1, Model::kInLengthUnits, model_.UnitText());
    in->addWidget(new QLabel(QStringLiteral("°"), leadIn_), 2, 2);
    in->addWidget(AddButton(Model::kInBrowse, new QPushButton(QStringLiteral("Browse..."), leadIn_)), 6, 2);
    groups->addWidget(leadIn_, 0, 0);

    leadOut_ = new QGroupBox(QStringLiteral("Lead Out"), this);
    AddControl(Model::kLeadOutGroup, leadOut_);
    auto* out = new QGridLayout(leadOut_);
    BuildRows(*this, *out, PickRows(rows, {Model::kCustomOut, Model::kOutLength, Model::kOutAngle, Model::kOutName}),
              false);
    AddUnit(*this, *out, 1, Model::kOutLengthUnits, model_.UnitText());
    out->addWidget(new QLabel(QStringLiteral("°"), leadOut_), 2, 2);
    out->addWidget(AddButton(Model::kOutBrowse, new QPushButton(QStringLiteral("Browse..."), leadOut_)), 3, 2);
    out->setRowStretch(4, 1);
    groups->addWidget(leadOut_, 0, 1);

    weld_ = new QGroupBox(QStringLiteral("Micro Weld"), this);
    AddControl(Model::kWeldGroup, weld_);
    auto* weld = new QGridLayout(weld_);
    BuildRows(*this, *weld, PickRows(rows, {Model::kStopDistance, Model::kOffset, Model::kWeldProcess}), false);
    AddUnit(*this, *weld, 0, Model::kStopUnits, model_.UnitText());
    AddUnit(*this, *weld, 1, Model::kOffsetUnits, model_.UnitText());
    weld->setRowStretch(3, 1);
    groups->addWidget(weld_, 0, 0);
    layout->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    QAbstractButton* remove = AddButton(Model::kDelete, new QPushButton(QStringLiteral("Delete"), this));
    remove->setVisible(!model_.IsNewTab());
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);

    WatchRows(*this, rows, false);
}

void CTabEdit::DoDataExchange(CDataExchange& dx)
{
    // Loading fills every control; saving takes what the tab type uses.
    ExchangeRows(dx, dx.SaveAndValidate ? model_.ExchangedRows() : model_.Rows(), false);
}

void CTabEdit::UpdateControls()
{
    const std::vector<CFormRow> rows = model_.Rows();
    ApplyRowRules(*this, rows);
    const bool normal = model_.IsNormal();
    leadIn_->setVisible(normal);
    leadOut_->setVisible(normal);
    weld_->setVisible(!normal);
    Control(Model::kTabLengthUnits)->setVisible(normal);
    // Hides the parent widget of the feed value, so whatever else shares that parent goes with it.
    // It shows only for a normal tab whose lead-in is not custom.
    Control(Model::kFeedValue)->parentWidget()->setVisible(normal && model_.Lead.LICustom == 0);
    // The feed caption follows the display unit.
    if (auto* value = ControlAs<QAbstractButton>(Model::kFeedValue))
        value->setText(Q(model_.FeedValueCaption()));
    const bool leads = model_.LeadsEnabled();
    // Length units go with the standard leads and browse buttons with the custom ones, so each
    // lead is set to show one of the two: LICustom 0 gives the unit, 1 the button.
    Control(Model::kInLengthUnits)->setVisible(model_.Lead.LICustom == 0);
    Control(Model::kOutLengthUnits)->setVisible(model_.Lead.LOCustom == 0);
    Control(Model::kInBrowse)->setVisible(model_.Lead.LICustom != 0);
    Control(Model::kInBrowse)->setEnabled(leads);
    Control(Model::kOutBrowse)->setVisible(model_.Lead.LOCustom != 0);
    Control(Model::kOutBrowse)->setEnabled(leads);
    adjustSize();
}

void CTabEdit::OnOK()
{
    if (!UpdateData(true))
        return;
    // Reached only after the exchange succeeded, so refused input never gets to Confirm and the
    // dialog stays open.
    model_.Confirm();
    EndDialog(kIdOk);
}

void CTabEdit::Browse(bool leadIn)
{
    // Reading the controls first keeps what the user has typed: the UpdateData(false) below writes
    // the model back over the controls and would otherwise put old values there.
    if (!UpdateData(true))
        return;
    CString& name = leadIn ? model_.Lead.LIName : model_.Lead.LOName;
    // The chooser works on a copy, so a cancelled choice leaves the model's name as it was.
    CString chosen = name;
    if (ChooseLead && ChooseLead(chosen, leadIn)) {
        name = chosen;
        UpdateData(false);
    }
}

void CTabEdit::OnCommand(int id)
{
    // Delete ends the dialog without reading the controls, so a bad entry cannot hold it up.
    if (id == Model::kDelete)
        EndDialog(Model::kDelete);
    else if (id == Model::kInBrowse)
        Browse(true);
    else if (id == Model::kOutBrowse)
        Browse(false);
}

} // namespace tarnex::ui
