/*
 * Lets the user edit the segments of one ramp on a working copy held by the model. The constructor
 * builds every control once, for five segments, and UpdateControls then shows, hides and moves
 * them to suit the current choices. A change of segment count, feed units or auxiliary cut is read
 * into the model at once, and the layout follows it. The caller's record is written in one place,
 * OnOK, after a full exchange has succeeded, so Cancel and Remove leave it as it was.
 */
#include "partedit/dialogs/ui/RampEditDlg.h"

#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

// Where the segment rows start in the grid.
constexpr int kFirstSegmentRow = 3;

} // namespace

// The caller's record is kept by reference as well as given to the model, so it must outlive the
// dialog: OnOK writes back into it.
CRampEditDlg::CRampEditDlg(CRampSEData& ramp, int kind, bool showRemove, bool inchDisplay, int machineType,
                           QWidget* parent)
    : CDialogBase(Model::kDialogId, QString(), parent), ramp_(ramp), model_(ramp, kind, inchDisplay, machineType)
{
    setWindowTitle(Q(model_.Caption()));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    auto* segments = new QComboBox(this);
    for (const CString& choice : model_.SegmentChoices())
        segments->addItem(Q(choice));
    grid_->addWidget(new QLabel(QStringLiteral("Number of segments:"), this), 0, 0);
    grid_->addWidget(AddControl(Model::kSegments, segments), 0, 1);
    grid_->addWidget(new QLabel(QStringLiteral("Segment length:"), this), 1, 0);
    grid_->addWidget(AddControl(Model::kLength, new QLineEdit(this)), 1, 1);
    lengthUnits_ = new QLabel(this);
    grid_->addWidget(AddControl(Model::kLengthUnits, lengthUnits_), 1, 2);
    auto* feedGroup = new QGroupBox(QStringLiteral("Feedrate"), this);
    auto* feedBox = new QHBoxLayout(feedGroup);
    auto* percent = new QRadioButton(QStringLiteral("Percentage"), feedGroup);
    auto* value = new QRadioButton(QStringLiteral("Value"), feedGroup);
    feedBox->addWidget(percent);
    feedBox->addWidget(value);
    feedBox->addStretch(1);
    AddRadioGroup({{Model::kPercentage, percent}, {Model::kValue, value}});
    grid_->addWidget(feedGroup, 2, 0, 1, 4);
    // All five rows are made whatever the segment count, because UpdateControls addresses them by
    // index. Segment 1 (i = 0) goes to grid row 3 and segment 5 to row 7.
    for (int i = 0; i < 5; ++i) {
        rowLabels_[i] = new QLabel(QString::number(i + 1), this);
        AddControl(Model::kRowLabelIds[i], rowLabels_[i]);
        grid_->addWidget(rowLabels_[i], kFirstSegmentRow + i, 0);
        grid_->addWidget(AddControl(Model::kFeedIds[i], new QLineEdit(this)), kFirstSegmentRow + i, 1);
        feedUnits_[i] = new QLabel(this);
        grid_->addWidget(AddControl(Model::kFeedUnitIds[i], feedUnits_[i]), kFirstSegmentRow + i, 2);
    }
    // The check box and the dashes get no grid cell here. Their row depends on the model, so
    // UpdateControls places them.
    AddControl(Model::kAuxCut, new QCheckBox(QStringLiteral("Aux. Cut"), this));
    dash_ = new QLabel(QStringLiteral(" --------"), this);
    AddControl(Model::kAuxDash, dash_);
    layout->addLayout(grid_);
    auto* buttons = new QHBoxLayout;
    auto* remove = AddButton(Model::kRemove, new QPushButton(QStringLiteral("Remove"), this));
    // The button exists in either case; a caller that has nothing to remove just gets it hidden.
    remove->setVisible(showRemove);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);

    // The layout follows the number of segments, the feed units and the auxiliary cut at once.
    const auto relayout = [this] {
        // Only the choices that shape the layout are read. A length or feed that is still half
        // typed is not exchanged, so it cannot raise a complaint while the user changes the
        // layout.
        CDataExchange dx(*this, true);
        DDX_CBIndex(dx, Model::kSegments, model_.SegmentIndex);
        DDX_Radio(dx, Model::kPercentage, model_.Ramp.FeedrateUnits);
        DDX_Check(dx, Model::kAuxCut, model_.Ramp.AuxCut);
        UpdateControls();
    };
    for (int id : {int(Model::kSegments), int(Model::kPercentage), int(Model::kValue), int(Model::kAuxCut)})
        WatchChanges(id, relayout);
}

void CRampEditDlg::DoDataExchange(CDataExchange& dx)
{
    // The three choices go first, so that on saving the model already holds them when Rows() is
    // asked which rows are shown. Hidden rows are skipped, and their text is neither read nor
    // checked.
    DDX_CBIndex(dx, Model::kSegments, model_.SegmentIndex);
    DDX_Radio(dx, Model::kPercentage, model_.Ramp.FeedrateUnits);
    DDX_Check(dx, Model::kAuxCut, model_.Ramp.AuxCut);
    for (const CFormRow& row : model_.Rows())
        if (row.IsShown())
            ExchangeRow(dx, row, false);
}

void CRampEditDlg::UpdateControls()
{
    lengthUnits_->setText(Q(model_.LengthUnit()));
    // The model counts segments from 1, the arrays from 0, hence the row - 1 throughout.
    for (int row = 1; row <= 5; ++row) {
        const bool shown = model_.RowShown(row);
        rowLabels_[row - 1]->setVisible(shown);
        feedUnits_[row - 1]->setVisible(shown);
        feedUnits_[row - 1]->setText(Q(model_.FeedUnit()));
        Control(Model::kFeedIds[row - 1])->setVisible(model_.FeedShown(row));
    }
    QWidget* aux = Control(Model::kAuxCut);
    aux->setVisible(model_.AuxShown());
    // Hidden first, so that the dashes stay away when the auxiliary cut is not offered or not
    // checked.
    dash_->setVisible(false);
    if (model_.AuxShown()) {
        // The check moves to the row of the segment it cuts; checked, it stands in for its feed.
        const int row = kFirstSegmentRow + model_.AuxRow() - 1;
        // Both widgets are taken out of their old cell before they enter the new one. With
        // AuxRow() 2 the row is 3 + 2 - 1 = 4: the check goes to column 3 and the dashes to column
        // 1, the cell of the feed field of segment 2.
        grid_->removeWidget(aux);
        grid_->addWidget(aux, row, 3);
        if (model_.Ramp.AuxCut) {
            grid_->removeWidget(dash_);
            grid_->addWidget(dash_, row, 1);
            dash_->setVisible(true);
        }
    }
}

void CRampEditDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and the caller's record is untouched.
    if (!UpdateData(true))
        return;
    ramp_.Copy(model_.Result());
    EndDialog(kIdOk);
}

void CRampEditDlg::OnCommand(int id)
{
    if (id == Model::kRemove)
        EndDialog(Model::kRemove);
}

} // namespace tarnex::ui
