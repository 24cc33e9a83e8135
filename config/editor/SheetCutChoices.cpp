#include "config/editor/SheetCutChoices.h"

#include "config/ConfigData.h"

namespace tarnex::config {

std::vector<CString> SheetCutProcesses(const CConfigData& config)
{
    std::vector<CString> entries{u"Default"};
    for (const CString& name : config.ProcessNames)
        entries.push_back(name);
    return entries;
}

std::vector<CString> StartOfCutCodes(const CConfigData& config)
{
    std::vector<CString> codes;
    if (config.IsFullFeatureControl())
        codes = {u"G84", u"G85"};
    else if (config.MacroExecutor)
        codes = {u"G84 T1", u"G84 T3"};
    else
        return {u"G84"};
    if (config.RapidPierce)
        codes.push_back(u"G84 T2");
    return codes;
}

int ClampedCodeIndex(int code, const std::vector<CString>& codes)
{
    return code >= 0 && code < int(codes.size()) ? code : 0;
}

} // namespace tarnex::config
