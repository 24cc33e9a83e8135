/*
 * Edits default part properties on three property pages: general values with the layer map,
 * features with their detail dialogs, and the leads. Each page has a model whose rows describe the
 * controls; the same rows build the controls, exchange the values and set the control rules.
 * UpdateData(true) brings the controls into the properties and UpdateData(false) shows the
 * properties again, so handlers that reload the page save first. On the lead page the rows also
 * depend on WhichLead, so they are fetched anew for each exchange.
 */
#include "cad/ui/PartPropsPages.h"

#include "cad/CadConvertModel.h"
#include "cad/ui/FeaturePropsDlg.h"
#include "cad/ui/LayerGrid.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/ui/AutoTabDialog.h"
#include "partedit/dialogs/LeadChooserModel.h"
#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/dialogs/ui/TabEdit.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::cad::ui {

namespace {

enum : int { kOtherLayersText = CGeneralPageModel::kOtherLayers };

} // namespace

// ---- General ----

CCadConvertSubDlg1::CCadConvertSubDlg1(CDefaultPartProps& props, const CPartPropsContext& context,
                                       const CTypedPtrList<CLayerItem>* drawingLayers, QWidget* parent)
    : CPropertyPageBase(CGeneralPageModel::kPageId, QStringLiteral("General"), parent),
      model_(props, context.Config, drawingLayers), context_(context)
{
    auto* row = new QHBoxLayout(this);
    auto* form = new QGridLayout;
    const std::vector<CFormRow> rows = model_.Rows();
    tarnex::ui::BuildRows(*this, *form, rows, !context.InchDisplay);
    tarnex::ui::WatchRows(*this, rows, !context.InchDisplay);
    form->setRowStretch(form->rowCount(), 1);
    row->addLayout(form);

    auto* layers = new QVBoxLayout;
    grid_ = new CLayerGrid(this);
    grid_->SetProcessChoices(LayerProcessChoices(context.Config));
    grid_->setMinimumSize(240, 150);
    AddControl(CGeneralPageModel::kLayerGrid, grid_);
    layers->addWidget(grid_, 1);
    auto* edit = new QHBoxLayout;
    auto* insert = new QPushButton(QStringLiteral("Insert"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete"), this);
    AddControl(CGeneralPageModel::kInsert, insert);
    AddControl(CGeneralPageModel::kDelete, remove);
    edit->addWidget(insert);
    edit->addWidget(remove);
    edit->addStretch(1);
    layers->addLayout(edit);
    auto* other = new QHBoxLayout;
    auto* otherLabel = new QLabel(QStringLiteral("All other layers:"), this);
    otherLayers_ = new QLabel(this);
    AddControl(CGeneralPageModel::kOtherLayersLabel, otherLabel);
    AddControl(kOtherLayersText, otherLayers_);
    other->addWidget(otherLabel);
    other->addWidget(otherLayers_, 1);
    layers->addLayout(other);
    row->addLayout(layers, 1);
    connect(insert, &QPushButton::clicked, this, [this] { Insert(); });
    connect(remove, &QPushButton::clicked, this, [this] { Delete(); });
}

void CCadConvertSubDlg1::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    std::vector<CFormRow> rows = model_.Rows();
    // The arc tolerance is not exchanged where it is not shown.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const CFormRow& r) { return !r.IsShown(); }), rows.end());
    // A value that cannot be taken throws CExchangeFailure here, so on saving the grid is stored
    // only after the fields have passed.
    tarnex::ui::ExchangeRows(dx, rows, !context_.InchDisplay);
    if (dx.SaveAndValidate) {
        grid_->Store();
    } else {
        // Fill() discards cell edits that were not stored.
        grid_->Fill(model_.LayerRows(), model_.LayerNamesEditable());
        otherLayers_->setText(Q(model_.OtherLayersText()));
    }
}

void CCadConvertSubDlg1::UpdateControls()
{
    tarnex::ui::ApplyRowRules(*this, model_.Rows());
    for (int id : {int(CGeneralPageModel::kInsert), int(CGeneralPageModel::kDelete),
                   int(CGeneralPageModel::kOtherLayersLabel), int(kOtherLayersText)})
        Control(id)->setVisible(model_.EditButtonsShown());
}

void CCadConvertSubDlg1::Insert()
{
    // Fields and grid edits are saved first, and a bad value stops the insertion. The new row is
    // then appended without a refill, so the other rows keep their state.
    if (!UpdateData(true))
        return;
    grid_->AppendRow(model_.Insert());
}

void CCadConvertSubDlg1::Delete()
{
    CLayerItem* item = grid_->CurrentItem();
    if (!item)
        return;
    // Only the grid is stored, so a bad value in another field does not block the deletion.
    grid_->Store();
    // The row goes first: were the model to drop the item earlier, items_ would still point to it.
    grid_->RemoveCurrentRow();
    model_.Delete(item);
}

// ---- Advanced ----

CCadConvertSubDlg2::CCadConvertSubDlg2(CDefaultPartProps& props, const CPartPropsContext& context, QWidget* parent)
    : CPropertyPageBase(CAdvancedPageModel::kPageId, QStringLiteral("Advanced"), parent), model_(props, context.Config),
      context_(context)
{
    // Two columns, so that the page fits a small screen at a large font: the features with their
    // "Properties" beside them, and the plain switches.
    const std::vector<CFormRow> rows = model_.Rows();
    // Gives the id of the Properties button that belongs to a check, or 0 for a plain switch,
    // which has none.
    const auto button = [](int check) {
        for (const CAdvancedPageModel::CButton& b : CAdvancedPageModel::PropertyButtons())
            if (b.Check == check)
                return b.Button;
        return 0;
    };
    std::vector<CFormRow> features, switches;
    for (const CFormRow& row : rows)
        (button(row.Id) ? features : switches).push_back(row);
    auto* columns = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    tarnex::ui::BuildRows(*this, *left, features, !context.InchDisplay);
    tarnex::ui::BuildRows(*this, *right, switches, !context.InchDisplay);
    tarnex::ui::WatchRows(*this, rows, !context.InchDisplay);
    for (size_t i = 0; i < features.size(); ++i) {
        const int id = button(features[i].Id);
        auto* properties = new QPushButton(QStringLiteral("Properties"), this);
        AddControl(id, properties);
        // Counts on BuildRows placing feature i in grid row i, with column 2 free for the button.
        left->addWidget(properties, int(i), 2);
        connect(properties, &QPushButton::clicked, this, [this, id] { OpenProperties(id); });
    }
    left->setRowStretch(left->rowCount(), 1);
    right->setRowStretch(right->rowCount(), 1);
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    columns->addStretch(1);
}

void CCadConvertSubDlg2::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), !context_.InchDisplay);
}

