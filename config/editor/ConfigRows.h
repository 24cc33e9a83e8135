#pragma once

#include "platform/FormRow.h"

#include <functional>
#include <utility>

// The kinds of row the configuration pages are made of.
namespace tarnex::config {

inline CFormRow CheckRow(int id, const CString& label, int* member, std::function<bool()> enabled = {})
{
    return CFormRow{.Id = id, .Label = label, .Kind = FormKind::Check, .Member = member, .Enabled = std::move(enabled)};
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

} // namespace tarnex::config
