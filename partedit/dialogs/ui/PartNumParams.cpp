/*
 * Lets the user edit the counter of a part number and shows a sample that follows the typing. The
 * controls are read in two ways. DoDataExchange moves values to and from the model and checks
 * their ranges, while UpdateSample reads the controls quietly into a scratch record after each
 * change, leaving the model alone. Both go through the fields in Model::kCheckOrder and find each
 * edit with ControlOf.
 */
#include "partedit/dialogs/ui/PartNumParams.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace tarnex::ui {

namespace {

using Model = partedit::CPartNumberModel;

// The edit of each counter value, in the order the values are checked.
int ControlOf(Model::Field field)
{
    switch (field) {
    case Model::start:
        return CPartNumParams::kStart;
    case Model::repeats:
        return CPartNumParams::kRepeats;
    case Model::increment:
        return CPartNumParams::kIncrement;
    case Model::end:
        return CPartNumParams::kEnd;
    case Model::current:
        return CPartNumParams::kCurrent;
    case Model::currentRepeat:
        // The last field leaves the switch and uses the return below, so every path through the
        // function returns an id.
        break;
    }
    return CPartNumParams::kCurrentRepeat;
}

std::optional<int> ReadInt(const QLineEdit* edit)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 12 " gives 12. Empty text, "12a" and a number
    // too large for int give no value.
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CPartNumParams::CPartNumParams(const CTextEtchData& etch, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Incrementing Part Number Parameters"), parent), model_(etch)
{
    auto* form = new QFormLayout(this);
    auto* digits = new QComboBox(this);
    for (int i = 1; i <= 8; ++i)
        digits->addItem(QString::number(i));
    form->addRow(QStringLiteral("Number of digits:"), AddControl(kDigits, digits));
    const std::pair<int, const char*> edits[] = {{kStart, "Start at:"},  {kCurrent, "Current value:"},
                                                 {kEnd, "End at:"},      {kIncrement, "Increment:"},
                                                 {kRepeats, "Repeats:"}, {kCurrentRepeat, "Current repeat:"}};
    for (const auto& [id, label] : edits)
        form->addRow(QString::fromLatin1(label), AddControl(id, new QLineEdit(this)));
    auto* sample = new QPlainTextEdit(this);
    sample->setReadOnly(true);
    sample->setMaximumHeight(sample->fontMetrics().lineSpacing() * 4);
    form->addRow(QStringLiteral("Sample:"), AddControl(kSample, sample));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    form->addRow(buttons);
    // The sample itself is not watched, as it is output that UpdateSample writes.
    for (int id : {kDigits, kStart, kCurrent, kEnd, kIncrement, kRepeats, kCurrentRepeat})
        WatchChanges(id, [this] { UpdateSample(); });
}

bool CPartNumParams::OnInitDialog()
{
    const bool ok = CDialogBase::OnInitDialog();
    // The sample is read from the controls, so it is built only after the base class has
    // initialised the dialog.
    UpdateSample();
    return ok;
}

void CPartNumParams::DoDataExchange(CDataExchange& dx)
{
    Model::CValues& v = model_.Values();
    // The list starts at 1 digit, so 3 digits are index 2; the index is turned back only when
    // saving.
    int digitIndex = v.Digits - 1;
    DDX_CBIndex(dx, kDigits, digitIndex);
    if (dx.SaveAndValidate)
        v.Digits = digitIndex + 1;
    // The range of a field is worked out from the values as they stand, including those just read,
    // so the order of this loop affects what is accepted.
    for (Model::Field field : Model::kCheckOrder) {
        DDX_Text(dx, ControlOf(field), v.Of(field));
        const Model::CRange range = Model::RangeOf(v, field);
        DDV_MinMaxInt(dx, v.Of(field), range.Min, range.Max);
    }
}

void CPartNumParams::UpdateSample()
{
    Model::CValues v;
    v.Digits = ControlAs<QComboBox>(kDigits)->currentIndex() + 1;
    // A combo box with nothing selected has index -1, which makes 0 digits and so no sample.
    bool numbers = v.Digits >= 1;
    for (Model::Field field : Model::kCheckOrder) {
        const std::optional<int> value = ReadInt(ControlAs<QLineEdit>(ControlOf(field)));
        if (!value) {
            numbers = false;
            // One unreadable edit is enough to clear the sample, so the rest need not be read.
            break;
        }
        v.Of(field) = *value;
    }
    ControlAs<QPlainTextEdit>(kSample)->setPlainText(numbers ? Q(Model::Sample(v)) : QString());
}

bool EditPartNumberParameters(CTextEtchData& etch, QWidget* parent)
{
    CPartNumParams dialog(etch, parent);
    if (dialog.DoModal() != kIdOk)
        return false;
    // The caller's record is written only here, so leaving the dialog in any other way keeps it
    // unchanged.
    etch = dialog.Result();
    return true;
}

} // namespace tarnex::ui
