/*
 * Moves values between a dialog's controls and its variables, in the direction SaveAndValidate
 * gives: false fills the controls, true reads them back. Each DDX function also stores on the
 * control what it showed and the value behind it, so that a control the user did not edit gives
 * back the exact value instead of the rounded text. The DDV functions check a value already read.
 * A refusal shows a message, puts the focus on the control prepared last and throws, so a check
 * belongs directly after the exchange of its own control.
 */
#include "platform/ui/DataExchange.h"

#include "platform/Numbers.h"
#include "platform/Printf.h"
#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"
#include "platform/ui/DialogBase.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <string>

namespace tarnex::ui {

namespace {

// Longest text an edit's exchange reads.
constexpr int kMaxEditText = 640;

QLineEdit* Edit(CDataExchange& dx, int id)
{
    // A wrong id or control type is a programming error and throws logic_error, unlike bad input,
    // which goes through Fail.
    QLineEdit* edit = qobject_cast<QLineEdit*>(dx.PrepareCtrl(id));
    if (!edit)
        throw std::logic_error("control " + std::to_string(id) + " is not an edit");
    return edit;
}

// Serves the number exchanges only; the CString exchange reads the whole text.
std::string EditText(QLineEdit* edit) { return edit->text().left(kMaxEditText).toStdString(); }

// What a control showed at its last exchange (its text, list index or check state) and the
// value that exchange showed or read.
constexpr const char* kExchanged = "tarnexExchanged";

QVariant ShownState(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentIndex();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return int(box->checkState());
    // Other kinds of control give an invalid variant, so their state compares as equal every time.
    return {};
}

void Remember(QWidget* control, const QVariant& state, const QVariant& value)
{
    control->setProperty(kExchanged, QVariantList{state, value});
}
void Remember(QWidget* control, const QVariant& value) { Remember(control, ShownState(control), value); }

// The value of the last exchange while the control still shows what that exchange left there.
std::optional<QVariant> Unchanged(QWidget* control, const QVariant& state)
{
    // A control that has not been exchanged yet has no such property, which gives an empty list
    // and counts as changed.
    const QVariantList was = control->property(kExchanged).toList();
    if (was.size() != 2 || was[0] != state)
        return std::nullopt;
    return was[1];
}
std::optional<QVariant> Unchanged(QWidget* control) { return Unchanged(control, ShownState(control)); }

// A radio group is remembered by its first button as the index of the checked one.
int CheckedIndex(const std::vector<QAbstractButton*>& group)
{
    // Stays -1 when no button is checked.
    int index = -1;
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            index = int(i);
    return index;
}

// %1 and %2 of the message replaced by the two texts.
CString WithLimits(int messageId, const CString& low, const CString& high)
{
    std::u16string text = TableText(messageId).Str();
    for (auto [mark, with] : {std::pair{u"%1", &low}, std::pair{u"%2", &high}}) {
        const size_t at = text.find(mark);
        if (at != std::u16string::npos)
            text.replace(at, 2, with->Str());
    }
    return CString(std::move(text));
}

CString Fixed(double value, int decimals) { return CString(FormatFixed(value, decimals)); }

void FailFloatRange(CDataExchange& dx, float minimum, float maximum, int decimals)
{
    dx.Message(WithLimits(kEnterNumberBetween, Fixed(minimum, decimals), Fixed(maximum, decimals)),
               MessageKind::warning);
    dx.Fail();
}

} // namespace

QWidget* CDataExchange::PrepareCtrl(int id)
{
    QWidget* control = Host.Control(id);
    if (!control)
        throw std::logic_error("no control with id " + std::to_string(id));
    // Set only once the control is found; this is the control that Fail will focus.
    last_ = control;
    return control;
}

void CDataExchange::Fail()
{
    if (last_) {
        last_->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(last_))
            edit->selectAll();
    }
    // Fail does not return, and callers rely on that: the lines after a failed scan would
    // otherwise store a bad value.
    throw CExchangeFailure{};
}

void CDataExchange::Message(const CString& text, MessageKind kind) { Host.Interaction().ShowMessage(text, kind); }

// The stored value is invalid, yet ShowsExchangedValue still answers true, since it asks only
// whether the state matches.
void MarkExchanged(QWidget* control) { Remember(control, QVariant()); }

