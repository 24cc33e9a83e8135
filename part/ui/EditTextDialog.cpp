/*
 * Edits a copy of an etched text's data together with its process index, and leaves the outcome in
 * Etch and Process for the caller. The lists are filled in OnInitDialog, DoDataExchange moves the
 * values, and UpdateControls shows one of four layouts: complex, part number, order number or
 * plain text. OnOK settles the final text according to the same order of precedence and closes
 * only when the input is accepted. Part-number parameters are edited through a replaceable
 * callback.
 */
#include "part/ui/EditTextDialog.h"

#include "part/ops/StrokeFont.h"
#include "platform/StringTable.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarnex::ui {

CEditText::CEditText(const CTextEtchData& etch, int process, std::vector<CString> processNames, bool inch,
                     QWidget* parent)
    : CDialogBase(239, QStringLiteral("Edit Text"), parent), Etch(etch), Process(process),
      processNames_(std::move(processNames)), metric_(!inch)
{
    auto* form = new QFormLayout(this);
    auto* label = new QLabel(QStringLiteral("Text:"), this);
    AddControl(kTextLabel, label);
    form->addRow(label, AddControl(kText, new QLineEdit(this)));
    auto* height = new QHBoxLayout;
    height->addWidget(AddControl(kHeight, new QLineEdit(this)));
    height->addWidget(AddControl(kUnits, new QLabel(this)));
    form->addRow(QStringLiteral("Height:"), height);
    form->addRow(QStringLiteral("Angle:"), AddControl(kAngle, new QLineEdit(this)));
    form->addRow(QStringLiteral("Process:"), AddControl(kProcess, new QComboBox(this)));
    form->addRow(QStringLiteral("Font:"), AddControl(kFont, new QComboBox(this)));
    form->addRow(AddControl(kPartNumber, new QCheckBox(QStringLiteral("Incrementing Part Number"), this)));
    form->addRow(AddControl(kOrderNumber, new QCheckBox(QStringLiteral("Use Order Number"), this)));
    form->addRow(AddButton(kParameters, new QPushButton(QStringLiteral("Parameters..."), this)));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    buttons->addWidget(AddButton(kDelete, new QPushButton(QStringLiteral("Delete"), this)));
    form->addRow(buttons);
    // The shared hook is tested when the dialog is built but looked up again on each call, so the
    // editor run is the one installed at that moment. With no hook and no callback set by the
    // caller, the Parameters button does nothing. The lambda holds this, so the callback must not
    // outlive the dialog.
    if (DefaultPartNumberEditor())
        EditPartNumberParameters = [this](CTextEtchData& edited) { return DefaultPartNumberEditor()(edited, this); };
    // Both check boxes choose the layout, and UpdateControls reads the flags in Etch, so these are
    // refreshed from the form before the controls are switched.
    for (int id : {kPartNumber, kOrderNumber})
        WatchChanges(id, [this] {
            UpdateData(true);
            UpdateControls();
        });
}

void FillCombo(QComboBox& combo, const std::vector<CString>& names)
{
    combo.clear();
    for (const CString& name : names)
        combo.addItem(Q(name));
}

void FillStrokeFonts(QComboBox& combo, const CString& chosen)
{
    FillCombo(combo, tarnex::part::StrokeFontNames());
    // MatchFixedString ignores case by default, so a chosen name that differs from a listed one
    // only in case is not added a second time.
    if (combo.findText(Q(chosen), Qt::MatchFixedString) < 0)
        combo.addItem(Q(chosen));
}

bool CEditText::OnInitDialog()
{
    // The lists are filled before the base class takes over, because the exchange selects the
    // process by index and the font by name, and both need the items in place.
    ControlAs<QLabel>(kUnits)->setText(Q(UnitsLabel(metric_)));
    FillCombo(*ControlAs<QComboBox>(kProcess), processNames_);
    auto* fonts = ControlAs<QComboBox>(kFont);
    // Complex text offers its own font as the sole entry; UpdateControls also disables the list.
    if (Etch.Complex) {
        fonts->clear();
        fonts->addItem(Q(Etch.Font));
    } else {
        FillStrokeFonts(*fonts, Etch.Font);
    }
    return CDialogBase::OnInitDialog();
}

