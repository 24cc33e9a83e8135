// Machine type 14: a full-feature control that starts a closed path's compensation with its
// lead-in, in pierce-first cutting too, and switches the speed gas off after every part.
#include "nc/writer/NcDialectWriter.h"

namespace tarnex::nc {

bool CNcType14Writer::CompensatesAfterFirstLeadInMove() const { return false; }
bool CNcType14Writer::KeepsSpeedGasBetweenParts() const { return false; }

} // namespace tarnex::nc
