#include "platform/FormRow.h"

#include "platform/StringTable.h"

#include <string>

namespace tarnex {

namespace {

CString Table(int id) { return CString::FromUtf8(std::string(StringTableText(id))); }

} // namespace

CString FormUnitsLabel(FormUnits units, bool metric)
{
    switch (units) {
    case FormUnits::None:
        return {};
    case FormUnits::Length:
        return Table(metric ? 7074 : 7075);
    case FormUnits::Feed:
        return metric ? Table(132) : CString(u"ipm");
    }
    return {};
}

} // namespace tarnex
