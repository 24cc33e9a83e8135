// The choice of a run's dialect writer, and what the families share unless they say otherwise.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/TextEncoding.h"

namespace tarnex::nc {

// Picks the writer for a run and supplies the answers a control family gives where it overrides
// nothing. The factory goes by the plan's dialect first and looks at the machine's family only
// when that dialect is neither Generic nor Ve. The base answers are constants or depend only on
// their arguments, so a writer carries no state from one call to the next. Changing one of them
// changes the output of every family that does not override it, the two fixture writers included.
std::unique_ptr<INcDialectWriter> MakeNcDialectWriter(NcDialect dialect, const CConfigData& config)
{
    if (dialect == NcDialect::Generic)
        return std::make_unique<CNcGenericWriter>();
    if (dialect == NcDialect::Ve)
        return std::make_unique<CNcVeWriter>();
    // A machine of the Generic or Ve family gets here when its run is not in its own dialect. It
    // then takes a macro writer that still keeps its machine's traits: the configured line end for
    // Generic, the late compensation cancel for Ve.
    switch (NcFamilyOf(config)) {
    case NcFamily::Generic:
        return std::make_unique<CNcGenericFixtureWriter>();
    case NcFamily::Ve:
        return std::make_unique<CNcVeFixtureWriter>();
    case NcFamily::Older:
        return std::make_unique<CNcOlderWriter>();
    case NcFamily::Type3:
        return std::make_unique<CNcType3Writer>();
    case NcFamily::FullFeature:
        return std::make_unique<CNcFullFeatureWriter>();
    case NcFamily::Type14:
        return std::make_unique<CNcType14Writer>();
    default:
        // Takes NcFamily::Other, and would also take a family added to the enum without a case
        // here, with no error to show for it.
        return std::make_unique<CNcMacroWriter>();
    }
}

std::string GenericLineEnd(const CConfigData& config)
{
    // The configured text stands before the line break and does not replace it: a text of ";" ends
    // each line with ";" and then CR LF. It is encoded here because the emitted program is held as
    // bytes.
    return tarnex::EncodeWindows1252(config.GenericEndOfLine.Str()) + "\r\n";
}

std::string INcDialectWriter::LineEnd(const CConfigData&) const { return "\r\n"; }
int INcDialectWriter::MaxProgramNumber() const { return 9999999; }
// The number is not padded: 12 gives ":12".
CString INcDialectWriter::ProgramNumber(int number) const { return CString::Formatted(u":%i", number); }
CString INcDialectWriter::RapidPrefix() const { return CString(u"G53"); }
bool INcDialectWriter::UpperCaseComments() const { return false; }
CString INcDialectWriter::StandoffWords(bool, bool, const CConfigData&) const { return {}; }
CString INcDialectWriter::M38Word(int) const { return CString(u"M38"); }
void INcDialectWriter::WriteProcessVariables(INcMacroLines&, const CConfigData&, const CCutProcess&) const {}
int INcDialectWriter::FirstSheetNumber(const CLaserReg& settings) const { return settings.NcSheetNumber; }
int INcDialectWriter::FirstPartNumber(const CLaserReg& settings) const { return settings.NcPartNumber; }
bool INcDialectWriter::KeepsProgramNumbers() const { return false; }
bool INcDialectWriter::CompensatesAfterFirstLeadInMove() const { return false; }
bool INcDialectWriter::DateTimeColon() const { return false; }
bool INcDialectWriter::HasSpeedGas() const { return false; }
bool INcDialectWriter::KeepsSpeedGasBetweenParts() const { return false; }
CString INcDialectWriter::HeadUpWord(const CConfigData&, bool) const { return CString(u"M47"); }
int INcDialectWriter::CutoffLabelOffset() const { return 9000; }
bool INcDialectWriter::WriteOutlineEnd(INcMacroLines&, const CConfigData&) const { return false; }
CString INcDialectWriter::BlendEndCode(int) const { return {}; }
CString INcDialectWriter::GridCallWord(const CConfigData& config) const
{
    // G65 is the custom macro call and P9900 the program it runs, so without the macro executor
    // that program must be present on the control.
    return CString(config.MacroExecutor ? u"G109" : u"G65P9900");
}

bool INcDialectWriter::GridCallsBetweenLabels(const CConfigData&) const { return false; }

void INcDialectWriter::WriteAfterParts(INcMacroLines&, const CConfigData&) const {}
void INcDialectWriter::WriteBeforePartCall(INcMacroLines&, const CConfigData&) const {}

// The order of the tests decides where conditions overlap. With t2 and t3 both set, pierce-first
// returns nothing, because t3 is tested first; outside pierce-first, PierceOnlyCodes makes it
// G84T2.
CString INcDialectWriter::PierceCode(bool t2, bool t3, bool pierceFirst, const CConfigData& config) const
{
    if (pierceFirst && t3)
        return {};
    // PierceFirstCodes is virtual and false in the base, so T4 and T5 come only from a family that
    // overrides it. Otherwise a pierce-first path falls through to the tests below: t2 with
    // PierceOnlyCodes still gives G84T2.
    if (pierceFirst && PierceFirstCodes(config))
        return CString(t2 ? u"G84T5" : u"G84T4");
    if (t2 && config.PierceOnlyCodes)
        return CString(u"G84T2");
    if (t3 && config.MacroExecutor)
        return CString(u"G84T3");
    return CString(u"G84");
}

bool INcDialectWriter::PierceFirstCodes(const CConfigData&) const { return false; }
CString INcDialectWriter::PierceFirstCutCode() const { return CString(u"G84T3"); }
bool INcDialectWriter::RepeatsPierceWithM25() const { return true; }

void INcDialectWriter::WriteCompensationOn(INcMacroLines& writer, int code, bool, const CConfigData&) const
{
    // The control works out the bracketed expression from its variable #512 when it runs the line,
    // so no offset value is settled here. Code 41 gives "G41D[#512*1000]", for closed and open
    // paths alike.
    writer.AppendText(CString::Formatted(u"G%iD[#512*1000]", code));
}

bool INcDialectWriter::CompensatesFromBesideThePath() const { return false; }
bool INcDialectWriter::CancelsCompensationAfterPath() const { return false; }
bool INcDialectWriter::HasLocalProcessWords() const { return false; }
bool INcDialectWriter::HasWeldLibrary() const { return false; }
bool INcDialectWriter::AbsoluteBeforeLocalOrigin() const { return false; }
bool INcDialectWriter::DefersCompensationCancel() const { return false; }
bool INcDialectWriter::RefusesArcLeadIns() const { return false; }
bool INcDialectWriter::AsksAboutShortLeadIns() const { return false; }
bool INcDialectWriter::AsksAboutArcTolerance() const { return true; }
bool INcDialectWriter::HasPartialHeadRaise() const { return false; }

CString INcDialectWriter::CutoffPierceCode(int startCut, bool farEndHeld, const CConfigData& config) const
{
    // Kind 1 needs both a held far end and the macro executor for T3; if either is lacking it
    // drops to the plain G84. Kind 2 ignores both and depends on PierceOnlyCodes alone.
    return CString(startCut == 2 && config.PierceOnlyCodes               ? u"G84T2"
                   : startCut == 1 && farEndHeld && config.MacroExecutor ? u"G84T3"
                                                                         : u"G84");
}

CString INcDialectWriter::CutoffRepierceCode(const CConfigData& config) const
{
    return CString(config.MacroExecutor ? u"G84T3" : u"G84");
}

CString INcDialectWriter::CutoffHeadUpWord(const CConfigData&, bool) const { return {}; }
bool INcDialectWriter::WriteProgramNumberLine(INcMacroLines&, const CConfigData&, CLaserReg&, const CString&) const
{
    return false;
}
void INcDialectWriter::WriteSetupCodes(INcMacroLines&, const CConfigData&) const {}
void INcDialectWriter::WriteStartCodes(INcMacroLines&, const CConfigData&) const {}
void INcDialectWriter::WriteEndCodes(INcMacroLines&, const CConfigData&) const {}

int CNcMacroWriter::WriteProgram(INcWriterContext& context, const CNcProgramPlan& plan) const
{
    // The work goes back to the context, which gets neither this writer nor the plan, so it must
    // already hold both when this is called. Its status is returned unchanged.
    return plan.PerSheet ? context.WritePerSheetPrograms() : context.WriteMacroProgram();
}

} // namespace tarnex::nc
