/*
 * Turns a list of row descriptions into the controls of a form and moves values between those
 * controls and the members the rows point at. BuildRows creates the widgets, and the later steps
 * find them again by row id or by object names made from it. ExchangeRow carries one row either
 * way, as the exchange's SaveAndValidate says, converting lengths between stored and display
 * units. WatchRows and SaveTypedRowsOnLeave run saving exchanges while the user works, and
 * ApplyRowRules brings visibility, enabling and changing captions up to date. The rows hold
 * pointers, so the members must outlive the controls' handlers.
 */
#include "platform/ui/FormRows.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>

namespace tarnex::ui {

namespace {

template <class T> T& MemberAs(const CFormRow& row)
{
    // Two mistakes end here: a member of another type, for which get_if gives null, and a pointer
    // of the right type that is itself null. Both are errors in the form's description, not in
    // what the user typed, hence logic_error.
    T* const* member = std::get_if<T*>(&row.Member);
    if (!member || !*member)
        throw std::logic_error("form row " + std::to_string(row.Id) + " has no member of its kind");
    return **member;
}

// The widget that holds the row's control in the grid: the control, or the box of a radio row.
QWidget* Holder(CExchangeHost& host, const CFormRow& row)
{
    QWidget* control = host.Control(row.Id);
    // BuildRows puts a group's buttons in a box of their own, so showing or hiding the parent acts
    // on all the choices together.
    if (control && row.Kind == FormKind::Radio)
        return control->parentWidget();
    return control;
}

QLabel* RowLabel(CExchangeHost& host, const char* kind, int id)
{
    // The names are those BuildRows gives, such as "label12" and "units12" for row 12. The result
    // is null for a row built without that label.
    return host.Window().findChild<QLabel*>(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(id));
}

// A hidden or disabled row is not checked, since the user could not correct a value refused there.
bool Checks(const CFormRow& row) { return row.Range != FormRange::None && row.IsShown() && row.IsEnabled(); }

// Whether a saving exchange finds the row's control changed since it was last exchanged.
bool Typed(CDataExchange& dx, const CFormRow& row)
{
    QWidget* control = dx.Host.Control(row.Id);
    return dx.SaveAndValidate && control && !ShowsExchangedValue(control);
}

void ExchangeFloat(CDataExchange& dx, const CFormRow& row, bool metric)
{
    const double factor = row.UnitFactor(metric);
    const int decimals = row.Decimals(metric);
    double shown = 0;
    // The member may be a float or a double. Anything else ends in MemberAs, which throws.
    if (auto* f = std::get_if<float*>(&row.Member); f && *f)
        shown = double(float(**f * factor));
    else
        shown = MemberAs<double>(row) * factor;
    // A length nobody typed stays as it was read, not as it comes back from its display units.
    const bool typed = Typed(dx, row);
    // Typed is asked before this call, while the previous exchange is still the last one the
    // control is compared with.
    DDX_TextDoubleFmt(dx, row.Id, shown, decimals);
    if (!dx.SaveAndValidate)
        return;
    // The limits are stored in the member's units and scaled like the value: with a factor of
    // 25.4, limits of 1 and 10 are checked as 25.4 and 254. The check comes before the member is
    // written, so a refused value does not reach it.
    if (Checks(row) && !ShownValueFits(row, shown, metric)) {
        const float low = float(row.Min * factor), high = float(row.Max * factor);
        if (row.Range == FormRange::Exact)
            DDV_MinMaxFloatPretty(dx, float(shown), low, high, decimals);
        else
            DDV_MinMaxFlt(dx, float(shown), low, high, decimals);
    }
    if (!typed)
        return;
    // Undoes the scaling above: with a factor of 25.4, a typed 50.8 is stored as 2.
    if (auto* f = std::get_if<float*>(&row.Member); f && *f)
        **f = float(shown / factor);
    else
        MemberAs<double>(row) = shown / factor;
}

void ExchangeInt(CDataExchange& dx, const CFormRow& row, bool metric)
{
    // An unsigned member is exchanged as a whole number: a negative one typed wraps to a value far
    // above any limit, which the page's own check refuses.
    if (auto* u = std::get_if<uint32_t*>(&row.Member); u && *u) {
        int shown = int(**u);
        CFormRow asInt = row;
        // The copied row points at the local int, so the call below takes the int path and does
        // not come back to this branch. When loading, or when nothing was typed, the local is
        // unchanged and the member gets its own value back.
        asInt.Member = &shown;
        ExchangeInt(dx, asInt, metric);
        **u = uint32_t(shown);
        return;
    }
    int& value = MemberAs<int>(row);
    const double factor = row.UnitFactor(metric);
    // A factor of exactly 1 skips the conversion both ways, so plain counts are not rounded.
    int shown = factor == 1.0 ? value : ToDisplayWhole(value, factor);
    const bool typed = Typed(dx, row);
    DDX_Text(dx, row.Id, shown);
    if (!dx.SaveAndValidate)
        return;
    if (Checks(row)) {
        const int low = int(row.Min), high = int(row.Max);
        // The limits go through the same rounding as the value, so a member sitting on its limit
        // is not refused for how it is displayed.
        DDV_MinMaxInt(dx, shown, factor == 1.0 ? low : ToDisplayWhole(low, factor),
                      factor == 1.0 ? high : ToDisplayWhole(high, factor));
    }
    // Converting to whole display units and back can lose precision, so an untouched field must
    // not write its member.
    if (typed)
        value = factor == 1.0 ? shown : FromDisplayWhole(shown, factor);
}

} // namespace

namespace {
// How far a group's choices stand in from its caption.
constexpr int kFormChoiceIndent = 18;
} // namespace

void BuildRows(CExchangeHost& host, QGridLayout& grid, const std::vector<CFormRow>& rows, bool metric)
{
    QWidget* window = &host.Window();
    // An empty grid still reports one row.
    int at = grid.count() == 0 ? 0 : grid.rowCount();
    for (const CFormRow& row : rows) {
        QWidget* control = nullptr;
        QWidget* holder = nullptr;
        switch (row.Kind) {
        case FormKind::Float:
        case FormKind::Int:
        case FormKind::Text: {
            auto* edit = new QLineEdit(window);
            edit->setReadOnly(row.ReadOnly);
            // A read-only field is also disabled, and ApplyRowRules keeps it so when it enables
            // the rest of the row.
            edit->setEnabled(!row.ReadOnly);
            control = holder = host.AddControl(row.Id, edit);
            break;
        }
        case FormKind::Check:
            control = holder = host.AddControl(row.Id, new QCheckBox(Q(row.ShownLabel()), window));
            break;
        case FormKind::Combo: {
            auto* combo = new QComboBox(window);
            for (const CString& choice : row.Choices)
                combo->addItem(Q(choice));
            control = holder = host.AddControl(row.Id, combo);
            break;
        }
        case FormKind::Radio: {
            holder = new QWidget(window);
            // The choices get a box of their own, whose parent link Holder relies on to find it
            // from a button.
            holder->setObjectName(QStringLiteral("group%1").arg(row.Id));
            auto* box = new QVBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            std::vector<std::pair<int, QAbstractButton*>> buttons;
            for (size_t i = 0; i < row.Choices.size(); ++i) {
                auto* button = new QRadioButton(Q(row.Choices[i]), holder);
                box->addWidget(button);
                buttons.emplace_back(row.ChoiceId(i), button);
            }
            host.AddRadioGroup(buttons);
            // The first button stands for the group as the label's buddy; a group without choices
            // has none.
            control = buttons.empty() ? nullptr : buttons.front().second;
            break;
        }
        }
        if (row.Kind == FormKind::Check) {
            // A check box carries its own caption, so it spans the label and control columns and
            // gets no separate label.
            grid.addWidget(holder, at, 0, 1, 2);
        } else if (row.Kind == FormKind::Radio && !row.Label.IsEmpty()) {
            // A group's caption above its choices, which start under it a little in: long choices
            // then have the row's whole width, and the caption does not widen the label column.
            auto* label = new QLabel(Q(row.ShownLabel()), window);
            label->setObjectName(QStringLiteral("label%1").arg(row.Id));
            label->setBuddy(control);
            grid.addWidget(label, at++, 0, 1, 3);
            holder->layout()->setContentsMargins(kFormChoiceIndent, 0, 0, 0);
            grid.addWidget(holder, at, 0, 1, 3);
        } else {
            if (!row.ShownLabel().IsEmpty()) {
                auto* label = new QLabel(Q(row.ShownLabel()), window);
                label->setObjectName(QStringLiteral("label%1").arg(row.Id));
                label->setBuddy(control);
                grid.addWidget(label, at, 0);
            }
            // The control stays in column 1 even without a label, so it lines up with the rows
            // around it.
            grid.addWidget(holder, at, 1);
        }
        if (row.HasUnitText()) {
            auto* units = new QLabel(Q(row.UnitLabel(metric)), window);
            units->setObjectName(QStringLiteral("units%1").arg(row.Id));
            grid.addWidget(units, at, 2);
        }
        ++at;
    }
}

void WatchRows(CExchangeHost& host, const std::vector<CFormRow>& rows, bool metric)
{
    for (const CFormRow& row : rows) {
        if (row.Kind == FormKind::Float || row.Kind == FormKind::Int || row.Kind == FormKind::Text) {
            // Fields being typed in get no exchange here, as a half-typed number would be checked
            // at each key. Choices are complete at once and are exchanged in the handler below.
            host.WatchChanges(row.Id);
            continue;
        }
        // The rows are copied: the handler lives as long as the controls.
        auto choice = [&host, row, metric] {
            // The host is captured by reference and must outlive the handler; metric is fixed at
            // the value it had when the rows were watched.
            CDataExchange dx(host, true);
            try {
                ExchangeRow(dx, row, metric);
            } catch (const CExchangeFailure&) {
                // A refused choice ends here, before the controls are updated from it.
                return;
            }
            host.UpdateControls();
        };
        if (row.Kind == FormKind::Radio) {
            // Each button is watched under its own id, but they share one handler that exchanges
            // the whole group.
            for (size_t i = 0; i < row.Choices.size(); ++i)
                host.WatchChanges(row.ChoiceId(i), choice);
        } else {
            host.WatchChanges(row.Id, choice);
        }
    }
}

void SaveTypedRowsOnLeave(CExchangeHost& host, const std::vector<CFormRow>& rows, std::function<bool()> metric,
                          std::function<void()> edited)
{
    for (const CFormRow& row : rows) {
        if (row.Kind != FormKind::Float && row.Kind != FormKind::Int)
            continue;
        auto* edit = host.ControlAs<QLineEdit>(row.Id);
        // Rows without a line edit under their id are passed over, so a list may name rows this
        // window did not build.
        if (!edit)
            continue;
        // textEdited comes from the user's typing and not from setText, so filling the form does
        // not count as editing. The window is the connection's context, which ends the connection
        // when the window goes.
        if (edited)
            QObject::connect(edit, &QLineEdit::textEdited, &host.Window(), edited);
        // Runs when the user presses Enter or leaves the field. The units are asked for at that
        // moment, so a switch made after connecting is respected.
        QObject::connect(edit, &QLineEdit::editingFinished, &host.Window(), [&host, row, metric] {
            CDataExchange dx(host, true);
            try {
                ExchangeRow(dx, row, metric());
            } catch (const CExchangeFailure&) {}
        });
    }
}

void ExchangeRow(CDataExchange& dx, const CFormRow& row, bool metric)
{
    switch (row.Kind) {
    case FormKind::Float:
        ExchangeFloat(dx, row, metric);
        break;
    case FormKind::Int:
        ExchangeInt(dx, row, metric);
        break;
    case FormKind::Check:
        if (auto* b = std::get_if<bool*>(&row.Member); b && *b) {
            // DDX_Check works on an int, so a bool goes through a local one. When loading, the
            // write afterwards gives the member the value it had.
            int value = **b ? 1 : 0;
            DDX_Check(dx, row.Id, value);
            **b = value != 0;
        } else {
            DDX_Check(dx, row.Id, MemberAs<int>(row));
        }
        break;
    case FormKind::Radio:
        DDX_Radio(dx, row.Id, MemberAs<int>(row));
        break;
    case FormKind::Combo:
        DDX_CBIndex(dx, row.Id, MemberAs<int>(row));
        break;
    case FormKind::Text:
        DDX_Text(dx, row.Id, MemberAs<CString>(row));
        break;
    }
}

void ExchangeRows(CDataExchange& dx, const std::vector<CFormRow>& rows, bool metric)
{
    // Rows go in list order, and a failure leaves the loop at once: if the third row is refused
    // while saving, the first two may already be stored.
    for (const CFormRow& row : rows)
        ExchangeRow(dx, row, metric);
}

void ApplyRowRules(CExchangeHost& host, const std::vector<CFormRow>& rows)
{
    for (const CFormRow& row : rows) {
        const bool shown = row.IsShown(), enabled = row.IsEnabled();
        QWidget* holder = Holder(host, row);
        for (QWidget* w : {holder, static_cast<QWidget*>(RowLabel(host, "label", row.Id)),
                           static_cast<QWidget*>(RowLabel(host, "units", row.Id))}) {
            // A row may have no units or no separate label, and those lookups give null.
            if (!w)
                continue;
            w->setVisible(shown);
            // A value only shown keeps its control out of reach; its label and units read as the others'.
            w->setEnabled(enabled && !(w == holder && row.ReadOnly));
        }
        // Only captions that can change are set again; the others keep the text BuildRows gave
        // them.
        if (row.LabelOf)
            if (QLabel* label = RowLabel(host, "label", row.Id))
                label->setText(Q(row.LabelOf()));
    }
}

} // namespace tarnex::ui
