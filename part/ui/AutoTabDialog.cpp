/*
 * Builds a form for automatic tab placement and moves its values between the public members and
 * the widgets. The constructor lays out and registers the controls, OnInitDialog writes the unit
 * captions, and DoDataExchange carries values both ways. The distance members stay in inches;
 * conversion happens on local copies during an exchange. A change of either radio button reads the
 * form back and then enables the fields that belong to the selected mode.
 */
#include "part/ui/AutoTabDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarnex::ui {

// The inch flag is stored inverted as metric_, which selects the captions, the conversion factor
// and the number of decimals.
CAutoTab::CAutoTab(int pathTypes, int locateMode, int direction, float nominal, float minimum, bool inch,
                   QWidget* parent)
    : CDialogBase(422, QStringLiteral("Auto Tab"), parent), PathTypes(pathTypes), LocateMode(locateMode),
      Direction(direction), Nominal(nominal), Minimum(minimum), metric_(!inch)
{
    auto* form = new QFormLayout(this);
    auto* paths = new QComboBox(this);
    paths->addItems({QStringLiteral("External"), QStringLiteral("Internal"), QStringLiteral("All")});
    form->addRow(QStringLiteral("Path types:"), AddControl(kPathTypes, paths));
    auto* byDistance = new QRadioButton(QStringLiteral("Locate tabs by distance"), this);
    auto* pair = new QRadioButton(QStringLiteral("Locate a pair of tabs on opposite sides at center"), this);
    AddRadioGroup({{kByDistance, byDistance}, {kOppositePair, pair}});
    form->addRow(byDistance);
    auto edit = [&](int id, int unitsId, const QString& label) {
        auto* row = new QHBoxLayout;
        row->addWidget(AddControl(id, new QLineEdit(this)));
        row->addWidget(AddControl(unitsId, new QLabel(this)));
        form->addRow(label, row);
    };
    edit(kNominal, kNominalUnits, QStringLiteral("Nominal distance between tabs:"));
    edit(kMinimum, kMinimumUnits, QStringLiteral("Minimum distance from intersection:"));
    form->addRow(pair);
    auto* directions = new QComboBox(this);
    directions->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X and Y")});
    form->addRow(QStringLiteral("Direction:"), AddControl(kDirection, directions));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("Next >>"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    form->addRow(buttons);
    // UpdateControls decides from LocateMode, not from the buttons themselves, so the form has to
    // be read into the members first. In the other order the fields would follow the previous
    // choice.
    for (int id : {kByDistance, kOppositePair})
        WatchChanges(id, [this] {
            UpdateData(true);
            UpdateControls();
        });
}

bool CAutoTab::OnInitDialog()
{
    for (int id : {kNominalUnits, kMinimumUnits})
        ControlAs<QLabel>(id)->setText(QString::fromStdU16String(UnitsLabel(metric_).Str()));
    return CDialogBase::OnInitDialog();
}

void CAutoTab::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, kPathTypes, PathTypes);
    DDX_Radio(dx, kByDistance, LocateMode);
    DDX_CBIndex(dx, kDirection, Direction);
    // The limits are multiplied by the same factor as the values, so the accepted physical range
    // is the same in both displays: 1 to 999.999 inches for the nominal distance, 0.001 to 99.999
    // for the minimum.
    const double factor = UnitFactor(metric_);
    const int decimals = LengthDecimals(metric_);
    float nominal = float(Nominal * factor), minimum = float(Minimum * factor);
    DDX_TextFloatFmt(dx, kNominal, nominal, decimals);
    DDV_MinMaxFloatPretty(dx, nominal, float(1 * factor), float(999.999 * factor), decimals);
    DDX_TextFloatFmt(dx, kMinimum, minimum, decimals);
    DDV_MinMaxFloatPretty(dx, minimum, float(0.001 * factor), float(99.999 * factor), decimals);
    // Only a save writes the members. Loading the form leaves the inch values untouched, so merely
    // showing them adds no conversion error.
    if (dx.SaveAndValidate) {
        Nominal = float(nominal / factor);
        Minimum = float(minimum / factor);
    }
}

void CAutoTab::UpdateControls()
{
    // The distances and the direction are mutually exclusive inputs: mode 0 uses the two
    // distances, the opposite pair uses the direction. Disabled fields keep their contents.
    const bool byDistance = LocateMode == 0;
    Control(kNominal)->setEnabled(byDistance);
    Control(kMinimum)->setEnabled(byDistance);
    Control(kDirection)->setEnabled(!byDistance);
}

} // namespace tarnex::ui
