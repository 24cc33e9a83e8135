/*
 * Each helper fills in a CFormRow of one kind, binding a control id to a caller's variable. The
 * row keeps the pointer it is given, so the variable must outlive the row. Attributes a helper
 * does not set stay at the CFormRow defaults, and callers can still adjust the returned row, for
 * instance by setting Shown.
 */
#pragma once

#include "platform/FormRow.h"

#include <functional>
#include <initializer_list>
#include <vector>

// Short ways of writing the rows of panes and dialogs.
namespace tarnex::partedit::rows {

// An omitted predicate leaves Enabled as an empty function, so code that reads it must test it
// before calling.
inline CFormRow Check(int id, const char16_t* label, int* member, std::function<bool()> enabled = {})
{
    CFormRow r;
    r.Id = id;
    r.Label = label;
    r.Kind = FormKind::Check;
    r.Member = member;
    r.Enabled = std::move(enabled);
    return r;
}

inline CFormRow Combo(int id, const char16_t* label, int* member, std::vector<CString> choices,
                      std::function<bool()> enabled = {})
{
    CFormRow r;
    r.Id = id;
    r.Label = label;
    r.Kind = FormKind::Combo;
    r.Member = member;
    r.Choices = std::move(choices);
    r.Enabled = std::move(enabled);
    return r;
}

// The ids give the buttons their own control ids, in the order of the choices. Left out, ChoiceIds
// stays empty.
inline CFormRow Radio(int id, int* member, std::vector<CString> choices, std::vector<int> ids = {})
{
    CFormRow r;
    r.Id = id;
    r.Kind = FormKind::Radio;
    r.Member = member;
    r.Choices = std::move(choices);
    r.ChoiceIds = std::move(ids);
    return r;
}

// A length in inches, shown with 3 decimals or in millimetres with 2, checked against exact limits.
inline CFormRow Length(int id, const char16_t* label, float* member, double min, double max,
                       std::function<bool()> enabled = {})
{
    CFormRow r;
    r.Id = id;
    r.Label = label;
    r.Kind = FormKind::Float;
    r.Member = member;
    r.Units = FormUnits::Length;
    r.Range = FormRange::Exact;
    r.Min = min;
    r.Max = max;
    r.DecimalsInch = 3;
    r.DecimalsMm = 2;
    r.Enabled = std::move(enabled);
    return r;
}

// A number without units (seconds, a tolerance factor), the same in both displays.
inline CFormRow Plain(int id, const char16_t* label, float* member, int decimals, double min, double max,
                      std::function<bool()> enabled = {})
{
    CFormRow r;
    r.Id = id;
    r.Label = label;
    r.Kind = FormKind::Float;
    r.Member = member;
    // Units is left at its default here, which is what separates this row from Length; the one
    // decimals argument fills both display settings.
    r.Range = FormRange::Exact;
    r.Min = min;
    r.Max = max;
    r.DecimalsInch = decimals;
    r.DecimalsMm = decimals;
    r.Enabled = std::move(enabled);
    return r;
}

// A whole number; limits checked only when given.
inline CFormRow Integer(int id, const char16_t* label, int* member, std::function<bool()> enabled = {})
{
    CFormRow r;
    r.Id = id;
    r.Label = label;
    r.Kind = FormKind::Int;
    r.Member = member;
    r.Enabled = std::move(enabled);
    return r;
}

// Two trailing ints select this overload, a predicate the one above. It builds on that one without
// a predicate, so a row with limits has no enabling condition unless the caller adds it.
inline CFormRow Integer(int id, const char16_t* label, int* member, int min, int max)
{
    CFormRow r = Integer(id, label, member);
    r.Range = FormRange::Exact;
    r.Min = min;
    r.Max = max;
    return r;
}

inline CFormRow Text(int id, const char16_t* label, CString* member)
{
    CFormRow r;
    r.Id = id;
    r.Label = label;
    r.Kind = FormKind::Text;
    r.Member = member;
    return r;
}

} // namespace tarnex::partedit::rows
