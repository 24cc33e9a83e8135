/*
 * Builds and runs a modal dialog over a model that holds the cutoff's values and the rules for its
 * controls. The constructor lays out the model's rows, data exchange moves values between controls
 * and model, and UpdateControls lets the model decide what is enabled. The two Settings buttons
 * open a ramp dialog on the model's start or end ramp. OK first exchanges the data and then has
 * the model apply it, so a failed exchange applies nothing.
 */
#include "nestui/ui/CutoffParameters.h"

#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/RowGroups.h"
#include "platform/ui/FormRows.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {
constexpr int kDialogId = 1875;
using Ids = CCutoffParametersModel;
} // namespace

CCutoffParameters::CCutoffParameters(CNestParms& parms, const CLaserReg* settings, std::vector<CString> processNames,
                                     bool inchDisplay, int machineType, QWidget* parent)
    : CDialogBase(kDialogId, QStringLiteral("Sheet Cutoff Cutting Parameters"), parent),
      model_(parms, settings, std::move(processNames)), inch_(inchDisplay), machineType_(machineType)
{
    const std::vector<CFormRow>& rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    tarnex::ui::BuildRows(
        *this, *grid,
        tarnex::ui::PickRows(rows, {Ids::kIdProcess, Ids::kIdRampedStart, Ids::kIdRampBeforeM67, Ids::kIdRampedEnd,
                                    Ids::kIdOptionalGas, Ids::kIdDwell, Ids::kIdDwellSeconds, Ids::kIdOptionalStandoff,
                                    Ids::kIdAntidive}),
        false);
    // The grid rows follow the id list above, counted from 0: ramped start is second (row 1),
    // ramped end fourth (row 3), dwell seconds seventh (row 6). Adding or moving an id there means
    // changing these numbers too.
    grid->addWidget(AddButton(Ids::kIdStartSettings, new QPushButton(QStringLiteral("Settings..."), this)), 1, 2);
    grid->addWidget(AddButton(Ids::kIdEndSettings, new QPushButton(QStringLiteral("Settings..."), this)), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("sec."), this), 6, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(tarnex::ui::kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    tarnex::ui::WatchRows(*this, rows, false);
    // A click on either ramp box goes to the model first, because UpdateControls then reads the
    // model to enable the Settings buttons.
    for (int id : {int(Ids::kIdRampedStart), int(Ids::kIdRampedEnd)})
        if (auto* box = ControlAs<QAbstractButton>(id))
            QObject::connect(box, &QAbstractButton::clicked, this, [this, id] {
                model_.OnChanged(id);
                UpdateControls();
            });
}

void CCutoffParameters::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), false);
}

void CCutoffParameters::UpdateControls()
{
    tarnex::ui::ApplyRowRules(*this, model_.Rows());
    for (int id : {int(Ids::kIdStartSettings), int(Ids::kIdEndSettings)})
        if (QWidget* w = Control(id))
            w->setEnabled(model_.ButtonEnabled(id));
}

void CCutoffParameters::OnOK()
{
    // A failed exchange keeps the dialog open with the entries still in the controls.
    if (!UpdateData(true))
        return;
    model_.Apply();
    EndDialog(tarnex::ui::kIdOk);
}

void CCutoffParameters::OnCommand(int id)
{
    // Both Settings buttons arrive here; other command ids are ignored.
    const bool start = id == Ids::kIdStartSettings;
    if (!start && id != Ids::kIdEndSettings)
        return;
    tarnex::ui::CRampEditDlg dialog(start ? model_.StartRamp() : model_.EndRamp(),
                                    start ? tarnex::ui::CRampEditDlg::Model::kRampedStart
                                          : tarnex::ui::CRampEditDlg::Model::kRampedEnd,
                                    false, inch_, machineType_, this);
    dialog.DoModal();
}

} // namespace tarnex::nestui::ui
