/*
 * Builds a property dialog from the rows its model describes and uses those rows again to exchange
 * values and to apply the control rules. Values go from the controls into the model's copies and,
 * on OK, from there into the part properties. For the corner ramp two more buttons open ramp
 * dialogs on the same copies.
 */
#include "cad/ui/FeaturePropsDlg.h"

#include "partedit/dialogs/ui/RampEditDlg.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::cad::ui {

// The base needs the dialog id before model_ exists, so a temporary model supplies it.
CFeaturePropsDlg::CFeaturePropsDlg(Kind kind, CDefaultPartProps& props, bool inchDisplay, bool fullFeature,
                                   int machineType, QWidget* parent)
    : CDialogBase(CFeaturePropsModel(kind, props, fullFeature).DialogId(), QString(), parent),
      model_(kind, props, fullFeature), metric_(!inchDisplay), machineType_(machineType)
{
    setWindowTitle(Q(model_.Caption()));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const std::vector<CFormRow> rows = model_.Rows();
    tarnex::ui::BuildRows(*this, *grid, rows, metric_);
    tarnex::ui::WatchRows(*this, rows, metric_);
    layout->addLayout(grid);
    if (kind == Kind::CornerRamp) {
        auto* ramps = new QHBoxLayout;
        ramps->addWidget(
            AddButton(CFeaturePropsModel::kCrampIn, new QPushButton(QStringLiteral("Ramp In Properties"), this)));
        ramps->addWidget(
            AddButton(CFeaturePropsModel::kCrampOut, new QPushButton(QStringLiteral("Ramp Out Properties"), this)));
        layout->addLayout(ramps);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(tarnex::ui::kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
}

void CFeaturePropsDlg::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), metric_);
}

void CFeaturePropsDlg::UpdateControls() { tarnex::ui::ApplyRowRules(*this, model_.Rows()); }

void CFeaturePropsDlg::OnOK()
{
    // A value that fails its check keeps the dialog open and leaves the part properties untouched.
    if (!UpdateData(true))
        return;
    model_.Apply();
    EndDialog(tarnex::ui::kIdOk);
}

void CFeaturePropsDlg::OnCommand(int id)
{
    if (id != CFeaturePropsModel::kCrampIn && id != CFeaturePropsModel::kCrampOut)
        return;
    // The corner ramps are edited on the dialog's own copies; OK here writes them back.
    const bool in = id == CFeaturePropsModel::kCrampIn;
    // Cancel in this dialog also drops ramp changes that were confirmed with OK in the ramp
    // dialog, since only Apply() carries the copies over. The ramp dialog takes an inch flag,
    // hence the negated metric_.
    tarnex::ui::CRampEditDlg ramp(in ? model_.RampIn() : model_.RampOut(),
                                  in ? partedit::CRampEditModel::kIntoCorner : partedit::CRampEditModel::kOutOfCorner,
                                  false, !metric_, machineType_, this);
    ramp.SetInteraction(&Interaction());
    ramp.DoModal();
}

} // namespace tarnex::cad::ui
