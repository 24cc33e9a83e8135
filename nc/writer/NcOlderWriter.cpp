// The older controls: four-digit program numbers, the program's own number counted in the
// settings, rapids with G0, comments in capitals, the look-ahead and DPRNT channel opened at the
// start and closed at the end, the compensation kept from part to part, and subprogram numbers
// that go on from run to run, the compensation by the kerf in #512 entered from beside the path,
// the local origin set in absolute mode, the grid macro over the part's call between two labels; types 1 and 3 mark pierce-first's pierces with T4 and T5.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"

namespace tarnex::nc {

CString CNcOlderWriter::ProgramNumber(int number) const { return CString::Formatted(u":%04i", number); }
CString CNcOlderWriter::RapidPrefix() const { return CString(u"G0G53"); }

bool CNcOlderWriter::WriteProgramNumberLine(INcMacroLines& writer, const CConfigData& config, CLaserReg& settings,
                                            const CString& name) const
{
    const int number = settings.NcProgramNumber++;
    writer.WriteProgramNumber(number, false);
    if (config.CommentProgramName)
        writer.WriteComment(name);
    else
        writer.FlushLine();
    if (settings.NcProgramNumber > 99)
        settings.NcProgramNumber = 1;
    return true;
}

namespace {
// The look-ahead and the DPRNT channel: opened at the program's start, closed at its end.
void WriteLookAheadAndChannel(INcMacroLines& writer, const CConfigData& config, bool open)
{
    if (config.LookAheadControl)
        writer.AppendText(open ? u"G08 P1" : u"G08 P0", true);
    int first = 0;
    if (config.FirstActiveDprnt(first))
        writer.AppendText(open ? u"POPEN" : u"PCLOS", true);
}
} // namespace

void CNcOlderWriter::WriteStartCodes(INcMacroLines& writer, const CConfigData& config) const
{
    if (config.MacroExecutor && config.AutoRestart)
        writer.AppendText(u"M96 P9990", true);
    WriteLookAheadAndChannel(writer, config, true);
}

void CNcOlderWriter::WriteEndCodes(INcMacroLines& writer, const CConfigData& config) const
{
    WriteLookAheadAndChannel(writer, config, false);
}

// The compensation stays on from part to part: it ends with the parts, and before a part
// subprogram, which starts its own.
void CNcOlderWriter::WriteAfterParts(INcMacroLines& writer, const CConfigData& config) const
{
    if (config.KerfCompensationOff)
        return;
    writer.AppendText(u"G0");
    writer.WriteCancelCompensation(true);
}

void CNcOlderWriter::WriteBeforePartCall(INcMacroLines& writer, const CConfigData& config) const
{
    if (!config.KerfCompensationOff)
        writer.WriteCancelCompensation(true);
}

// The macro executor's grid macro repeats the lines between its two labels.
bool CNcOlderWriter::GridCallsBetweenLabels(const CConfigData& config) const { return config.MacroExecutor != 0; }

// Of the older controls, the types 1 and 3 mark pierce-first's pierces.
bool CNcOlderWriter::PierceFirstCodes(const CConfigData& config) const { return config.IsRV10Control(); }

} // namespace tarnex::nc