void CCadConvertSubDlg2::UpdateControls()
{
    tarnex::ui::ApplyRowRules(*this, model_.Rows());
    // Each entry of the table needs a model row with its Check, since the constructor makes
    // buttons only for such rows.
    for (const CAdvancedPageModel::CButton& b : CAdvancedPageModel::PropertyButtons())
        Control(b.Button)->setEnabled(model_.ButtonEnabled(b.Button));
}

// Opens the detail dialog of a feature on the page's properties. The dialogs for one feature get
// the properties and keep the result themselves, so the outcome of run() is ignored; auto tabbing
// goes through callbacks that copy the values back. An unknown id does nothing.
void CCadConvertSubDlg2::OpenProperties(int button)
{
    using M = CAdvancedPageModel;
    CDefaultPartProps& props = model_.Props();
    const bool inch = context_.InchDisplay;
    const int type = context_.Config.MachineType;
    const auto run = [this](tarnex::ui::CDialogBase& dialog) {
        dialog.SetInteraction(&Interaction());
        return dialog.DoModal();
    };
    switch (button) {
    case M::kCornerRadiusProps: {
        CCRPropDlg d(props, inch, this);
        run(d);
        break;
    }
    case M::kExactStopProps: {
        CESPropDlg d(props, inch, this);
        run(d);
        break;
    }
    case M::kRampedStartProps:
    case M::kRampedEndProps: {
        const bool start = button == M::kRampedStartProps;
        tarnex::ui::CRampEditDlg d(start ? props.RampedStart : props.RampedEnd,
                                   start ? partedit::CRampEditModel::kRampedStart
                                         : partedit::CRampEditModel::kRampedEnd,
                                   false, inch, type, this);
        run(d);
        break;
    }
    case M::kCornerRampProps: {
        CCRampPropDlg d(props, inch, type, this);
        run(d);
        break;
    }
    case M::kCornerLoopProps: {
        CCornerLoopProps d(props, inch, this);
        run(d);
        break;
    }
    case M::kZHoldProps: {
        CZHoldPropDlg d(props, inch, model_.FullFeature(), this);
        run(d);
        break;
    }
    case M::kOptGasProps: {
        COptGasPropDlg d(props, inch, this);
        run(d);
        break;
    }
    case M::kAutoTabProps:
        // The model runs the edit and is given one callback for each of two dialogs. A callback
        // returns true only after OK and copies the dialog's results only then, so Cancel brings
        // nothing back.
        model_.EditAutoTabbing(
            [&](M::CAutoTabValues& a) {
                tarnex::ui::CAutoTab d(a.Path, a.Type, a.Direction, a.NominalDistance, a.MinimumDistance, inch, this);
                if (run(d) != tarnex::ui::kIdOk)
                    return false;
                a.Path = d.PathTypes;
                a.Type = d.LocateMode;
                a.Direction = d.Direction;
                a.NominalDistance = d.Nominal;
                a.MinimumDistance = d.Minimum;
                return true;
            },
            [&](M::CTabValues& t) {
                partedit::CTabEditModel::CArgs args;
                args.TabLength = t.TabLength;
                args.NewTab = true;
                args.Lead = t.Lead;
                args.InheritLead = t.InheritLead;
                args.TabType = t.TabType;
                args.WeldOffset = t.WeldOffset;
                args.WeldDistance = t.WeldDistance;
                args.WeldProcess = t.WeldProcess;
                args.TabTypeEnabled = t.FullFeature;
                tarnex::ui::CTabEdit d(args, context_.Config, context_.Settings, inch, this);
                if (run(d) != tarnex::ui::kIdOk)
                    return false;
                // The results are read from the dialog's model through its inch accessors,
                // whatever unit the dialog showed.
                d.GetTabData(t.Lead);
                t.TabLength = d.TabModel().TabLengthInches();
                t.TabType = d.TabModel().TabType;
                t.WeldOffset = d.TabModel().OffsetInches();
                t.WeldDistance = d.TabModel().StopDistanceInches();
                t.WeldProcess = d.TabModel().WeldProcessName();
                t.InheritLead = d.TabModel().Inherit;
                return true;
            });
        break;
    default:
        break;
    }
}

