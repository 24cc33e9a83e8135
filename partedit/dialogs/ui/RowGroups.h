#pragma once

#include "platform/FormRow.h"

#include <initializer_list>
#include <vector>

namespace tarnex::ui {

// The rows of the ids, in the order of the ids: the part of a dialog's rows that one group lays out.
inline std::vector<CFormRow> PickRows(const std::vector<CFormRow>& rows, std::initializer_list<int> ids)
{
    std::vector<CFormRow> picked;
    for (int id : ids)
        for (const CFormRow& row : rows)
            if (row.Id == id)
                picked.push_back(row);
    return picked;
}

} // namespace tarnex::ui