bool ShowsExchangedValue(QWidget* control) { return Unchanged(control).has_value(); }

void DDX_Text(CDataExchange& dx, int id, int& value)
{
    QLineEdit* edit = Edit(dx, id);
    if (!dx.SaveAndValidate) {
        edit->setText(QString::fromStdString(FormatInt(value)));
        Remember(edit, value);
        return;
    }
    if (const auto was = Unchanged(edit)) {
        value = was->toInt();
        return;
    }
    const std::string text = EditText(edit);
    int64_t v = 0;
    size_t used = 0;
    // The range is tested in 64 bits before the value is narrowed, so 2147483648 is refused
    // instead of wrapping to a negative number.
    bool ok = ScanInteger(text, v, &used) && v >= INT32_MIN && v <= INT32_MAX;
    // Blanks and tabs may follow the number, anything else refuses the text: "12 " reads as 12,
    // "12x" fails.
    for (size_t i = used; ok && i < text.size(); ++i)
        ok = text[i] == ' ' || text[i] == '\t';
    if (!ok) {
        dx.Message(TableText(kEnterInteger), MessageKind::warning);
        dx.Fail();
    }
    value = int(v);
    Remember(edit, value);
}

void DDX_Text(CDataExchange& dx, int id, CString& value)
{
    QLineEdit* edit = Edit(dx, id);
    // When the text is unedited the variable is left untouched, not set again from a stored copy
    // as the number exchanges do.
    if (!dx.SaveAndValidate)
        edit->setText(QString::fromStdU16String(value.Str()));
    else if (!Unchanged(edit))
        value = CString(edit->text().toStdU16String());
    // The text is the value: what it reads is what was shown.
    Remember(edit, QVariant());
}

void DDX_Check(CDataExchange& dx, int id, int& value)
{
    auto* box = qobject_cast<QCheckBox*>(dx.PrepareCtrl(id));
    if (!box)
        throw std::logic_error("control " + std::to_string(id) + " is not a check box");
    if (dx.SaveAndValidate) {
        // A value other than 0, 1 or 2 is shown as unchecked, but comes back as it was if the box
        // is not touched.
        if (const auto was = Unchanged(box)) {
            value = was->toInt();
            return;
        }
        // Spelled out because Qt numbers these states the other way round: its Checked is 2 and
        // PartiallyChecked is 1, while the variable uses 1 for checked and 2 for partial.
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    } else {
        if (value == 2)
            box->setTristate(true);
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    Remember(box, value);
}

void DDX_Radio(CDataExchange& dx, int id, int& value)
{
    dx.PrepareCtrl(id);
    const std::vector<QAbstractButton*>* group = dx.Host.RadioGroup(id);
    if (!group)
        throw std::logic_error("control " + std::to_string(id) + " does not start a radio group");
    QAbstractButton* first = group->empty() ? nullptr : group->front();
    if (dx.SaveAndValidate) {
        const int checked = CheckedIndex(*group);
        // An empty group has no first button to remember anything on, so it reads as -1 each time.
        if (const auto was = first ? Unchanged(first, checked) : std::nullopt) {
            value = was->toInt();
            return;
        }
        value = checked;
        if (first)
            Remember(first, checked, value);
        return;
    }
    for (size_t i = 0; i < group->size(); ++i) {
        // Unchecking needs the group's exclusivity off for a moment, else the last one stays.
        QAbstractButton* b = (*group)[i];
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(int(i) == value);
        b->setAutoExclusive(exclusive);
    }
    if (first)
        Remember(first, CheckedIndex(*group), value);
}

void DDX_CBIndex(CDataExchange& dx, int id, int& value)
{
    auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
    if (!combo)
        throw std::logic_error("control " + std::to_string(id) + " is not a combo box");
    if (dx.SaveAndValidate) {
        if (const auto was = Unchanged(combo)) {
            value = was->toInt();
            return;
        }
        value = combo->currentIndex();
    } else {
        // An index outside the list shows no selection, but the original is what gets remembered:
        // 7 in a list of five items reads back as 7 unless the user picks something.
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
    }
    Remember(combo, value);
}

void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum)
{
    // Both limits are allowed, and nothing is checked while the controls are being filled.
    if (!dx.SaveAndValidate || (value >= minimum && value <= maximum))
        return;
    dx.Message(WithLimits(kEnterIntegerBetween, CString(FormatInt(minimum)), CString(FormatInt(maximum))),
               MessageKind::warning);
    dx.Fail();
}

