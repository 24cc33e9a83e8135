// The full-feature controls: sheet subprograms from 100 and part subprograms from 1000 in every
// run, and the optional standoff M45 where configured.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"

namespace tarnex::nc {

CString CNcFullFeatureWriter::StandoffWords(bool m45, bool, const CConfigData& config) const
{
    return m45 && config.OptionalStandoffM45 ? CString(u"M45") : CString();
}

int CNcFullFeatureWriter::FirstSheetNumber(const CLaserReg&) const { return 100; }
int CNcFullFeatureWriter::FirstPartNumber(const CLaserReg&) const { return 1000; }

} // namespace tarnex::nc
