// The full-feature controls: sheet subprograms from 100 and part subprograms from 1000 in every
// run, M38 with its value, the optional standoff M45, the alternate machine coordinates and the user's partial head
// raise where configured, the speed gas, the blend's end, the grid macro, the cutoffs' G85 pierces,
// partial raises and labels from 27000, the etch kind's G85 pierce, the compensation from the kerf table ended
// with each path, the elements' own process words (G123), micro welds from the weld library, and the date comment's time with a colon.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"

#include <cmath>

namespace tarnex::nc {

CString CNcFullFeatureWriter::StandoffWords(bool m45, bool, const CConfigData& config) const
{
    return m45 && config.OptionalStandoffM45 ? CString(u"M45") : CString();
}

void CNcFullFeatureWriter::WriteSetupCodes(INcMacroLines& writer, const CConfigData& config) const
{
    if (config.AlternateMachineCoordsG153)
        writer.AppendText(u"G153", true);
}

CString CNcFullFeatureWriter::HeadUpWord(const CConfigData& config, bool inches) const
{
    // The user's partial raise, in thousandths of an inch or micrometres.
    if (config.M47UserValue != 1)
        return CString(u"M47");
    const double scale = inches ? 1000 : 25400;
    return CString::Formatted(u"M47P%i", static_cast<int>(config.PartialZUpDistance * scale + 0.5));
}

CString CNcFullFeatureWriter::BlendEndCode(int blendMode) const
{
    return blendMode != 2 ? CString(u"G125") : CString();
}

CString CNcFullFeatureWriter::GridCallWord(const CConfigData&) const { return CString(u"G65P9900 "); }

CString CNcFullFeatureWriter::CutoffPierceCode(int startCut, bool farEndHeld, const CConfigData& config) const
{
    return CString(startCut == 1 && farEndHeld ? u"G85" : startCut == 2 && config.PierceOnlyCodes ? u"G84T2" : u"G84");
}

CString CNcFullFeatureWriter::CutoffRepierceCode(const CConfigData&) const { return CString(u"G85"); }

CString CNcFullFeatureWriter::CutoffHeadUpWord(const CConfigData& config, bool inches) const
{
    if (std::fabs(config.CutoffPartialZUpDistance) <= 0.001)
        return {};
    const double scale = inches ? 1000 : 25400;
    return CString::Formatted(u"M47P%i", static_cast<int>(config.CutoffPartialZUpDistance * scale + 0.5));
}

// The etch kind pierces with G85; pierce-first marks its pierces where pierce-only codes are on.
CString CNcFullFeatureWriter::PierceCode(bool t2, bool t3, bool pierceFirst, const CConfigData& config) const
{
    if (t3 && !pierceFirst)
        return CString(u"G85");
    return INcDialectWriter::PierceCode(t2, t3, pierceFirst, config);
}

bool CNcFullFeatureWriter::PierceFirstCodes(const CConfigData& config) const { return config.PierceOnlyCodes != 0; }

// The compensation by the control's own kerf table; a closed path may first take the kerf from
// the post's variable.
void CNcFullFeatureWriter::WriteCompensationOn(INcMacroLines& writer, int code, bool closedPath,
                                               const CConfigData& config) const
{
    if (closedPath && config.PostKerfVariable)
        writer.AppendText(CString::Formatted(u"#%i=#%i", 2000, 200), true);
    writer.WriteG(code);
}

CString CNcFullFeatureWriter::M38Word(int p) const { return CString::Formatted(u"M38P%i", p); }

int CNcFullFeatureWriter::FirstSheetNumber(const CLaserReg&) const { return 100; }
int CNcFullFeatureWriter::FirstPartNumber(const CLaserReg&) const { return 1000; }

} // namespace tarnex::nc
