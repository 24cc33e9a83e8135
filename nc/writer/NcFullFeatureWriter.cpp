// The full-feature controls: sheet subprograms from 100 and part subprograms from 1000 in every
// run, the optional standoff M45 and the alternate machine coordinates where configured, and the
// date comment's time with a colon.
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

int CNcFullFeatureWriter::FirstSheetNumber(const CLaserReg&) const { return 100; }
int CNcFullFeatureWriter::FirstPartNumber(const CLaserReg&) const { return 1000; }

} // namespace tarnex::nc
