/*
 * Edits the settings for the identification text etched on sheets, in the display unit. The
 * constructor lays out the controls, OnInitDialog fills the lists that depend on data, and
 * DoDataExchange moves values between the controls and the model. OK passes two gates, the field
 * exchange and then the model's check of the text, before the dialog closes. The caller's settings
 * are not written here; the result is taken from the model.
 */
#include "partedit/dialogs/ui/SheetIdEtchParms.h"

#include "part/ui/EditTextDialog.h"
#include "platform/StatusCodes.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

// The model is told whether to work in metric, the caller says whether to work in inches, hence
// the negation. The process names are kept as a member because the list is filled later, in
// OnInitDialog.
CSheetIDEtchParms::CSheetIDEtchParms(const SheetEtchIdSettings& settings, std::vector<CString> processNames, bool inch,
                                     QWidget* parent)
    : CDialogBase(partedit::CSheetIdEtchModel::kDialogId, QStringLiteral("Sheet ID Etch Parameters"), parent),
      model_(settings, !inch), processNames_(std::move(processNames))
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const QString units = Q(UnitsLabel(model_.Metric()));
    grid->addWidget(new QLabel(QStringLiteral("Text:"), this), 0, 0);
    grid->addWidget(AddControl(kText, new QLineEdit(this)), 0, 1, 1, 2);
    grid->addWidget(AddControl(kEtchName, new QCheckBox(QStringLiteral("Etch nest name"), this)), 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Text height:"), this), 2, 0);
    grid->addWidget(AddControl(kHeight, new QLineEdit(this)), 2, 1);
    grid->addWidget(AddControl(kHeightUnits, new QLabel(units, this)), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Reserved width:"), this), 3, 0);
    grid->addWidget(AddControl(kWidth, new QLineEdit(this)), 3, 1);
    grid->addWidget(AddControl(kWidthUnits, new QLabel(units, this)), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Process:"), this), 4, 0);
    grid->addWidget(AddControl(kProcess, new QComboBox(this)), 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Font:"), this), 5, 0);
    grid->addWidget(AddControl(kFont, new QComboBox(this)), 5, 1, 1, 2);
    auto* location = new QComboBox(this);
    // The list shows 1 to 8, but the exchange works with the index: the entry "1" is stored as 0
    // and "8" as 7. The items must stay in this order.
    for (int i = 1; i <= 8; ++i)
        location->addItem(QString::number(i));
    grid->addWidget(new QLabel(QStringLiteral("Etch location:"), this), 6, 0);
    grid->addWidget(AddControl(kLocation, location), 6, 1, 1, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
}

bool CSheetIDEtchParms::OnInitDialog()
{
    // The lists are filled before the base class takes over, because selecting a process by index
    // or a font by name needs the entries to be there.
    FillCombo(*ControlAs<QComboBox>(kProcess), processNames_);
    FillStrokeFonts(*ControlAs<QComboBox>(kFont), model_.Values().Font);
    return CDialogBase::OnInitDialog();
}

void CSheetIDEtchParms::DoDataExchange(CDataExchange& dx)
{
    // A reference into the model, so a save writes straight to its values, even if the text check
    // in OnOK then keeps the dialog open.
    SheetEtchIdSettings& v = model_.Values();
    DDX_Text(dx, kText, v.Text);
    DDX_Check(dx, kEtchName, v.UseName);
    DDX_TextFloatFmt(dx, kHeight, v.Height, model_.Decimals());
    DDX_TextFloatFmt(dx, kWidth, v.Width, model_.Decimals());
    DDX_CBIndex(dx, kProcess, v.Process);
    DDX_CBIndex(dx, kLocation, v.Location);
    // The font is stored by name, not by index, so it does not depend on the order of the list. On
    // saving with nothing selected, the stored name is kept.
    auto* fonts = ControlAs<QComboBox>(kFont);
    if (dx.SaveAndValidate) {
        if (fonts->currentIndex() >= 0)
            v.Font = CString(fonts->currentText().toStdU16String());
    } else {
        // The match ignores case. findText returns -1 for a font that is not listed, and max turns
        // that into 0, so the first font is shown and a following OK stores its name.
        fonts->setCurrentIndex(std::max(0, fonts->findText(Q(v.Font), Qt::MatchFixedString)));
    }
}

void CSheetIDEtchParms::OnOK()
{
    if (!UpdateData(true))
        return;
    CString message;
    // The check works on the model's values, so it has to follow the exchange. On failure the user
    // sees the model's message and can correct the text.
    if (model_.CheckText(message) != kStatusSuccess) {
        Interaction().ShowMessage(message, MessageKind::warning);
        return;
    }
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