void CEditText::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, kText, Etch.Text);
    DDX_Text(dx, kAngle, Etch.Angle);
    DDX_CBIndex(dx, kProcess, Process);
    auto* fonts = ControlAs<QComboBox>(kFont);
    if (dx.SaveAndValidate) {
        // An index of -1 means nothing is selected; the font already in Etch is then kept.
        if (fonts->currentIndex() >= 0)
            Etch.Font = CString(fonts->currentText().toStdU16String());
    } else {
        // findText gives -1 when the name is absent, and max turns that into the first entry.
        fonts->setCurrentIndex(std::max(0, fonts->findText(Q(Etch.Font), Qt::MatchFixedString)));
    }
    DDX_Check(dx, kPartNumber, Etch.PartNumber);
    DDX_Check(dx, kOrderNumber, Etch.OrderNumber);
    const double factor = UnitFactor(metric_);
    const int decimals = LengthDecimals(metric_);
    float height = float(Etch.Height * factor);
    DDX_TextFloatFmt(dx, kHeight, height, decimals);
    // The height limits, 0.05 to 9.999 inches scaled to the display unit, apply to stroke text
    // only. Complex text has its height field disabled, so a height outside them must not block
    // OK.
    if (!Etch.Complex)
        DDV_MinMaxFloatPretty(dx, height, float(0.05 * factor), float(9.999 * factor), decimals);
    if (dx.SaveAndValidate)
        Etch.Height = float(height / factor);
}

void CEditText::UpdateControls()
{
    QWidget* text = Control(kText);
    QWidget* label = Control(kTextLabel);
    QWidget* parameters = Control(kParameters);
    QWidget* partNumber = Control(kPartNumber);
    QWidget* orderNumber = Control(kOrderNumber);
    // Everything the branches below may switch is first restored, so nothing hidden or disabled by
    // the previous layout lingers. A control newly switched in a branch must be added to this list
    // as well.
    for (QWidget* w : {text, label, parameters, partNumber, orderNumber, Control(kHeight), Control(kFont)}) {
        w->setEnabled(true);
        w->setVisible(true);
    }
    // The order of the tests sets the precedence: Complex wins over both flags, and PartNumber
    // over OrderNumber. Each of the two check boxes disables the other, so the user has to clear
    // one before ticking the other.
    if (Etch.Complex) {
        for (QWidget* w : {partNumber, orderNumber, text, Control(kHeight), Control(kFont)})
            w->setEnabled(false);
        parameters->setVisible(false);
    } else if (Etch.PartNumber) {
        text->setVisible(false);
        label->setVisible(false);
        orderNumber->setEnabled(false);
    } else if (Etch.OrderNumber) {
        text->setVisible(false);
        partNumber->setEnabled(false);
        parameters->setVisible(false);
        label->setVisible(false);
    } else {
        parameters->setVisible(false);
    }
}

// One function object serves all dialogs. Being a local static, it is constructed on first use, so
// it can be assigned through the returned reference whatever the order of static initialisation.
std::function<bool(CTextEtchData&, QWidget*)>& CEditText::DefaultPartNumberEditor()
{
    static std::function<bool(CTextEtchData&, QWidget*)> editor;
    return editor;
}

void CEditText::OnCommand(int id)
{
    // Deleting ends the dialog without reading the form, so invalid entries do not stand in the
    // way.
    if (id == kDelete) {
        EndDialog(kDeleted);
    } else if (id == kParameters && EditPartNumberParameters) {
        // The editor works on a copy, so a false result leaves Etch exactly as it was.
        CTextEtchData copy = Etch;
        if (EditPartNumberParameters(copy))
            Etch = copy;
    }
}

void CEditText::OnOK()
{
    // A failed exchange returns before EndDialog, which keeps the dialog open for correction.
    if (!UpdateData(true))
        return;
    // Complex text skips these steps and keeps its text. For the rest, only typed text is checked
    // against the font: an order number replaces the text with a fixed marker, and a part number
    // goes through FormatCounter.
    if (!Etch.Complex) {
        if (Etch.PartNumber) {
            Etch.FormatCounter();
        } else if (Etch.OrderNumber) {
            Etch.Text = CString(u"**ORDER**");
        } else {
            const CStrokeFont font(Etch.Font);
            // The check runs before the trim, so leading and trailing characters are tested too.
            if (!font.HasAllCharacters(Etch.Text)) {
                // "Text string contains an illegal character.  The valid characters are: %s"
                constexpr int kIllegalCharacter = 373;
                std::u16string text = CString::FromUtf8(std::string(StringTableText(kIllegalCharacter))).Str();
                // The placeholder is replaced by hand with the font's own character list; a
                // message without one is shown unchanged.
                if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
                    text.replace(at, 2, font.Characters.Str());
                Interaction().ShowMessage(CString(text), MessageKind::warning);
                return;
            }
            Etch.Text.Trim();
        }
    }
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
