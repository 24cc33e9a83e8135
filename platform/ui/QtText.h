#pragma once

#include "platform/CString.h"

#include <QString>

// Our strings and Qt's hold the same UTF-16 text: the windows hand it across with these.
namespace tarnex {

inline QString Q(const CString& s) { return QString::fromStdU16String(s.Str()); }
inline CString C(const QString& s) { return CString(s.toStdU16String()); }

} // namespace tarnex
