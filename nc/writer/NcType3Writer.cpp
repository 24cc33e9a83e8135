// Machine type 3: an older control that takes the standoff words M45 and M68 wherever a path asks.
#include "nc/writer/NcDialectWriter.h"

namespace tarnex::nc {

CString CNcType3Writer::StandoffWords(bool m45, bool m68, const CConfigData&) const
{
    return CString(m45 ? u"M45" : u"") + CString(m68 ? u"M68" : u"");
}

} // namespace tarnex::nc