// ---- Lead In/Out ----

CCadConvertSubDlg3::CCadConvertSubDlg3(CDefaultPartProps& props, const CPartPropsContext& context, QWidget* parent)
    : CPropertyPageBase(CLeadPageModel::kPageId, QStringLiteral("Lead In/Out"), parent),
      model_(props, context.InchDisplay), context_(context), shownLead_(props.WhichLead)
{
    // Default chooser for a lead name, kept in a member so that it can be replaced. It reports
    // false for a cancelled dialog and for an empty path, and Browse() then leaves the lead's name
    // alone.
    ChooseLead = [this](CString& name, bool leadIn) {
        tarnex::ui::CSelLeadIn chooser(context_.Settings, name,
                                       leadIn ? CLeadPageModel::LeadInFilter() : CLeadPageModel::LeadOutFilter(),
                                       context_.InchDisplay, this);
        if (chooser.DoModal() != QDialog::Accepted || chooser.PathName().IsEmpty())
            return false;
        name = chooser.PathName();
        return true;
    };
    const bool metric = !context.InchDisplay;
    const std::vector<CFormRow> rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    tarnex::ui::BuildRows(*this, *top, RowsOf(rows, CLeadPageModel::kGroupWhich), metric);
    layout->addLayout(top);
    auto* groups = new QHBoxLayout;
    auto* in = new QGroupBox(Q(CString(CLeadPageModel::kGroupLeadIn)), this);
    auto* inGrid = new QGridLayout(in);
    tarnex::ui::BuildRows(*this, *inGrid, RowsOf(rows, CLeadPageModel::kGroupLeadIn), metric);
    auto* inBrowse = new QPushButton(QStringLiteral("Browse..."), in);
    AddControl(CLeadPageModel::kInBrowse, inBrowse);
    // The cell is fixed: if the lead-in group gains a row, this row number and the stretch row
    // after it have to move too.
    inGrid->addWidget(inBrowse, 6, 2);
    inGrid->setRowStretch(7, 1);
    groups->addWidget(in);
    auto* out = new QGroupBox(Q(CString(CLeadPageModel::kGroupLeadOut)), this);
    auto* outGrid = new QGridLayout(out);
    tarnex::ui::BuildRows(*this, *outGrid, RowsOf(rows, CLeadPageModel::kGroupLeadOut), metric);
    auto* outBrowse = new QPushButton(QStringLiteral("Browse..."), out);
    AddControl(CLeadPageModel::kOutBrowse, outBrowse);
    outGrid->addWidget(outBrowse, 3, 2);
    outGrid->setRowStretch(4, 1);
    groups->addWidget(out);
    layout->addLayout(groups);
    layout->addStretch(1);
    // The rows point into the lead now shown, which the interior or exterior choice changes:
    // a switch is exchanged through the rows of the moment.
    for (const CFormRow& r : rows) {
        // Typed fields get no live exchange, as a half-typed number could fail it; their values
        // are taken by the next full one.
        if (r.Kind == FormKind::Float || r.Kind == FormKind::Int || r.Kind == FormKind::Text) {
            WatchChanges(r.Id);
            continue;
        }
        // Excluded because a plain exchange would change WhichLead before the shown lead's fields
        // are saved; it has its own handler below.
        if (r.Id == CLeadPageModel::kWhichLead)
            continue;
        // The id is kept rather than the row, whose pointers stay with the lead shown when the
        // page was built.
        const int id = r.Id;
        // Exchanges the one row whose id matches, then refreshes the controls: when a switch makes
        // LICustom nonzero, the Browse button of the lead-in appears at once. A failed exchange
        // returns before the refresh.
        const auto live = [this, id] {
            for (const CFormRow& now : model_.Rows()) {
                if (now.Id != id)
                    continue;
                tarnex::ui::CDataExchange dx(*this, true);
                try {
                    tarnex::ui::ExchangeRow(dx, now, !context_.InchDisplay);
                } catch (const tarnex::ui::CExchangeFailure&) {
                    return;
                }
            }
            UpdateControls();
        };
        // Each choice of a radio group has its own control id, but all of them run the exchange of
        // the whole group.
        if (r.Kind == FormKind::Radio)
            for (size_t i = 0; i < r.Choices.size(); ++i)
                WatchChanges(r.ChoiceId(i), live);
        else
            WatchChanges(id, live);
    }
    // The interior or exterior choice takes the page's values before it switches.
    if (auto* which = ControlAs<QComboBox>(CLeadPageModel::kWhichLead))
        connect(which, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
            // activated comes only from the user, so setting the index in code, as
            // WhichLeadChanged() does to undo a choice, does not end up here again.
            model_.Props().WhichLead = index;
            WhichLeadChanged();
        });
    connect(inBrowse, &QPushButton::clicked, this, [this] { Browse(true); });
    connect(outBrowse, &QPushButton::clicked, this, [this] { Browse(false); });
}