void DDX_TextFloatFmt(CDataExchange& dx, int id, float& value, int decimals)
{
    // Every float fits a double exactly, so the detour returns an unedited value bit for bit.
    double v = value;
    DDX_TextDoubleFmt(dx, id, v, decimals);
    if (dx.SaveAndValidate)
        value = float(v);
}

void DDX_TextDoubleFmt(CDataExchange& dx, int id, double& value, int decimals)
{
    QLineEdit* edit = Edit(dx, id);
    if (!dx.SaveAndValidate) {
        edit->setText(QString::fromStdString(FormatFixed(value, decimals)));
        Remember(edit, value);
        return;
    }
    // With 3 decimals 0.12341 shows as 0.123; unedited it reads back as 0.12341, so opening and
    // confirming a dialog loses no digits.
    if (const auto was = Unchanged(edit)) {
        value = was->toDouble();
        return;
    }
    double v = 0;
    if (!ScanDouble(EditText(edit), v)) {
        dx.Message(TableText(kEnterNumber), MessageKind::warning);
        dx.Fail();
    }
    value = v;
    Remember(edit, value);
}

void DDV_MinMaxFloatPretty(CDataExchange& dx, float value, float minimum, float maximum, int decimals)
{
    // Swapped limits are reported in both directions but do not stop the call; on reading, the
    // test below then refuses any ordinary number.
    if (minimum > maximum)
        dx.Message(u"DDV_MinMaxFloatPretty has minVal > maxVal", MessageKind::information);
    if (dx.SaveAndValidate && (value < minimum || value > maximum))
        FailFloatRange(dx, minimum, maximum, decimals);
}

void DDV_MinMaxFlt(CDataExchange& dx, float value, float minimum, float maximum, int decimals)
{
    if (minimum > maximum)
        dx.Message(u"DDV_MinMaxFlt has minVal > maxVal", MessageKind::information);
    if (!dx.SaveAndValidate)
        return;
    // One unit of the last decimal shown is the tolerance, so that a limit rounded for display can
    // be typed in. With a maximum of 10 and 2 decimals it is 0.01: 10.005 passes and 10.02 fails.
    // A value let through this way is not pulled back to the limit.
    double t = 1;
    for (int i = 0; i < decimals; ++i)
        t /= 10;
    if (value <= minimum - t || value >= maximum + t)
        FailFloatRange(dx, minimum, maximum, decimals);
}

void IntFailMinMaxWithFormat(CDataExchange& dx, int minimum, int maximum, const char16_t* format, int messageId)
{
    // The missing format is reported even while the controls are being filled, before the
    // direction is looked at.
    if (!format) {
        dx.Message(u"IntFailMinMaxWithFormat has lpszFormat == NULL", MessageKind::information);
        format = u"%d";
    }
    if (!dx.SaveAndValidate)
        return;
    const FormatArg low[] = {FormatArg(minimum)}, high[] = {FormatArg(maximum)};
    dx.Message(WithLimits(messageId, CString(FormatPrintf(format, low)), CString(FormatPrintf(format, high))),
               MessageKind::warning);
    dx.Fail();
}

void DDV_FailWithMessage(CDataExchange& dx, int v1, int v2, int v3, int v4, int messageId)
{
    // No value is tested here: the caller has already decided on the refusal, and the four numbers
    // only fill the message's format in order.
    if (!dx.SaveAndValidate)
        return;
    const std::string format(StringTableText(messageId));
    const FormatArg args[] = {FormatArg(v1), FormatArg(v2), FormatArg(v3), FormatArg(v4)};
    dx.Message(CString(FormatPrintf(CString(format).View(), args)), MessageKind::warning);
    dx.Fail();
}

int ToDisplayWhole(int value, double factor) { return int(value * factor + 0.5); }

// Rounded as well, so different shown numbers can give the same value: at 25.4 both 51 and 52
// become 2.
int FromDisplayWhole(int shown, double factor) { return int(shown / factor + 0.5); }

CString UnitsLabel(bool metric) { return CString::FromUtf8(std::string(StringTableText(metric ? 7074 : 7075))); }

} // namespace tarnex::ui
