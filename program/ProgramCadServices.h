#pragma once

#include "cad/CadServices.h"

class CPart;

namespace tarnex::program {
class CProgramObjects;

// The drawing services over the program-wide objects: their conversions order the features with
// the part-editing sequencer and write sheets as the nest's sheet files.
tarnex::cad::CCadServices CadServicesOf(CProgramObjects& objects);

// A converted part written as a sheet file; the status.
int SaveConvertedSheet(const CPart& part, const CString& path, const tarnex::part::CPartServices& services);

} // namespace tarnex::program
