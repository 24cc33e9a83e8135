// Machine type 3: an older control that takes the standoff words M45 and M68 wherever a path asks,
// the speed gas and the auxiliary cut variables of each process where configured, and ends each
// part's outline with its part counter and the gas between parts.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"
#include "process/library/CutProcess.h"

namespace tarnex::nc {

CString CNcType3Writer::StandoffWords(bool m45, bool m68, const CConfigData&) const
{
    return CString(m45 ? u"M45" : u"") + CString(m68 ? u"M68" : u"");
}

void CNcType3Writer::WriteProcessVariables(INcMacroLines& writer, const CConfigData& config,
                                           const CCutProcess& process) const
{
    if (!config.InitAuxCutVariables)
        return;
    writer.AppendText(CString::Formatted(u"#%i=%i", 143, process.GetAuxPower()), true);
    writer.AppendText(CString::Formatted(u"#%i=%i", 142, process.GetAuxFrequency()), true);
    writer.AppendText(CString::Formatted(u"#%i=%i", 144, process.GetAuxDutyCycle()), true);
    writer.AppendText(CString::Formatted(u"#%i=%i", 136, process.GetAuxFeedrate()), true);
}

bool CNcType3Writer::WriteOutlineEnd(INcMacroLines& writer, const CConfigData& config) const
{
    if (config.M100PartCounter)
        writer.AppendText(u"M100");
    writer.AppendText(config.SpeedGasBetweenParts ? u"M135" : u"M35", true);
    return true;
}

} // namespace tarnex::nc
