#pragma once

#include "nc/writer/NcWriterServices.h"
#include "nest/NcProgramResult.h"

class CNest;

namespace tarnex::nc {

// Stores what a run of the writer gave into the nest it wrote: the program's name, the sheets'
// own program files, their sheet positions and run times, the parts' run times, the program files
// read back and the program's validity; then writes the nest's report through `reports` when the
// run asks for one (none: no report).
// The parts' texts come first (`tarnex::nest::StoreNcPartTexts`).
void StoreNcProgramResult(CNest& nest, const tarnex::nest::CNcProgramResult& result, INcReports* reports);

} // namespace tarnex::nc
