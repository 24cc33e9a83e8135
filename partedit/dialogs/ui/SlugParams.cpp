/*
 * Edits the parameters for cutting up slugs, including the ramps at the start and end of a cut.
 * The constructor splits the model's rows over three blocks, and the exchange and the enabling
 * rules then work on the full set of rows. Each ramp has a button that opens CRampEditDlg on the
 * model's working record. The caller's parameters are written only in OnOK, once the exchange and
 * the model's check have both passed.
 */
#include "partedit/dialogs/ui/SlugParams.h"

#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/RowGroups.h"
#include "platform/ui/FormRows.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CSlugParams::CSlugParams(CSlugCutParms& parms, std::vector<CString> processNames, CLaserReg& settings, bool inchDisplay,
                         int machineType, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Slug Cutting Parameters"), parent), parms_(parms),
      settings_(settings), model_(parms, std::move(processNames), inchDisplay, settings), inch_(inchDisplay),
      machineType_(machineType)
{
    const bool metric = model_.Metric();
    const QString units = QString::fromStdU16String(model_.UnitText().Str());
    const std::vector<CFormRow> rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);
    // The unit after each length: the one its row already shows, else one of its own.
    constexpr int kLengthRows[6] = {Model::kMinY, Model::kMaxY,   Model::kMinX,
                                    Model::kMaxX, Model::kPierce, Model::kEnd};
    // The index selects from kLengthRows and Model::kUnitIds alike, so the two must keep the same
    // order. The row is used only when the field has no unit label yet, which is why this must run
    // after BuildRows for that field.
    auto unitLabel = [&](QGridLayout& grid, int row, int index) {
        if (auto* shown = findChild<QLabel*>(QStringLiteral("units%1").arg(kLengthRows[index])))
            AddControl(Model::kUnitIds[index], shown);
        else
            grid.addWidget(AddControl(Model::kUnitIds[index], new QLabel(units, this)), row, 2);
    };
    auto* axes = new QGridLayout;
    BuildRows(
        *this, *axes,
        PickRows(rows, {Model::kParallelX, Model::kMinY, Model::kMaxY, Model::kParallelY, Model::kMinX, Model::kMaxX}),
        metric);
    // The two direction checks take grid rows 0 and 3, so the lengths sit in between: i = 0 and 1
    // give rows 1 and 2, i = 2 and 3 give rows 4 and 5.
    for (int i = 0; i < 4; ++i)
        unitLabel(*axes, i < 2 ? i + 1 : i + 2, i);
    layout->addLayout(axes);

    auto* distances = new QGroupBox(QStringLiteral("Distances from slug outline "), this);
    auto* d = new QGridLayout(distances);
    BuildRows(*this, *d, PickRows(rows, {Model::kPierce, Model::kEnd}), metric);
    unitLabel(*d, 0, 4);
    unitLabel(*d, 1, 5);
    layout->addWidget(distances);

    auto* rest = new QGridLayout;
    BuildRows(
        *this, *rest,
        PickRows(rows, {Model::kProcess, Model::kRampStart, Model::kRampEnd, Model::kOptGas, Model::kOptStandoff}),
        metric);
    // Rows 1 and 2 are the places of the ramp checks in the list above. Reordering that list means
    // moving these buttons too.
    rest->addWidget(AddButton(Model::kRampStartSettings, new QPushButton(QStringLiteral("Settings..."), this)), 1, 2);
    rest->addWidget(AddButton(Model::kRampEndSettings, new QPushButton(QStringLiteral("Settings..."), this)), 2, 2);
    layout->addLayout(rest);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);

    WatchRows(*this, rows, metric);
    // The clicked signal comes from the user's clicks and not from setChecked, so filling the
    // controls from the model does not count as switching a ramp on or off.
    for (int id : {int(Model::kRampStart), int(Model::kRampEnd)})
        if (auto* box = ControlAs<QAbstractButton>(id))
            QObject::connect(box, &QAbstractButton::clicked, this, [this, id] {
                model_.OnRampToggled(id);
                UpdateControls();
            });
}

void CSlugParams::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), model_.Metric()); }

void CSlugParams::UpdateControls()
{
    // The row rules cover only controls that belong to rows. The settings buttons and unit labels
    // are not rows, so they are enabled by hand below.
    ApplyRowRules(*this, model_.Rows());
    for (int id : {int(Model::kRampStartSettings), int(Model::kRampEndSettings)})
        if (QWidget* w = Control(id))
            w->setEnabled(model_.Enabled(id));
    // All six unit labels follow one condition, whether any cutting direction is chosen, including
    // those for the pierce and end distances.
    for (int id : Model::kUnitIds)
        if (QWidget* w = Control(id))
            w->setEnabled(model_.AnyDirection());
}

void CSlugParams::OnOK()
{
    if (!UpdateData(true))
        return;
    // The model checks the values as a whole after the fields have been read one by one. A
    // non-empty answer is the reason to show, and the dialog stays open.
    if (const CString why = model_.Check(); !why.IsEmpty()) {
        Interaction().ShowMessage(why, MessageKind::warning);
        return;
    }
    model_.Store(parms_, settings_);
    EndDialog(kIdOk);
}

void CSlugParams::OnCommand(int id)
{
    const bool start = id == Model::kRampStartSettings;
    if (!start && id != Model::kRampEndSettings)
        return;
    // A reference to the model's own pointer, so that a record created below stays in the model. A
    // ramp without a record gets a default one first, since the ramp dialog needs something to
    // edit.
    clonePtr<CRampSEData>& ramp = start ? model_.Work.RampStart : model_.Work.RampEnd;
    if (!ramp)
        ramp = std::make_unique<CRampSEData>();
    // Remove is not offered here, as the ramp checks switch a ramp on or off. The result of
    // DoModal can be ignored: on OK the ramp dialog has already written to the working record, and
    // on Cancel it has written nothing.
    CRampEditDlg dialog(*ramp, start ? CRampEditDlg::Model::kRampedStart : CRampEditDlg::Model::kRampedEnd, false,
                        inch_, machineType_, this);
    dialog.DoModal();
}

} // namespace tarnex::ui
