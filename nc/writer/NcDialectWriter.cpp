// The choice of a run's dialect writer, and what the families share unless they say otherwise.
#include "nc/writer/NcDialectWriter.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/CncWriter.h"

namespace tarnex::nc {

NcFamily NcFamilyOf(const CConfigData& c)
{
    if (IsMachine(c.MachineType, MachineKind::GenericPost))
        return NcFamily::Generic;
    if (IsMachine(c.MachineType, MachineKind::KVFiber))
        return NcFamily::Ve;
    if (IsMachine(c.MachineType, MachineKind::RV10_160i))
        return NcFamily::Type3;
    if (IsMachine(c.MachineType, MachineKind::RV70))
        return NcFamily::Type14;
    if (c.IsOlderControl())
        return NcFamily::Older;
    if (c.IsFullFeatureControl())
        return NcFamily::FullFeature;
    return NcFamily::Other;
}

NcDialect NcDialectOf(const CConfigData& config, bool fixture)
{
    if (fixture)
        return NcDialect::Macro;
    switch (NcFamilyOf(config)) {
    case NcFamily::Generic:
        return NcDialect::Generic;
    case NcFamily::Ve:
        return NcDialect::Ve;
    default:
        return NcDialect::Macro;
    }
}

std::unique_ptr<INcDialectWriter> MakeNcDialectWriter(NcDialect dialect, const CConfigData& config)
{
    if (dialect == NcDialect::Generic)
        return std::make_unique<CNcGenericWriter>();
    if (dialect == NcDialect::Ve)
        return std::make_unique<CNcVeWriter>();
    switch (NcFamilyOf(config)) {
    case NcFamily::Older:
        return std::make_unique<CNcOlderWriter>();
    case NcFamily::Type3:
        return std::make_unique<CNcType3Writer>();
    case NcFamily::FullFeature:
        return std::make_unique<CNcFullFeatureWriter>();
    case NcFamily::Type14:
        return std::make_unique<CNcType14Writer>();
    default:
        return std::make_unique<CNcMacroWriter>();
    }
}

CString INcDialectWriter::ProgramNumber(int number) const { return CString::Formatted(u":%i", number); }
CString INcDialectWriter::RapidPrefix() const { return CString(u"G53"); }
bool INcDialectWriter::UpperCaseComments() const { return false; }
CString INcDialectWriter::StandoffWords(bool, bool, const CConfigData&) const { return {}; }
CString INcDialectWriter::M38Word(int) const { return CString(u"M38"); }
void INcDialectWriter::WriteProcessVariables(CCncWriter&, const CConfigData&, const CCutProcess&) const {}
int INcDialectWriter::FirstSheetNumber(const CLaserReg& settings) const { return settings.NcSheetNumber; }
int INcDialectWriter::FirstPartNumber(const CLaserReg& settings) const { return settings.NcPartNumber; }
bool INcDialectWriter::KeepsProgramNumbers() const { return false; }
bool INcDialectWriter::CompensatesAfterFirstLeadInMove() const { return false; }
bool INcDialectWriter::DateTimeColon() const { return false; }
bool INcDialectWriter::HasSpeedGas() const { return false; }
bool INcDialectWriter::KeepsSpeedGasBetweenParts() const { return false; }
CString INcDialectWriter::HeadUpWord(const CConfigData&, bool) const { return CString(u"M47"); }
int INcDialectWriter::CutoffLabelOffset() const { return 9000; }
bool INcDialectWriter::WriteOutlineEnd(CCncWriter&, const CConfigData&) const { return false; }
CString INcDialectWriter::BlendEndCode(int) const { return {}; }
CString INcDialectWriter::GridCallWord(const CConfigData& config) const
{
    return CString(config.MacroExecutor ? u"G109" : u"G65P9900");
}

void INcDialectWriter::WriteAfterParts(CCncWriter&, const CConfigData&) const {}
void INcDialectWriter::WriteBeforePartCall(CCncWriter&, const CConfigData&) const {}

CString INcDialectWriter::CutoffPierceCode(int startCut, bool farEndHeld, const CConfigData& config) const
{
    return CString(startCut == 2 && config.PierceOnlyCodes               ? u"G84T2"
                   : startCut == 1 && farEndHeld && config.MacroExecutor ? u"G84T3"
                                                                         : u"G84");
}

CString INcDialectWriter::CutoffRepierceCode(const CConfigData& config) const
{
    return CString(config.MacroExecutor ? u"G84T3" : u"G84");
}

CString INcDialectWriter::CutoffHeadUpWord(const CConfigData&, bool) const { return {}; }
bool INcDialectWriter::WriteProgramNumberLine(CCncWriter&, const CConfigData&, CLaserReg&, const CString&) const
{
    return false;
}
void INcDialectWriter::WriteSetupCodes(CCncWriter&, const CConfigData&) const {}
void INcDialectWriter::WriteStartCodes(CCncWriter&, const CConfigData&) const {}
void INcDialectWriter::WriteEndCodes(CCncWriter&, const CConfigData&) const {}

int CNcMacroWriter::WriteProgram(CCncWriter& writer, const CNcProgramPlan& plan) const
{
    return plan.PerSheet ? writer.WritePerSheetPrograms() : writer.WriteMacroProgram();
}

} // namespace tarnex::nc
