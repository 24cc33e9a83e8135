// Machine type 14: a full-feature control that starts a closed path's compensation with its
// lead-in, in pierce-first cutting too.
#include "nc/writer/NcDialectWriter.h"

namespace tarnex::nc {

bool CNcType14Writer::CompensatesAfterFirstLeadInMove() const { return false; }

} // namespace tarnex::nc
