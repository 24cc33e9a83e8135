// The older controls: four-digit program numbers, rapids with G0, comments in capitals, and
// program numbers that go on from run to run.
#include "nc/writer/NcDialectWriter.h"

namespace tarnex::nc {

CString CNcOlderWriter::ProgramNumber(int number) const { return CString::Formatted(u":%04i", number); }
CString CNcOlderWriter::RapidPrefix() const { return CString(u"G0G53"); }

} // namespace tarnex::nc
