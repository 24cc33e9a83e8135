#pragma once

// One field of a record as its files name it: the name and the member. A record keeps its fields
// in one table of rows in file order, and its archive, XML writer and XML reader all walk that
// table, so a field is named once. Standard C++ only and header-only.

#include <cstdint>
#include <variant>

template <class Record> struct CFieldRow {
    const char* Name;
    std::variant<int32_t Record::*, double Record::*> Member;
};

// Calls f(name, field) for each row of `rows` with the field of `record` (const when the record is).
template <class Record, class Rows, class F> void ForEachFieldRow(Record& record, const Rows& rows, F&& f)
{
    for (const auto& row : rows)
        std::visit([&](auto member) { f(row.Name, record.*member); }, row.Member);
}
