#pragma once

#include "nc/writer/NcSorterMaterial.h"
#include "platform/CString.h"

class CConfigData;
class CNestLayout;

namespace tarnex::nc {

// The part sorter's view of a nest's material text (a code, then a thickness: in inches, in
// millimetres when an "m" follows it, a gauge when a "g" does): the configured code for its name,
// the thickness in inches and the density.
CNcSorterMaterial SorterMaterialOf(const CConfigData& config, const CString& material);
// The part sorter's summary of the program `programPath` of a layout that took `runTime` seconds,
// in the configuration's XML folder: 0, or 4 when it could not be saved.
int WriteNestingSummary(const CConfigData& config, const CString& nestMaterial, const CNcSorterMaterial& sorter,
                        const CNestLayout& layout, const CString& programPath, double runTime);

} // namespace tarnex::nc
