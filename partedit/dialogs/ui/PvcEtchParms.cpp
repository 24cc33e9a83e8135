/*
 * Asks whether to etch a whole part or a vent hole, and for the hole diameter, the process and the
 * raising of the head. The constructor builds the controls, OnInitDialog fills the process list,
 * and DoDataExchange ties the controls to the model's values. The model also decides which
 * controls are enabled, so a change of mode has to reach it before UpdateControls runs.
 */
#include "partedit/dialogs/ui/PvcEtchParms.h"

#include "part/ui/EditTextDialog.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CPVCEtchParms::CPVCEtchParms(const partedit::CPvcEtchValues& values, std::vector<CString> processNames, bool inch,
                             QWidget* parent)
    : CDialogBase(partedit::CPvcEtchModel::kDialogId, QStringLiteral(" PVC Etch Parameters"), parent),
      model_(values, !inch), processNames_(std::move(processNames))
{
    auto* layout = new QVBoxLayout(this);
    auto* entire = new QRadioButton(QStringLiteral("Etch entire part"), this);
    auto* vent = new QRadioButton(QStringLiteral("Etch vent hole"), this);
    AddRadioGroup({{kEntirePart, entire}, {kVentHole, vent}});
    auto* grid = new QGridLayout;
    grid->addWidget(entire, 0, 0, 1, 3);
    grid->addWidget(vent, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Hole diameter:"), this), 2, 0);
    grid->addWidget(AddControl(kDiameter, new QLineEdit(this)), 2, 1);
    grid->addWidget(AddControl(kUnits, new QLabel(Q(UnitsLabel(model_.Metric())), this)), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Process:"), this), 3, 0);
    grid->addWidget(AddControl(kProcess, new QComboBox(this)), 3, 1, 1, 2);
    grid->addWidget(AddControl(kRaiseHead, new QCheckBox(QStringLiteral("Raise head before cutting"), this)), 4, 0, 1,
                    3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    for (int id : {kEntirePart, kVentHole})
        WatchChanges(id, [this] {
            // The exchange stores the new mode first; without it, UpdateControls would go by the
            // old one.
            UpdateData(true);
            UpdateControls();
        });
}

bool CPVCEtchParms::OnInitDialog()
{
    // The names go in before the base class initialises the dialog, because an empty combo box
    // cannot select the stored process index.
    FillCombo(*ControlAs<QComboBox>(kProcess), processNames_);
    return CDialogBase::OnInitDialog();
}

void CPVCEtchParms::DoDataExchange(CDataExchange& dx)
{
    partedit::CPvcEtchValues& v = model_.Values();
    DDX_Radio(dx, kEntirePart, v.Mode);
    // The process is kept as a position in the list, so its meaning depends on the order of the
    // names given to the constructor.
    DDX_CBIndex(dx, kProcess, v.Process);
    DDX_Check(dx, kRaiseHead, v.RaiseHead);
    // The diameter is exchanged in the display unit, with the number of decimals the model gives.
    DDX_TextDoubleFmt(dx, kDiameter, model_.ShownDiameter(), model_.Decimals());
}

void CPVCEtchParms::UpdateControls()
{
    Control(kDiameter)->setEnabled(model_.DiameterEnabled());
    Control(kRaiseHead)->setEnabled(model_.RaiseHeadEnabled());
}

} // namespace tarnex::ui
