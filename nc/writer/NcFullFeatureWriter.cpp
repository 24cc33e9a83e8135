// The full-feature controls: sheet subprograms from 100 and part subprograms from 1000 in every
// run, the optional standoff M45, the alternate machine coordinates and the user's partial head
// raise where configured, the speed gas, the cutoffs' labels from 27000, and the date comment's
// time with a colon.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/CncWriter.h"

namespace tarnex::nc {

CString CNcFullFeatureWriter::StandoffWords(bool m45, bool, const CConfigData& config) const
{
    return m45 && config.OptionalStandoffM45 ? CString(u"M45") : CString();
}

void CNcFullFeatureWriter::WriteSetupCodes(CCncWriter& writer, const CConfigData& config) const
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

int CNcFullFeatureWriter::FirstSheetNumber(const CLaserReg&) const { return 100; }
int CNcFullFeatureWriter::FirstPartNumber(const CLaserReg&) const { return 1000; }

} // namespace tarnex::nc