void CCadConvertSubDlg3::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), !context_.InchDisplay);
    // Only a load changes which lead is on screen, so shownLead_ is not touched on saving.
    if (!dx.SaveAndValidate)
        shownLead_ = model_.Props().WhichLead;
}

void CCadConvertSubDlg3::UpdateControls()
{
    const std::vector<CFormRow> rows = model_.Rows();
    tarnex::ui::ApplyRowRules(*this, rows);
    const CDefaultLead& lead = model_.Lead();
    Control(CLeadPageModel::kInBrowse)->setVisible(lead.LICustom != 0);
    Control(CLeadPageModel::kOutBrowse)->setVisible(lead.LOCustom != 0);
    if (auto* value = ControlAs<QAbstractButton>(CLeadPageModel::kFeedValue))
        value->setText(Q(model_.FeedValueCaption()));
}

void CCadConvertSubDlg3::WhichLeadChanged()
{
    // The shown lead's values are checked and kept before the other one is shown.
    CDefaultPartProps& props = model_.Props();
    // The handler has already set the new choice, but the controls still hold the old lead. With
    // lead 0 shown and 1 chosen, WhichLead goes back to 0 so that Rows() points into lead 0, the
    // fields are saved there, and then WhichLead becomes 1 and the controls are filled from lead
    // 1.
    const int chosen = props.WhichLead;
    props.WhichLead = shownLead_;
    std::vector<CFormRow> rows = model_.Rows();
    // The combo box already shows the new choice; reading it here would set WhichLead to it in the
    // middle of the save, and a failure would leave it there.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [](const CFormRow& r) { return r.Id == CLeadPageModel::kWhichLead; }),
        rows.end());
    try {
        tarnex::ui::CDataExchange dx(*this, true);
        tarnex::ui::ExchangeRows(dx, rows, !context_.InchDisplay);
    } catch (const tarnex::ui::CExchangeFailure&) {
        // The choice goes back to the lead still shown.
        if (auto* which = ControlAs<QComboBox>(CLeadPageModel::kWhichLead))
            which->setCurrentIndex(shownLead_);
        // WhichLead is already back at shownLead_, so properties and screen agree again.
        return;
    }
    props.WhichLead = chosen;
    // Also sets shownLead_ to the new choice through DoDataExchange(). It has to come after the
    // save, since it overwrites the fields.
    UpdateData(false);
    UpdateControls();
}

void CCadConvertSubDlg3::Browse(bool leadIn)
{
    // Typed values are saved first, as the reload below would otherwise overwrite them.
    if (!UpdateData(true))
        return;
    CDefaultLead& lead = model_.Lead();
    // The chooser gets a copy, so the lead changes only when it reports success.
    CString name = leadIn ? lead.LIName : lead.LOName;
    if (ChooseLead && ChooseLead(name, leadIn)) {
        (leadIn ? lead.LIName : lead.LOName) = name;
        UpdateData(false);
    }
}

} // namespace tarnex::cad::ui
