#pragma once

#include "platform/CString.h"
#include "platform/StringTable.h"

#include <QString>

// Our strings and Qt's hold the same UTF-16 text: the windows hand it across with these.
namespace tarnex {

inline QString Q(const CString& s) { return QString::fromStdU16String(s.Str()); }
inline CString C(const QString& s) { return CString(s.toStdU16String()); }
// The string table's text of an id, for a window.
inline QString QTableText(int id)
{
    const std::string_view text = StringTableText(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace tarnex
