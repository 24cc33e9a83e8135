#pragma once

#include "nc/writer/NcWriterServices.h"
#include "platform/CString.h"
#include "platform/StringTable.h"

#include <algorithm>

// Small text helpers of the NC writer's files.
namespace tarnex::nc {

inline CString TableText(int id) { return CString(tarnex::StringTableText(id)); }

// The file name of a path: the text after its last "/" or "\".
inline CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return path.Mid(slash + 1);
}

// The file name without its extension.
inline CString FileStemOf(const CString& path)
{
    const CString name = FileNameOf(path);
    const int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

// Where the file name's own extension starts, or -1: a dot in a folder name is not one.
inline int ExtensionStart(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    const int dot = path.ReverseFind(u'.');
    return dot > slash ? dot : -1;
}

// "%B %d, %Y   %I:%M %p" in English whatever the locale; `period` puts a period for the colon, as
// older controls want.
CString FormatDate(const CNcDateTime& t, bool period);

} // namespace tarnex::nc
