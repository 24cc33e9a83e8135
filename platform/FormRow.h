#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

// A page or dialog that is mostly fields describes each field as a row: which control, its label,
// the member it shows, how it converts with the display units, its range and decimals, and when
// it is enabled and shown. The page model returns its rows; the widget side builds its controls
// and runs the exchange from the same rows, so the rules are tested without a window.
namespace tarnex {

enum class FormKind {
    Float, // an edit of a float or double member
    Int,   // an edit of a whole number (an int or an unsigned 32-bit member)
    Check, // a check box: 0, 1 (2 for a third state), or a bool member
    Radio, // a group of radio buttons: the index of the checked one, -1 for none
    Combo, // a drop-down list: the index of its selection, -1 for none
    Text,  // an edit of a text
};

// How a value kept in inches (or inches per minute) is shown: times 25.4 with metric display.
enum class FormUnits { None, Length, Feed };

// How the range is checked when the row is saved, on the shown value against the limits times
// the unit factor.
enum class FormRange {
    None,
    Exact,       // both limits allowed, nothing beyond
    LastDecimal, // passes values within one unit of the last shown decimal beyond a limit
};

// The member a row exchanges; it belongs to the page model, which outlives its rows.
using FormMember = std::variant<std::monostate, float*, double*, int*, CString*, uint32_t*, bool*>;

struct CFormRow {
    int Id = 0;
    // The label in front of the control; a check box carries it as its own text.
    CString Label = {};
    FormKind Kind = FormKind::Float;
    FormMember Member = {};
    FormUnits Units = FormUnits::None;
    // Limits in the member's own units (inches, inches per minute).
    FormRange Range = FormRange::None;
    double Min = 0;
    double Max = 0;
    // Decimals of a Float row; a row without units shows DecimalsInch in both displays.
    int DecimalsInch = 3;
    int DecimalsMm = 2;
    // The items of a Combo, the buttons of a Radio.
    std::vector<CString> Choices = {};
    // Ids of a Radio's buttons; when empty they follow the row's id: Id, Id + 1, ...
    std::vector<int> ChoiceIds = {};
    // Rules the page evaluates from its members; an empty rule means always.
    std::function<bool()> Enabled = {};
    std::function<bool()> Shown = {};
    // The box of the page the row stands in; a page lays its rows out group by group, by name.
    CString Group = {};
    // A page whose members hold its own display units names their units itself, in place of the
    // text `Units` gives.
    std::function<CString()> UnitText = {};
    // A label that follows the page's values, in place of `Label`.
    std::function<CString()> LabelOf = {};
    // A value only shown: its control takes no typing.
    bool ReadOnly = false;

    int Decimals(bool metric) const { return metric && Units != FormUnits::None ? DecimalsMm : DecimalsInch; }
    double UnitFactor(bool metric) const { return metric && Units != FormUnits::None ? 25.4 : 1.0; }
    int ChoiceId(size_t index) const { return index < ChoiceIds.size() ? ChoiceIds[index] : Id + int(index); }
    bool IsEnabled() const { return !Enabled || Enabled(); }
    bool IsShown() const { return !Shown || Shown(); }
    CString ShownLabel() const { return LabelOf ? LabelOf() : Label; }
    bool HasUnitText() const { return UnitText || Units != FormUnits::None; }
    // The text after the control.
    CString UnitLabel(bool metric) const;
};

// The common kinds of row, for pages and dialogs alike.
inline CFormRow CheckRow(int id, const CString& label, int* member, std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id, .Label = label, .Kind = FormKind::Check, .Member = member, .Enabled = std::move(enabled)};
}

inline CFormRow ComboRow(int id, const CString& label, int* member, std::vector<CString> choices,
                         std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Combo,
                    .Member = member,
                    .Choices = std::move(choices),
                    .Enabled = std::move(enabled)};
}

// Radio buttons under a group label; `ids` are the buttons' ids when they do not follow the row's.
inline CFormRow RadioRow(int id, const CString& label, int* member, std::vector<CString> choices,
                         std::vector<int> ids = {}, std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Radio,
                    .Member = member,
                    .Choices = std::move(choices),
                    .ChoiceIds = std::move(ids),
                    .Enabled = std::move(enabled)};
}

// Radio buttons without a label of their own (the page's frame names them).
inline CFormRow RadioRow(int id, int* member, std::vector<CString> choices, std::vector<int> ids = {})
{
    return RadioRow(id, CString(), member, std::move(choices), std::move(ids));
}

// A length in inches, shown in the display unit with 3 decimals in inch and 2 in millimetres.
inline CFormRow LengthRow(int id, const CString& label, float* member, std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Float,
                    .Member = member,
                    .Units = FormUnits::Length,
                    .Enabled = std::move(enabled)};
}

// The same, checked against exact limits in inches.
inline CFormRow LengthRow(int id, const CString& label, float* member, double min, double max,
                          std::function<bool()> enabled = {})
{
    CFormRow row = LengthRow(id, label, member, std::move(enabled));
    row.Range = FormRange::Exact;
    row.Min = min;
    row.Max = max;
    return row;
}

// A number without units (seconds, a tolerance factor), the same in both displays, checked
// against exact limits.
inline CFormRow PlainRow(int id, const CString& label, float* member, int decimals, double min, double max,
                         std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Float,
                    .Member = member,
                    .Range = FormRange::Exact,
                    .Min = min,
                    .Max = max,
                    .DecimalsInch = decimals,
                    .DecimalsMm = decimals,
                    .Enabled = std::move(enabled)};
}

// A whole number; limits checked only when given.
inline CFormRow WholeRow(int id, const CString& label, int* member, FormUnits units = FormUnits::None,
                         std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Int,
                    .Member = member,
                    .Units = units,
                    .Enabled = std::move(enabled)};
}

inline CFormRow WholeRow(int id, const CString& label, int* member, std::function<bool()> enabled)
{
    return WholeRow(id, label, member, FormUnits::None, std::move(enabled));
}

inline CFormRow WholeRow(int id, const CString& label, int* member, int min, int max)
{
    CFormRow row = WholeRow(id, label, member);
    row.Range = FormRange::Exact;
    row.Min = min;
    row.Max = max;
    return row;
}

inline CFormRow TextRow(int id, const CString& label, CString* member, std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id, .Label = label, .Kind = FormKind::Text, .Member = member, .Enabled = std::move(enabled)};
}

// The rows of `group`, in their order.
std::vector<CFormRow> RowsOf(const std::vector<CFormRow>& rows, const CString& group);

// Whether a value as shown passes the row's range (the limits times the unit factor, compared
// as the edit's float): always for a row without a range.
bool ShownValueFits(const CFormRow& row, double shown, bool metric);

// The text after a row's control: "in." or "mm." for lengths, "ipm" or "mm./min." for feeds,
// none without units.
CString FormUnitsLabel(FormUnits units, bool metric);

} // namespace tarnex
